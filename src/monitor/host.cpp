// Host mode: the running program's requests (show a character, place the cursor,
// report a key) and the monitor's reports (trace step, illegal opcode, uninitialised
// interrupt, breakpoint).
#include <string>

#include "monitor/exchange.h"

namespace tuko {

namespace {

enum : uint8_t {
  ReqEnd = 0, ReqKeyPressed = 1, ReqReadKey = 2, ReqTrace = 3, ReqIllegal = 4,
  ReqInterrupt = 5, ReqBreakpoint = 6, ReqCursor = 30,
};
constexpr uint8_t TraceStop = 0xFE, TraceMonitor = 0xFD, TraceGoOn = 0xFF;

const char* const InterruptNames[] = {
    "SCI",  "SPI",  "Pulse Akku Input Edge", "Pulse Akku Output", "Timer Overflow",
    "TOC3", "TOC2", "TOC1", "TIC3", "TIC2", "TIC1", "RTI", "externer IRQ", "SWI",
};

// The program shows a character: 8 erases the last one, 12 clears the screen; the bell,
// carriage return and line feed act as they do on the PC's screen, so a program's CR LF
// starts a new line instead of showing two glyphs.
void ShowCharacter(MonitorState& s, uint8_t byte) {
  switch (byte) {
    case 7: s.console.Bell(); break;
    case 8: s.console.EraseLast(); break;
    case 10: s.console.LineFeed(); break;
    case 12: s.console.ClearScreen(); break;
    case 13: s.console.CarriageReturn(); break;
    default: s.console.Write(std::string(1, char(byte)));
  }
}

// A byte of the request, echoed.
int Echo(MonitorState& s) {
  int byte = Request(s);
  if (byte >= 0) Send(s, uint8_t(byte));
  return byte;
}

void PlaceCursor(MonitorState& s) {
  Send(s, ReqCursor);
  int row = Echo(s);
  int col = Echo(s);
  if (row >= 0 && col >= 0) s.console.PlaceCursor(col, row);
}

void TraceReport(MonitorState& s) {
  ShowRegisters(s);
  DisassembleAtAddress(s);
  if (Stopped(s)) return;
  int key = NextKey(s);
  if (Stopped(s)) return;
  if (key == KeyEsc) {
    Send(s, TraceStop);
  } else if (key == KeyCtrlX) {
    s.MonitorMode = true;
    Send(s, TraceMonitor);
    Answer(s);
  } else {
    if (key == 0) NextKey(s);  // a function key goes on like any other
    Send(s, TraceGoOn);
  }
}

void IllegalReport(MonitorState& s) {
  WriteLine(s, "Illegaler Opcode");
  ShowRegisters(s);
  Answer(s);
  DisassembleAtAddress(s);
  s.MonitorMode = true;
}

void InterruptReport(MonitorState& s) {
  int n = Request(s);
  if (n < 0) return;
  std::string name = n < int(std::size(InterruptNames)) ? InterruptNames[n] : "";
  s.console.Write("nicht initialisierter " + name + "-Interrupt");
  s.console.Bell();
  s.console.LineEnd();
  for (int byte = Request(s); byte > 0; byte = Request(s)) {
  }
  s.MonitorMode = true;
}

void BreakpointReport(MonitorState& s) {
  Answer(s);
  Registers regs;
  if (!ReadRegisters(s, regs)) return;
  ShowRegisters(s);  // reads them once more, and shows the breakpoint known so far
  DisassembleAtAddress(s);
  if (Stopped(s)) return;
  s.Breakpoint = s.Address;
  s.MonitorMode = true;
}

}  // namespace

void HostService(MonitorState& s) {
  int request = Request(s);
  if (request < 0) return;
  switch (request) {
    case ReqEnd:
      s.MonitorMode = true;
      s.Ended = true;
      break;
    case ReqKeyPressed:
      Send(s, KeyWaiting(s) ? 1 : 0);
      break;
    case ReqReadKey: {
      int key = NextKey(s);
      if (!Stopped(s)) Send(s, uint8_t(key));
      break;
    }
    case ReqTrace:
      TraceReport(s);
      break;
    case ReqIllegal:
      IllegalReport(s);
      break;
    case ReqInterrupt:
      InterruptReport(s);
      break;
    case ReqBreakpoint:
      BreakpointReport(s);
      break;
    case ReqCursor:
      PlaceCursor(s);
      break;
    default:
      Send(s, uint8_t(request));
      ShowCharacter(s, uint8_t(request));
      break;
  }
}

}  // namespace tuko
