// Monitor mode: one command line at the "?" prompt, turned into commands of the
// board's monitor.
#include <string>

#include "boardlink/boot.h"
#include "codefile/code_buffer.h"
#include "monitor/exchange.h"
#include "platform/files.h"

namespace tuko {

namespace {

constexpr size_t CommandLineMax = 80;
const char* const ConditionBits = "CVZNIHXS";  // bit 0 to bit 7

// Walks through a command line; after its last character it stands on a carriage
// return.
struct LineReader {
  std::string text;
  size_t at = 0;

  char Raw() const { return at < text.size() ? text[at] : '\r'; }
  char Current() const {
    char c = Raw();
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
  }
  void Next() {
    if (at < text.size()) ++at;
  }
  void SkipBlanks() {
    while (Current() == ' ') Next();
  }
};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Digits while they come; more than four keep the last four. A missing value is an
// error and counts as 0.
uint16_t HexValue(MonitorState& s, LineReader& r) {
  r.SkipBlanks();
  if (HexDigit(r.Current()) < 0) {
    ShowError(s, "Hexwert erwartet");
    return 0;
  }
  uint16_t value = 0;
  for (int digit; (digit = HexDigit(r.Current())) >= 0; r.Next())
    value = uint16_t(value << 4 | digit);
  return value;
}

// "?" and a line of up to 80 characters with echo. False when the session stops.
bool ReadCommandLine(MonitorState& s, std::string& line) {
  s.console.Write("?");
  for (;;) {
    int key = NextKey(s);
    if (Stopped(s)) return false;
    if (key == 0) {  // function and cursor keys play no part in a command
      NextKey(s);
      continue;
    }
    if (key == KeyReturn) break;
    if (key == KeyBackspace) {
      if (!line.empty()) {
        line.pop_back();
        s.console.EraseLast();
      }
      continue;
    }
    if (key < 32 || key > 255 || line.size() >= CommandLineMax) continue;
    line += char(key);
    s.console.Write(std::string(1, char(key)));
  }
  s.console.LineEnd();
  return true;
}

// Lines of 16 bytes from the address to the end: "A000:  12 34 ...   text".
void Dump(MonitorState& s, uint16_t end) {
  uint32_t at = s.Address;
  while (at <= end && !Stopped(s)) {
    std::string line = Hex4(at) + ": ", text;
    do {
      uint8_t byte = ReadBoardByte(s);
      line += " " + Hex2(byte);
      text += byte < 32 ? ' ' : char(byte);
      ++at;
    } while (at <= end && at % 16 != 0);
    if (Stopped(s)) return;
    WriteLine(s, line + "   " + text);
    if (PauseOrStop(s)) return;
  }
}

// Values separated by blanks, each written at the address.
void WriteBytes(MonitorState& s, LineReader& r) {
  do {
    uint8_t value = uint8_t(HexValue(s, r));
    SyncAddress(s);
    Send(s, MonWrite);
    Send(s, 1);
    Send(s, value);
    ++s.Address;
    ++s.BoardAddress;
  } while (r.Current() == ' ' && !Stopped(s));
}

// R: followed by items: A, X, Y or S and a value, or a condition bit letter and 0 or 1.
void EditRegisters(MonitorState& s, LineReader& r) {
  Registers regs;
  if (!ReadRegisters(s, regs)) return;
  for (;;) {
    r.SkipBlanks();
    char letter = r.Current();
    r.Next();
    if (letter == 'A') regs.D = HexValue(s, r);
    else if (letter == 'X') regs.X = HexValue(s, r);
    else if (letter == 'Y') regs.Y = HexValue(s, r);
    else if (letter == 'S') regs.S = HexValue(s, r);
    else {
      std::string bits = ConditionBits;
      size_t bit = letter == '\r' ? std::string::npos : bits.find(letter);
      if (bit == std::string::npos) {
        ShowError(s, "Register unbekannt");
        return;
      }
      r.SkipBlanks();
      char value = r.Current();
      if (value != '0' && value != '1') {
        ShowError(s, "Fehler im Condition-Bit");
        return;
      }
      r.Next();
      if (value == '1') regs.CCR = uint8_t(regs.CCR | 1 << bit);
      else regs.CCR = uint8_t(regs.CCR & ~(1 << bit));
    }
    if (r.Current() != ' ') break;
  }
  Send(s, MonSetRegisters);
  SendWord(s, regs.D);
  SendWord(s, regs.X);
  SendWord(s, regs.Y);
  SendWord(s, regs.S);
  Send(s, regs.CCR);
}

// The keys typed before the compare began do not stop it.
void DropTypedAhead(MonitorState& s) {
  s.TypeAhead.clear();
  while (!Stopped(s) && s.console.KeyPressed()) {
    int key = s.console.ReadKey();
    if (key == KeyCtrlC) s.CtrlC = true;
    if (key < 0) s.InputEnded = true;
  }
}

// V: the board reports each difference and waits for the PC to go on ($01) or stop
// ($00). After a stop the board's closing byte is read and the compare ends; it does
// not go back to waiting for a further report, which a board that has stopped never
// sends.
void Compare(MonitorState& s, uint16_t end, LineReader& r) {
  uint16_t destination = HexValue(s, r);
  Send(s, MonCompare);
  SendWord(s, end);
  SendWord(s, destination);
  s.BoardAddressKnown = false;
  DropTypedAhead(s);
  for (;;) {
    int report = Answer(s);
    if (Stopped(s) || report == 0) return;
    if (PauseOrStop(s)) {
      Send(s, 0x00);
      Answer(s);
      return;
    }
    Send(s, 0x01);
    uint16_t first = AnswerWord(s);
    uint8_t firstByte = uint8_t(Answer(s));
    uint16_t second = AnswerWord(s);
    uint8_t secondByte = uint8_t(Answer(s));
    if (Stopped(s)) return;
    WriteLine(s, Hex4(first) + ": " + Hex2(firstByte) + "    " + Hex4(second) + ": " +
                     Hex2(secondByte) + "    ");
  }
}

// A value, then by what follows it: write, a range (dump, move, compare), disassemble,
// start, or one byte shown.
void AddressCommand(MonitorState& s, LineReader& r) {
  s.Address = HexValue(s, r);
  Send(s, MonSetAddress);
  SendWord(s, s.Address);
  s.BoardAddress = s.Address;
  s.BoardAddressKnown = true;
  switch (r.Current()) {
    case ':':
      r.Next();
      WriteBytes(s, r);
      break;
    case '.': {
      r.Next();
      uint16_t end = HexValue(s, r);
      char what = r.Current();
      r.Next();
      if (what == '\r') {
        Dump(s, end);
      } else if (what == 'M') {
        Send(s, MonMove);
        SendWord(s, end);
        SendWord(s, HexValue(s, r));
        s.BoardAddressKnown = false;
        s.MonitorMode = false;
      } else if (what == 'V') {
        Compare(s, end, r);
      }
      break;
    }
    case 'Z':
      DisassembleListing(s);
      break;
    case 'G':
      Send(s, MonStart);
      s.BoardAddressKnown = false;
      s.MonitorMode = false;
      break;
    default:
      Dump(s, s.Address);
      break;
  }
}

// L NAME[,G] or L NAME,ADDR[,G]: loads a code file, at its own or the given address.
void LoadFile(MonitorState& s, LineReader& r) {
  std::string name;
  for (char c = r.Raw(); c != '\r' && c != ' ' && c != ','; c = r.Raw()) {
    name += c;
    r.Next();
  }
  name = Cut(name, FileNameMax);
  if (name.empty()) return;
  CodeBuffer code;
  std::string error;
  if (!ReadCodeFile(code, ResolvePath(name), name, error)) {
    WriteLine(s, error);
    return;
  }
  bool start = false;
  if (r.Current() == ',') {
    r.Next();
    if (r.Current() == 'G') {
      start = true;
    } else {
      code.LoadAddress = HexValue(s, r);
      if (r.Current() == ',') {
        r.Next();
        start = r.Current() == 'G';
      }
    }
  }
  WriteLine(s, "Startadresse = " + Hex4(code.LoadAddress));
  // The turning mark goes to TUKO's screen, where Esc also ends the download; a
  // console without one shows no mark.
  MemoryBackend noScreen;
  Screen quiet(noScreen);
  Screen* screen = s.console.TukoScreen();
  s.port.screen = screen;
  SendCodeBuffer(screen ? *screen : quiet, s.port, code, start, false);
  s.port.screen = nullptr;
  s.console.LineEnd();
  s.BoardAddressKnown = false;
  s.MonitorMode = !start;
}

}  // namespace

void MonitorStep(MonitorState& s) {
  std::string text;
  if (!ReadCommandLine(s, text)) return;
  // Nothing the board sent before this command belongs to it.
  SerialFlushInput(s.port);
  LineReader r{text};
  r.SkipBlanks();
  switch (r.Current()) {
    case 'R':
      r.Next();
      if (r.Current() == ':') {
        r.Next();
        EditRegisters(s, r);
      } else {
        ShowRegisters(s);
      }
      break;
    case '\r':
      Dump(s, uint16_t(s.Address | 0x000F));
      break;
    case ':':
      r.Next();
      WriteBytes(s, r);
      break;
    case 'Z':
      DisassembleListing(s);
      break;
    case 'L':
      r.Next();
      LoadFile(s, r);
      break;
    case 'Q':
      s.Quit = true;
      Send(s, MonQuit);
      break;
    case 'K':
      if (s.Breakpoint == 0) {
        WriteLine(s, "BREAK ist nicht aktiv");
        break;
      }
      Send(s, MonSetAddress);
      SendWord(s, s.Breakpoint);
      Send(s, MonContinue);
      s.BoardAddressKnown = false;
      s.MonitorMode = false;
      s.Breakpoint = 0;
      break;
    default:
      AddressCommand(s, r);
      break;
  }
}

}  // namespace tuko
