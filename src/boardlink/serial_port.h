// The board's serial port as the board link and the monitor use it: opened for one board
// action, set to one of the two speeds, byte and word traffic. A failure (the port cannot
// be opened, does not take a rate, goes away, or the user leaves a wait with Esc) is
// kept in the record with its German message; every later call is then a no-op, so a
// caller checks once, at the end of a step.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/screen.h"
#include "platform/serial.h"
#include "core/records.h"

namespace tuko {

// Speed codes: 1200 baud for the 68HC11's bootstrap download, 9600 for all after it.
constexpr int SpeedBoot = 4;
constexpr int SpeedSystem = 7;

struct BoardPort {
  std::unique_ptr<SerialLine> line;
  std::string path;              // the device, for messages
  int32_t crystalHz = 8000000;
  int baud = 0;                  // the nominal rate last set
  Screen* screen = nullptr;      // where Esc ends a wait that has no time-out
  bool failed = false;
  std::string error;             // what went wrong, German
};

// Opens the port the configuration names (COM, or PORT).
bool SerialOpen(BoardPort& port, const BoardConfig& config, Screen* screen);
bool SerialInit(BoardPort& port, int speedCode);
void SerialSendByte(BoardPort& port, uint8_t byte);
void SerialSendWord(BoardPort& port, uint16_t value);  // high byte first
bool SerialByteReady(BoardPort& port);
// Waits for a byte without a time-out; Esc ends the wait. -1 when the port failed.
int SerialReceiveByte(BoardPort& port);
int SerialReceiveWord(BoardPort& port);  // high byte first; -1 when the port failed

// Waits until everything sent has left the port; Esc ends the wait.
bool SerialDrain(BoardPort& port);
// The next byte within ms, measured from now; -1 when none came or the port failed.
// Esc ends the wait.
int SerialReceiveWithin(BoardPort& port, int ms);
// Ends the transfer with a message when Esc has been pressed; false when the port
// has failed.
bool SerialCheckEscape(BoardPort& port);
// Marks the port failed with a message; the first failure is the one kept.
void SerialFail(BoardPort& port, std::string message);
// Milliseconds a byte takes on the line at the rate set.
int SerialByteMs(const BoardPort& port);
// Throws away whatever has been received and not read yet.
void SerialFlushInput(BoardPort& port);

}  // namespace tuko
