// The monitor and host sessions against the fake board: commands with their screens
// and the bytes they send, the program's requests and the monitor's reports, and a
// board that stops answering or goes away.
#include <gtest/gtest.h>

#include "session_fixture.h"

namespace tuko::test {
namespace {

const std::string Opened = "<CLS>Monitor\n";
const std::string Registers0 = "A=0000  X=0000  Y=0000  S=00FF    S1 X1 H0 I1 N0 Z0 V0 C0\n";

// A table of commands and the screens they give, the board's memory set up first.
struct Screenful {
  const char* what;
  std::vector<std::pair<uint16_t, std::vector<uint8_t>>> memory;
  const char* keys;
  std::string screen;  // what follows "Monitor"
};
void PrintTo(const Screenful& c, std::ostream* os) { *os << c.what; }

const std::vector<uint8_t> Hello = {'H', 'e', 'l', 'l', 'o', 0x01, 0x7F, 0x80, 0, 0, 0, 0, 0, 0, 0, 0xFE,
                                    'w', 'o', 'r', 'l', 'd'};

const Screenful Screens[] = {
    {"DumpTwoRows", {{0xA000, Hello}}, "A000.A01F\rQ\r",
     "?A000.A01F\n"
     "A000:  48 65 6C 6C 6F 01 7F 80 00 00 00 00 00 00 00 FE   Hello \x7F\x80       \xFE\n"
     "A010:  77 6F 72 6C 64 FF FF FF FF FF FF FF FF FF FF FF   world\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\n"
     "?Q\n"},
    {"DumpStartsInsideARow", {{0xA000, Hello}}, "A00E.A011\rQ\r",
     "?A00E.A011\nA00E:  00 FE    \xFE\nA010:  77 6F   wo\n?Q\n"},
    {"EmptyLineGoesOnWithTheNextRow", {{0xA000, Hello}}, "A000.A00F\r\rQ\r",
     "?A000.A00F\n"
     "A000:  48 65 6C 6C 6F 01 7F 80 00 00 00 00 00 00 00 FE   Hello \x7F\x80       \xFE\n"
     "?\n"
     "A010:  77 6F 72 6C 64 FF FF FF FF FF FF FF FF FF FF FF   world\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\n"
     "?Q\n"},
    {"AddressAloneShowsOneByte", {{0xA000, Hello}}, "A004\rQ\r", "?A004\nA004:  6F   o\n?Q\n"},
    {"MoreThanFourDigitsKeepTheLastFour", {{0xA000, Hello}}, "12A001\rQ\r", "?12A001\nA001:  65   e\n?Q\n"},
    // The boot ROM keeps the boot block at $0000; its first byte is $11.
    {"BadHexDigitIsZero", {}, "X\rQ\r", "?X\n\a\nHexwert erwartet\n0000:  11    \n?Q\n"},
    {"Registers", {}, "R\rQ\r", "?R\n" + Registers0 + "?Q\n"},
    {"ContinueWithoutBreakpoint", {}, "K\rQ\r", "?K\nBREAK ist nicht aktiv\n?Q\n"},
    {"LoadWithBlankBeforeTheName", {}, "L X.KBF\rQ\r", "?L X.KBF\n?Q\n"},
    {"LoadOfAMissingFile", {}, "LWEG.KBF\rQ\r", "?LWEG.KBF\nFile WEG.KBF nicht vorhanden\n?Q\n"},
    {"UnknownRegister", {}, "R: Q1\rQ\r", "?R: Q1\n\a\nRegister unbekannt\n?Q\n"},
    {"BadConditionBit", {}, "R: C2\rQ\r", "?R: C2\n\a\nFehler im Condition-Bit\n?Q\n"},
    {"CompareShowsEachDifference",
     {{0xA000, {1, 2, 3, 4}}, {0xB000, {1, 9, 3, 7}}}, "A000.A003VB000\rQ\r",
     "?A000.A003VB000\nA001: 02    B001: 09    \nA003: 04    B003: 07    \n?Q\n"},
    {"CompareWithoutDifference", {{0xA000, {1, 2}}, {0xB000, {1, 2}}}, "A000.A001VB000\rQ\r",
     "?A000.A001VB000\n?Q\n"},
};

class ScreenTest : public SessionTest, public ::testing::WithParamInterface<Screenful> {};

TEST_P(ScreenTest, ShowsItsScreen) {
  const Screenful& c = GetParam();
  for (const auto& [at, bytes] : c.memory)
    for (size_t i = 0; i < bytes.size(); ++i) board.memory[uint16_t(at + i)] = bytes[i];
  Boot();
  console.Type(c.keys);
  SessionResult r = RunMonitor(port, console);
  EXPECT_EQ(console.transcript, Opened + c.screen);
  EXPECT_TRUE(console.ScriptDone());
  EXPECT_FALSE(port.failed) << port.error;
  EXPECT_FALSE(r.InputEnded);
}

INSTANTIATE_TEST_SUITE_P(Commands, ScreenTest, ::testing::ValuesIn(Screens),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(SessionTest, WriteBytesSendsThemAndMovesTheAddress) {
  Boot();
  console.Type("A000:12 34\r\rQ\r");
  RunMonitor(port, console);
  std::vector<uint8_t> got = SessionBytes(38);
  std::vector<uint8_t> expect = {0x00, 0xA0, 0x00, 0x01, 0x01, 0x12, 0x01, 0x01, 0x34};
  // The empty line dumps $A002 to $A00F: 14 reads of one byte, then Q sends $05.
  for (int i = 0; i < 14; ++i) expect.insert(expect.end(), {0x02, 0x01});
  expect.push_back(0x05);
  EXPECT_EQ(got, expect);
  EXPECT_NE(console.transcript.find("A002:  FF FF"), std::string::npos) << console.transcript;
  EXPECT_EQ(runner->Board().memory[0xA000], 0x12);
  EXPECT_EQ(runner->Board().memory[0xA001], 0x34);
}

TEST_F(SessionTest, RegisterEditSetsDAndTheCarry) {
  Boot();
  console.Type("R: A1234 C1\rQ\r");
  RunMonitor(port, console);
  std::vector<uint8_t> got = SessionBytes(12);
  std::vector<uint8_t> expect = {0x04, 0x03, 0x12, 0x34, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xD1, 0x05};
  EXPECT_EQ(got, expect);
  EXPECT_EQ(console.transcript, Opened + "?R: A1234 C1\n?Q\n");
}

TEST_F(SessionTest, DisassembleAfterRegistersStartsAtThePC) {
  board.regs[0] = 0xA010;
  Poke(0xA010, {0x18, 0xCE, 0x12, 0x34});
  Boot();
  console.Type("R\rZ\r");
  console.Type(std::string(20, ' '));  // the listing pauses at nothing; Q comes after it
  console.Type("Q\r");
  RunMonitor(port, console);
  std::string t = console.transcript;
  EXPECT_NE(t.find("?Z\nA010: 18 CE 12 34   LDY     #$1234"), std::string::npos) << t;
}

TEST_F(SessionTest, ListingPausesOnAKeyAndEscapeEndsIt) {
  Boot();
  console.Type("A000.A03F\r");
  console.Press(" ");
  console.Type("\x1bQ\r");
  RunMonitor(port, console);
  EXPECT_EQ(console.transcript,
            Opened + "?A000.A03F\nA000:  FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF   " +
                std::string(16, '\xFF') + "\n?Q\n");
}

TEST_F(SessionTest, ProgramRequestsAreServed) {
  // Show "Hi", place the cursor at row 5, column 10, ask for a key, read one and show
  // it, end.
  Poke(0xA000, {0x01, 'H', 0x01, 'i', 0x1E, 5, 10, 0x02, 0x03, 0x01, 8, 0x39});
  Boot();
  console.Type("A000G\rxQ\r");
  SessionResult r = RunMonitor(port, console);
  EXPECT_EQ(console.transcript, Opened + "?A000G\nHi<10,5>x\b?Q\n");
  EXPECT_TRUE(r.ProgramEnded);
  SessionBytes(14);
  const std::vector<uint8_t>& answers = runner->Board().program.answers;
  // Echoes of H, i, 30, the row, the column; no key pressed; the key x; its echo; the
  // echo of the backspace.
  EXPECT_EQ(answers, (std::vector<uint8_t>{'H', 'i', 30, 5, 10, 0, 'x', 'x', 8}));
}

TEST_F(SessionTest, BreakpointReportThenContinue) {
  Poke(0xA000, {0x4B, 0x03, 0x01, 'K', 0x39});
  Boot();
  console.Type("A000G\rR\rK\rQ\r");
  RunMonitor(port, console);
  std::string reg = "A=0000  X=0000  Y=0000  S=00FF    S1 X1 H0 I1 N0 Z0 V0 C0";
  EXPECT_EQ(console.transcript,
            Opened + "?A000G\n" + reg + "\n" +
                "A000: 4B 03         =bkpt   #$03                   K.   \n"
                "?R\n" + reg + "    BKPT=A002\n"
                "?K\nK?Q\n");
  // The report reads the registers twice and the instruction at the PC; K sends the
  // address after the breakpoint and $09.
  std::vector<uint8_t> expect = {0x00, 0xA0, 0x00, 0x06, 0x04, 0x04, 0x00, 0xA0, 0x00, 0x02, 0x01,
                                 0x02, 0x01, 0x04, 0x00, 0xA0, 0x02, 0x09, 'K', 0x05};
  EXPECT_EQ(SessionBytes(expect.size()), expect);
}

TEST_F(SessionTest, TraceStepsUntilEscape) {
  Poke(0xA000, {0x87, 0x01, 'a', 0x39});
  Boot();
  console.Type("A000G\r \x1bQ\r");
  RunMonitor(port, console);
  std::string reg1 = "A=0000  X=0000  Y=0000  S=00FF    S1 X1 H0 I1 N0 Z0 V0 C0\n";
  EXPECT_EQ(console.transcript,
            Opened + "?A000G\n" + reg1 +
                "A001: 01            NOP                            .    \n"
                "a" + reg1 +
                "A003: 39            RTS                            9    \n"
                "?Q\n");
}

TEST_F(SessionTest, IllegalOpcodeAndInterruptReports) {
  Poke(0xA000, {0x41});
  Poke(0xA100, {0x3F});
  Boot();
  console.Type("A000G\rA100G\rQ\r");
  RunMonitor(port, console);
  EXPECT_EQ(console.transcript,
            Opened + "?A000G\nIllegaler Opcode\n" + Registers0 +
                "A000: 41            ILL-P1                         A    \n"
                "?A100G\nnicht initialisierter SWI-Interrupt\a\n?Q\n");
}

TEST_F(SessionTest, SilentBoardEndsTheCommandWithEscape) {
  fake::FakeFaults f;
  f.muteAfter = 3;  // takes the address command, then answers nothing
  Boot(f);
  console.Type("A000.A00F\r");
  console.Press("\x1b");
  console.Type("Q\r");
  SessionResult r = RunMonitor(port, console);
  EXPECT_EQ(console.transcript,
            Opened + "?A000.A00F\n\a\nWarten auf den TUKO mit ESC abgebrochen\n?Q\n");
  EXPECT_FALSE(port.failed);
  EXPECT_FALSE(r.CtrlC);
}

TEST_F(SessionTest, BoardGoneEndsTheSession) {
  fake::FakeFaults f;
  f.closeAfter = int(BootBytes()) + 3;
  Boot(f);
  console.Type("A000.A00F\rQ\r");
  RunMonitor(port, console);
  EXPECT_TRUE(port.failed);
  EXPECT_NE(port.error.find("Verbindung zum TUKO unterbrochen"), std::string::npos) << port.error;
}

TEST_F(SessionTest, CtrlCInHostModeEndsTuko) {
  Poke(0xA000, {0x03, 0x39});
  Boot();
  console.Type("A000G\r\x03");
  SessionResult r = RunMonitor(port, console);
  EXPECT_TRUE(r.CtrlC);
  EXPECT_FALSE(port.failed);
  // The Ctrl-C is not handed to the program.
  EXPECT_TRUE(runner->Board().program.answers.empty());
}

TEST_F(SessionTest, HostSessionAfterStartEndsWithTheProgram) {
  Poke(0xA000, {0x01, 'O', 0x01, 'K', 0x39});
  BootAndStart(0xA000);
  SessionResult r = HostSession(port, console);
  EXPECT_TRUE(r.ProgramEnded);
  EXPECT_EQ(console.transcript, "OK");
  EXPECT_FALSE(port.failed);
}

// A program's bell, carriage return and line feed act on the screen; other control
// codes are shown as characters.
TEST_F(SessionTest, HostSessionActsOnBellCarriageReturnAndLineFeed) {
  Poke(0xA000, {0x01, 'O', 0x01, 13, 0x01, 10, 0x01, 'K', 0x01, 7, 0x01, 27, 0x39});
  BootAndStart(0xA000);
  SessionResult r = HostSession(port, console);
  EXPECT_TRUE(r.ProgramEnded);
  EXPECT_EQ(console.transcript, "O<CR><LF>K\a\x1B");
}

// On TUKO's screen a carriage return goes to column 1 of its row and a line feed one row
// down in the same column, scrolling at the bottom.
TEST(ScreenConsoleTest, CarriageReturnAndLineFeedMoveTheCursorAsOnThePc) {
  MemoryBackend keys;
  Screen screen(keys);
  ScreenConsole console(screen);
  console.PlaceCursor(1, 3);
  console.Write("AB");
  console.CarriageReturn();
  console.LineFeed();
  console.Write("C");
  console.LineFeed();
  console.Write("D");
  EXPECT_EQ(screen.RowText(3).substr(0, 3), "AB ");
  EXPECT_EQ(screen.RowText(4).substr(0, 2), "C ");
  EXPECT_EQ(screen.RowText(5).substr(0, 3), " D ");
  console.PlaceCursor(5, 25);
  console.Write("E");
  console.LineFeed();
  console.Write("F");
  EXPECT_EQ(screen.RowText(24).substr(4, 1), "E");
  EXPECT_EQ(screen.RowText(25).substr(0, 7), "     F ");
}

TEST_F(SessionTest, HostSessionWaitsForABreakpointsMonitorThenQuit) {
  Poke(0xA000, {0x4B, 0x01, 0x39});
  BootAndStart(0xA000);
  console.Type("Q\r");
  SessionResult r = HostSession(port, console);
  EXPECT_FALSE(r.ProgramEnded);
  EXPECT_NE(console.transcript.find("=bkpt   #$01"), std::string::npos) << console.transcript;
  EXPECT_EQ(console.transcript.substr(console.transcript.size() - 3), "?Q\n");
}

}  // namespace
}  // namespace tuko::test

namespace tuko::test {
namespace {

// Menu M on the TUKO screen: the boot, the monitor's screen, and how it ends.
TEST_F(SessionTest, MenuMonitorRunsOnTheScreen) {
  PowerOn();
  keys.Answer("A000\rQ\r");
  EXPECT_FALSE(MonitorSession(screen, config, lines));
  EXPECT_EQ(screen.RowText(1).substr(0, 8), "Monitor ");
  EXPECT_EQ(screen.RowText(2).substr(0, 6), "?A000 ");
  EXPECT_EQ(screen.RowText(3).substr(0, 16), "A000:  FF   \xFF   ");
  EXPECT_EQ(screen.RowText(4).substr(0, 3), "?Q ");
  EXPECT_TRUE(lines.Empty()) << lines.Get(5);
}

TEST_F(SessionTest, MenuMonitorReportsABoardThatWentAway) {
  fake::FakeFaults f;
  f.closeAfter = int(BootBytes()) + 3;
  PowerOn(f);
  keys.Answer("A000.A00F\r");
  EXPECT_FALSE(MonitorSession(screen, config, lines));
  EXPECT_EQ(lines.Get(5).substr(0, 32), "Verbindung zum TUKO unterbrochen") << lines.Get(5);
}

TEST_F(SessionTest, MenuMonitorEndsTukoOnCtrlC) {
  PowerOn();
  keys.Answer("A0\x03");
  EXPECT_TRUE(MonitorSession(screen, config, lines));
}

TEST_F(SessionTest, MenuMonitorWithoutBootFile) {
  config.BootFile = dir.Path("WEG.KBF");
  PowerOn();
  EXPECT_FALSE(MonitorSession(screen, config, lines));
  EXPECT_EQ(lines.Get(5), "keine Datei " + config.BootFile + " auf Diskette gefunden");
}

}  // namespace
}  // namespace tuko::test

namespace tuko::test {
namespace {

TEST_F(SessionTest, LoadAtAnotherAddressAndStart) {
  dir.Write("P.KBF", KbfFile(0xA000, {0x01, '!', 0x39}));
  Boot();
  std::string path = dir.Path("P.KBF");
  console.Type("L" + path + ",B000,G\rQ\r");
  SessionResult r = RunMonitor(port, console);
  EXPECT_EQ(console.transcript, Opened + "?L" + path + ",B000,G\nStartadresse = B000\n\n!?Q\n");
  EXPECT_TRUE(r.ProgramEnded);
  std::vector<uint8_t> expect = {0x00, 0xB0, 0x00, 0x01, 0x03, 0x01, '!', 0x39,
                                 0x00, 0xB0, 0x00, 0x06, '!', 0x05};
  EXPECT_EQ(SessionBytes(expect.size()), expect);
  EXPECT_EQ(runner->Board().programStart, 0xB000);
}

TEST_F(SessionTest, LoadWithoutStartStaysInTheMonitor) {
  dir.Write("P.KBF", KbfFile(0xA000, {0x39}));
  Boot();
  std::string path = dir.Path("P.KBF");
  console.Type("L" + path + "\rQ\r");
  RunMonitor(port, console);
  EXPECT_EQ(console.transcript, Opened + "?L" + path + "\nStartadresse = A000\n\n?Q\n");
  std::vector<uint8_t> expect = {0x00, 0xA0, 0x00, 0x01, 0x01, 0x39, 0x05};
  EXPECT_EQ(SessionBytes(expect.size()), expect);
}

}  // namespace
}  // namespace tuko::test

namespace tuko::test {
namespace {

TEST_F(SessionTest, CtrlXInATraceStepGoesToTheMonitor) {
  Poke(0xA000, {0x87, 0x01, 'a', 0x39});
  Boot();
  console.Type("A000G\r\x18Q\r");
  SessionResult r = RunMonitor(port, console);
  EXPECT_EQ(console.transcript, Opened + "?A000G\n" + Registers0 +
                                    "A001: 01            NOP                            .    \n"
                                    "?Q\n");
  EXPECT_FALSE(r.ProgramEnded);
  // G, the report's registers and instruction, $FD, then Q.
  std::vector<uint8_t> expect = {0x00, 0xA0, 0x00, 0x06, 0x04, 0x00, 0xA0, 0x01,
                                 0x02, 0x01, 0xFD, 0x05};
  EXPECT_EQ(SessionBytes(expect.size()), expect);
}

TEST_F(SessionTest, MoveCopiesAndTheBoardReportsBack) {
  Poke(0xA000, {1, 2, 3});
  Boot();
  console.Type("A000.A002MB000\rB000.B002\rQ\r");
  SessionResult r = RunMonitor(port, console);
  EXPECT_EQ(console.transcript,
            Opened + "?A000.A002MB000\n?B000.B002\nB000:  01 02 03      \n?Q\n");
  EXPECT_TRUE(r.ProgramEnded);  // the move's report is a program's end
  std::vector<uint8_t> got = SessionBytes(8);
  std::vector<uint8_t> move = {0x00, 0xA0, 0x00, 0x07, 0xA0, 0x02, 0xB0, 0x00};
  EXPECT_EQ(std::vector<uint8_t>(got.begin(), got.begin() + 8), move);
}

}  // namespace
}  // namespace tuko::test

namespace tuko::test {
namespace {

// X, then H at the start question: the program is served on the TUKO screen, and its end
// is answered with $05.
TEST_F(SessionTest, RunInRamWithHServesTheProgramOnTheScreen) {
  dir.Write("P.KBF", KbfFile(0xA000, {0x01, 'O', 0x01, 'K', 0x39}));
  FileSelection files;
  files.CodeName = "P.KBF";
  files.CodePath = dir.Path("P.KBF");
  files.CodeChosen = true;
  PowerOn();
  keys.Answer("H");
  bool ended = false;
  RunInRam(screen, files, config, lines, [&](Screen& s, BoardPort& p) {
    ScreenConsole onScreen(s);
    ended = HostSession(p, onScreen).ProgramEnded;
    return ended;
  });
  EXPECT_TRUE(ended);
  EXPECT_EQ(screen.RowText(1).substr(0, 3), "OK ");
  EXPECT_EQ(lines.Get(5), "");
  // The download (3 + 2 + 5), the start (4), the two echoes and $05.
  for (int i = 0; i < 1000 && runner->ReceivedCount() < BootBytes() + 17; ++i) PauseMs(5);
  const fake::FakeBoard& b = Stopped();
  EXPECT_EQ(b.received.size(), BootBytes() + 17);
  EXPECT_EQ(b.received.back(), 0x05);
  EXPECT_EQ(b.program.answers, (std::vector<uint8_t>{'O', 'K'}));
}

}  // namespace
}  // namespace tuko::test
