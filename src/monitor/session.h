// The monitor session (menu M) and the host session of a started program. Both run
// on a board port whose system is ready and on a Console, so TUKO's screen and a
// runner without a screen drive them alike.
#pragma once

#include <cstdint>
#include <deque>

#include "boardlink/serial_port.h"
#include "core/records.h"
#include "monitor/console.h"
#include "platform/screen.h"

namespace tuko {

// The state of one session, both modes.
struct MonitorState {
  BoardPort& port;
  Console& console;
  uint16_t Address = 0;     // the monitor's current address
  uint16_t Breakpoint = 0;  // where K continues; 0: no breakpoint active
  bool MonitorMode = true;  // read commands from the user; else serve the program
  bool Quit = false;        // Q, or the session cannot go on
  bool Ended = false;       // the program reported its end
  bool CtrlC = false;       // the user pressed Ctrl-C: TUKO ends
  bool InputEnded = false;  // the console's keyboard has ended
  bool Escaped = false;     // the user left a wait for the board's answer with Esc
  // Where the board's read and write position stands, as far as the PC knows.
  uint16_t BoardAddress = 0;
  bool BoardAddressKnown = false;
  // Keys typed while the PC waited for the board, kept for whoever reads keys next.
  std::deque<int> TypeAhead;

  MonitorState(BoardPort& p, Console& c) : port(p), console(c) {}
};

// How a session ended. A line that went away leaves port.failed with its message.
struct SessionResult {
  bool ProgramEnded = false;  // the hosted program reported its end
  bool CtrlC = false;         // TUKO is to end
  bool InputEnded = false;    // the keyboard ended (a runner's input was closed)
};

// Serves a program that has just been started on the board until it reports its end
// or the user quits the monitor (Q) that a breakpoint or exception led to. Keys belong
// to the program. The caller sends $05 after a program's end where it wants to.
SessionResult HostSession(BoardPort& port, Console& console);

// The monitor on a booted board: "Monitor", the board's first report, then commands
// and hosting until Q.
SessionResult RunMonitor(BoardPort& port, Console& console);

// Menu M: boots the board and runs the monitor on the TUKO screen. A failure leaves
// its message in the message lines. True when TUKO is to end (Ctrl-C).
bool MonitorSession(Screen& screen, const BoardConfig& config, MessageLines& lines);

// One step of each mode.
void MonitorStep(MonitorState& s);
void HostService(MonitorState& s);

}  // namespace tuko
