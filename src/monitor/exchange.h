// What the monitor's commands and the host services share: the board's commands and
// answers, the keyboard with its type-ahead, and the screens both modes show.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "monitor/session.h"

namespace tuko {

constexpr uint8_t MonSetAddress = 0x00, MonWrite = 0x01, MonRead = 0x02, MonSetRegisters = 0x03,
                  MonGetRegisters = 0x04, MonQuit = 0x05, MonStart = 0x06, MonMove = 0x07,
                  MonCompare = 0x08, MonContinue = 0x09;
constexpr int KeyEsc = 27, KeyCtrlC = 3, KeyCtrlX = 24, KeyReturn = 13, KeyBackspace = 8;

// The session cannot go on with the current step: Esc, Ctrl-C, the keyboard ended or
// the line failed.
bool Stopped(const MonitorState& s);

// The board's answer to a command of the PC; Esc leaves the wait (Escaped, 0).
int Answer(MonitorState& s);
uint16_t AnswerWord(MonitorState& s);
// A request of the running program, or a byte of one: waited for without time-out;
// keys typed meanwhile are kept for the program; -1 when the session stops.
int Request(MonitorState& s);

void Send(MonitorState& s, uint8_t byte);
void SendWord(MonitorState& s, uint16_t word);
// Places the board's position at the session's address, unless it is there already.
void SyncAddress(MonitorState& s);
// Reads one byte at the address through the monitor and advances the address.
uint8_t ReadBoardByte(MonitorState& s);

// The keyboard: a key waiting (typed ahead or at the console), the next key.
bool KeyWaiting(MonitorState& s);
int NextKey(MonitorState& s);
// After a line of output: a pressed key pauses until the next key; true when Esc was
// the first or the second key.
bool PauseOrStop(MonitorState& s);

// "A=... X=... Y=... S=...   S1 X1 ...": reads the registers ($04) and shows them; the
// PC becomes the address. Returns false when the session stopped meanwhile.
struct Registers {
  uint16_t PC = 0, D = 0, X = 0, Y = 0, S = 0;
  uint8_t CCR = 0;
};
bool ReadRegisters(MonitorState& s, Registers& r);
void ShowRegisters(MonitorState& s);
// One disassembled line at the address; the address moves past it.
void DisassembleAtAddress(MonitorState& s);
// Up to 20 lines, paused and ended by keys as a dump is.
void DisassembleListing(MonitorState& s);

// An error: a bell, a line end, the message, a line end.
void ShowError(MonitorState& s, std::string_view message);
void WriteLine(MonitorState& s, std::string_view text);
std::string Hex2(unsigned value);
std::string Hex4(unsigned value);

}  // namespace tuko
