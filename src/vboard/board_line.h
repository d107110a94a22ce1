// Port 0: the serial line to the virtual board that runs inside TUKO. One board lives
// for the whole run; opening a line resets it into bootstrap mode as the boot procedure
// expects, and its memory stays.
#pragma once

#include <memory>

#include "platform/serial.h"
#include "vboard/board.h"

namespace tuko::vboard {

// A line to the process's board, made on first use (and made anew when the crystal
// or the memory kind differs from the board's).
std::unique_ptr<SerialLine> OpenVirtualBoardLine(const BoardSetup& setup);

// A line over a given board, for tests and tools; `pacedByWallClock` lets the board
// keep up with real time between calls (as TUKO's polling waits expect).
std::unique_ptr<SerialLine> MakeBoardLine(Board& board, bool pacedByWallClock);

// The process's board, null before the first OpenVirtualBoardLine.
Board* VirtualBoard();

}  // namespace tuko::vboard
