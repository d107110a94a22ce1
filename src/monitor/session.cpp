// The sessions and what both modes share: waiting for the board, the keyboard, the
// register line and the disassembly at the board.
#include <cstdio>

#include "boardlink/boot.h"
#include "monitor/disassembler.h"
#include "monitor/exchange.h"

namespace tuko {

namespace {

// How often a wait for the board looks at the keyboard.
constexpr int KeyCheckMs = 50;
constexpr int ListingLines = 20;
const char* const EscapedWait = "Warten auf den TUKO mit ESC abgebrochen";

// Keys pressed while the PC waits for the board. Ctrl-C ends TUKO; Esc leaves a wait
// for an answer when `escape` is set; every other key is kept in order.
void CollectKeys(MonitorState& s, bool escape) {
  while (!Stopped(s) && s.console.KeyPressed()) {
    int key = s.console.ReadKey();
    if (key == KeyCtrlC) s.CtrlC = true;
    else if (key < 0) s.InputEnded = true;
    else if (key == KeyEsc && escape) s.Escaped = true;
    else s.TypeAhead.push_back(key);
  }
}

int Wait(MonitorState& s, bool escape) {
  s.console.Flush();
  while (!Stopped(s)) {
    int got = SerialReceiveWithin(s.port, KeyCheckMs);
    if (got >= 0) return got;
    CollectKeys(s, escape);
  }
  return -1;
}

// A command left with Esc ends with its message and the session goes on in monitor
// mode; what the board may still send of the answer is dropped.
void EndEscapedCommand(MonitorState& s) {
  if (!s.Escaped) return;
  s.Escaped = false;
  s.BoardAddressKnown = false;
  s.MonitorMode = true;
  SerialFlushInput(s.port);
  ShowError(s, EscapedWait);
}

// The session loop shared by all sessions: until Q, or until the program's end when
// `untilEnd`, or until the session cannot go on.
SessionResult RunSession(MonitorState& s, bool untilEnd) {
  // The session reads the keyboard itself: the board link's own Esc check would take
  // keys that belong to the program.
  Screen* linkScreen = s.port.screen;
  s.port.screen = nullptr;
  while (!s.Quit && !(untilEnd && s.Ended) && !s.CtrlC && !s.InputEnded && !s.port.failed) {
    if (s.MonitorMode) MonitorStep(s);
    else HostService(s);
    EndEscapedCommand(s);
  }
  s.port.screen = linkScreen;
  SerialDrain(s.port);
  s.console.Flush();
  return {s.Ended, s.CtrlC, s.InputEnded};
}

}  // namespace

bool Stopped(const MonitorState& s) {
  return s.Escaped || s.CtrlC || s.InputEnded || s.port.failed;
}

int Answer(MonitorState& s) {
  int got = Wait(s, true);
  return got < 0 ? 0 : got;
}

uint16_t AnswerWord(MonitorState& s) {
  int high = Answer(s);
  int low = Answer(s);
  return uint16_t(high << 8 | low);
}

int Request(MonitorState& s) { return Wait(s, false); }

void Send(MonitorState& s, uint8_t byte) {
  if (!Stopped(s)) SerialSendByte(s.port, byte);
}

void SendWord(MonitorState& s, uint16_t word) {
  Send(s, uint8_t(word >> 8));
  Send(s, uint8_t(word));
}

void SyncAddress(MonitorState& s) {
  if (s.BoardAddressKnown && s.BoardAddress == s.Address) return;
  Send(s, MonSetAddress);
  SendWord(s, s.Address);
  s.BoardAddress = s.Address;
  s.BoardAddressKnown = true;
}

uint8_t ReadBoardByte(MonitorState& s) {
  SyncAddress(s);
  Send(s, MonRead);
  Send(s, 1);
  uint8_t byte = uint8_t(Answer(s));
  ++s.Address;
  ++s.BoardAddress;
  return byte;
}

bool KeyWaiting(MonitorState& s) { return !s.TypeAhead.empty() || s.console.KeyPressed(); }

int NextKey(MonitorState& s) {
  if (!s.TypeAhead.empty()) {
    int key = s.TypeAhead.front();
    s.TypeAhead.pop_front();
    return key;
  }
  s.console.Flush();
  int key = s.console.ReadKey();
  if (key < 0) s.InputEnded = true;
  if (key == KeyCtrlC) s.CtrlC = true;
  return key;
}

bool PauseOrStop(MonitorState& s) {
  if (!KeyWaiting(s)) return false;
  if (NextKey(s) == KeyEsc) return true;
  return NextKey(s) == KeyEsc || Stopped(s);
}

bool ReadRegisters(MonitorState& s, Registers& r) {
  Send(s, MonGetRegisters);
  r.PC = AnswerWord(s);
  r.D = AnswerWord(s);
  r.X = AnswerWord(s);
  r.Y = AnswerWord(s);
  r.S = AnswerWord(s);
  r.CCR = uint8_t(Answer(s));
  if (Stopped(s)) return false;
  s.Address = r.PC;
  return true;
}

void ShowRegisters(MonitorState& s) {
  Registers r;
  if (!ReadRegisters(s, r)) return;
  std::string line = "A=" + Hex4(r.D) + "  X=" + Hex4(r.X) + "  Y=" + Hex4(r.Y) +
                     "  S=" + Hex4(r.S) + "   ";
  const char* letters = "CVZNIHXS";  // bit 0 to bit 7
  for (int bit = 7; bit >= 0; --bit) {
    line += ' ';
    line += letters[bit];
    line += (r.CCR >> bit) & 1 ? '1' : '0';
  }
  if (s.Breakpoint != 0) line += "    BKPT=" + Hex4(s.Breakpoint);
  WriteLine(s, line);
}

void DisassembleAtAddress(MonitorState& s) {
  SyncAddress(s);
  uint16_t at = s.Address;
  ByteSource board = [&s]() -> int {
    uint8_t byte = ReadBoardByte(s);
    return Stopped(s) ? -1 : byte;
  };
  DisassemblyLine line;
  DisassembleLine(line, at, board);
  if (s.Escaped || s.CtrlC || s.port.failed) return;
  WriteLine(s, FormatDisassemblyLine(line));
}

void DisassembleListing(MonitorState& s) {
  for (int n = 0; n < ListingLines && !Stopped(s); ++n) {
    DisassembleAtAddress(s);
    if (PauseOrStop(s)) break;
  }
}

void ShowError(MonitorState& s, std::string_view message) {
  s.console.Bell();
  s.console.LineEnd();
  WriteLine(s, message);
}

void WriteLine(MonitorState& s, std::string_view text) {
  s.console.Write(text);
  s.console.LineEnd();
}

std::string Hex2(unsigned value) {
  char text[4];
  std::snprintf(text, sizeof text, "%02X", value & 0xFF);
  return text;
}

std::string Hex4(unsigned value) {
  char text[8];
  std::snprintf(text, sizeof text, "%04X", value & 0xFFFF);
  return text;
}

SessionResult HostSession(BoardPort& port, Console& console) {
  MonitorState s(port, console);
  s.MonitorMode = false;
  return RunSession(s, true);
}

SessionResult RunMonitor(BoardPort& port, Console& console) {
  MonitorState s(port, console);
  console.ClearScreen();
  WriteLine(s, "Monitor");
  // The system's first report: 0 when no program runs, else a program's request.
  int first = Answer(s);
  if (s.Escaped) {
    s.Quit = true;
    EndEscapedCommand(s);
  }
  s.MonitorMode = first == 0;
  return RunSession(s, false);
}

bool MonitorSession(Screen& screen, const BoardConfig& config, MessageLines& lines) {
  BoardPort port;
  if (!BootBoard(screen, port, config, lines)) return false;
  ScreenConsole console(screen);
  SessionResult r = RunMonitor(port, console);
  if (port.failed) lines.Set(5, port.error);
  return r.CtrlC;
}

}  // namespace tuko
