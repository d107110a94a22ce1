// Whole programs through the menu's B action: the frame, the DATA area, the board's
// statements, ASSEMBLER blocks, INCLUDE, the listing and the driver's messages.
#include <gtest/gtest.h>

#include "basic_helper.h"
#include "platform/printer.h"
#include "platform/screen.h"

namespace tuko::test {
namespace {

// Compiles whole programs from a temporary directory and checks what comes out: the code file, the
// message lines, the file selection and the printed listing. CompileProgram writes the source,
// runs CompileBasic and reads the code file back into one result, which the tests then inspect;
// Listed wraps it and returns only the text that this run printed. The tables of board statements
// and errors take the shorter way through ExpectBytes and CompileBody, so their expected bytes
// carry no frame.
struct Program {
  bool ok = false;
  std::string bytes;  // of the code file written
  uint16_t load = 0;
  MessageLines lines;
  FileSelection files;
  BasicFileReport report;
};

// The caller owns dir, so it can still look for PROG.KBF afterwards or compile again in the same
// place. Each byte is two digits and a space, without a space after the last, hence ByteCount * 3
// - 1: 26 bytes give 77 characters.
Program CompileProgram(const std::string& text, TempDir& dir, uint16_t codeStart = 0xA000) {
  dir.Write("PROG.KTF", text);
  Program p;
  p.files.TextName = "PROG.KTF";
  p.files.TextPath = dir.Path("PROG.KTF");
  p.files.TextChosen = true;
  BoardConfig config;
  config.CodeStart = codeStart;
  MemoryBackend memory;
  Screen screen(memory);
  p.report.WarningsToMessages = true;
  p.ok = CompileBasic(screen, p.files, p.lines, config, DefaultEntries(), &p.report);
  CodeBuffer code;
  std::string error;
  if (p.ok && ReadCodeFile(code, dir.Path("PROG.KBF"), "PROG.KBF", error)) {
    p.load = code.LoadAddress;
    p.bytes = HexImage(code);
    // The file holds whole records; the image is as long as the code.
    p.bytes.resize(p.report.ByteCount * 3 - 1);
  }
  // After a failed compilation load is still 0 and bytes is empty, since the code file is read
  // only when p.ok is set.
  return p;
}

// STS $1400 saves the stack pointer that the final LDS restores. Then a loop clears bytes
// downwards from the end of the variables and stops when X reaches $1402. It also clears $1403,
// the low byte of the DATA pointer, so that pointer must be stored after the loop. This text fits
// only a program without variables: with one integer the LDX takes $1406.
const std::string Frame = "BF 14 00 CE 14 04 4F A7 00 09 8C 14 02 26 F8";

// The frame's 15 bytes, six for the DATA pointer and five for the end make 26, or $1A. The pointer
// is therefore $A01A, right behind the code, even though there is no DATA.
TEST(Program, TheEmptyProgram) {
  TempDir dir;
  Program p = CompileProgram("\r\n", dir);
  ASSERT_TRUE(p.ok) << p.lines.Get(6) << p.lines.Get(5);
  EXPECT_EQ(p.load, 0xA000);
  EXPECT_EQ(p.bytes, Frame + " CC A0 1A FD 14 02 BE 14 00 C7 39");
  EXPECT_EQ(p.lines.Get(2), "26 Bytes Code erzeugt");
  EXPECT_EQ(p.lines.Get(5), "0 Fehler   Codedatei erzeugt");
  EXPECT_TRUE(p.files.CodeChosen);
}

TEST(Program, DataBehindTheFinalReturn) {
  TempDir dir;
  Program p = CompileProgram(Lines({"A% = 1", "DATA 1"}), dir);
  ASSERT_TRUE(p.ok) << p.lines.Get(6) << p.lines.Get(5);
  EXPECT_EQ(p.bytes, "BF 14 00 CE 14 06 4F A7 00 09 8C 14 02 26 F8 CC A0 20 FD 14 02 "
                     "CE 00 01 FF 14 04 BE 14 00 C7 39 40 00 00 01");
  EXPECT_EQ(p.lines.Get(2), "36 Bytes Code erzeugt");
}

// No RESTORE is needed before the first READ. The item is pushed as a real, the pointer moves on
// by four, from $A037 to $A03B, and slot 31 converts the value before it is stored in A%.
TEST(Program, ReadTakesItsItemFromTheDataArea) {
  TempDir dir;
  Program p = CompileProgram(Lines({"READ A%", "DATA 2"}), dir);
  ASSERT_TRUE(p.ok) << p.lines.Get(6) << p.lines.Get(5);
  // The frame's LDD loads the DATA area's address behind the final RTS.
  EXPECT_EQ(p.bytes, "BF 14 00 CE 14 06 4F A7 00 09 8C 14 02 26 F8 CC A0 37 FD 14 02 "
                     "CE 14 04 3C FE 14 02 EC 02 37 36 EC 00 37 36 C6 04 3A FF 14 02 "
                     "BD 80 5D 32 33 38 ED 00 BE 14 00 C7 39 40 00 00 02");
}

TEST(Program, DataThatMightReachTheEepromGoesBehindIt) {
  // The code ends at $B500: one block of DATA would reach past $B5FF.
  TempDir dir;
  Program p = CompileProgram(Lines({"DATA 1"}), dir, 0xB500 - 26);
  ASSERT_TRUE(p.ok) << p.lines.Get(6) << p.lines.Get(5);
  // Skips the 15 frame bytes at three characters each and takes the next three bytes, the LDD that
  // loads the DATA address: $B800 instead of $B500.
  EXPECT_EQ(p.bytes.substr(15 * 3, 8), "CC B8 00");
  EXPECT_EQ(p.bytes.substr(p.bytes.size() - 11), "40 00 00 01");
}

TEST(Program, ErrorsGoToTheMessagesWithTheirLine) {
  TempDir dir;
  Program p = CompileProgram(Lines({"A = 1", "NEXT"}), dir);
  EXPECT_FALSE(p.ok);
  EXPECT_EQ(p.lines.Get(1), "Fehler in Zeile : 2");
  EXPECT_EQ(p.lines.Get(6), "NEXT ohne FOR");
  EXPECT_EQ(p.files.ErrorLine, 2);
  EXPECT_FALSE(p.files.CodeChosen);
  EXPECT_FALSE(std::filesystem::exists(dir.Path("PROG.KBF")));

  p = CompileProgram(Lines({"GOTO 999"}), dir);
  EXPECT_FALSE(p.ok);
  EXPECT_EQ(p.lines.Get(5), "999 nicht deklariert");
  EXPECT_FALSE(p.files.CodeChosen);

  // The selection of the failed run is pointed at a file that was never written. A fresh
  // MessageLines keeps the earlier messages from satisfying the check.
  p.files.TextPath = dir.Path("MISSING.KTF");
  p.files.TextName = "MISSING.KTF";
  MemoryBackend memory;
  Screen screen(memory);
  MessageLines lines;
  EXPECT_FALSE(CompileBasic(screen, p.files, lines, BoardConfig{}, DefaultEntries()));
  EXPECT_EQ(lines.Get(5), "Das File MISSING.KTF existiert nicht");
}

// Each run has DATA items and a label that is never defined, so it fails with work already
// collected. All runs share one process and one directory, where anything left behind by a failure
// would pile up.
TEST(Program, AHundredFailedCompilationsInARow) {
  TempDir dir;
  for (int i = 0; i < 100; ++i) {
    Program p = CompileProgram(Lines({"A = 1", "DATA 1, 2", "GOTO NOWHERE"}), dir);
    ASSERT_FALSE(p.ok);
  }
}

// Arguments are pushed from left to right and nothing is pulled after the call, so the slot's
// routine has to take them off the stack itself. INITTASK differs: it pushes 1, two zeros, 2 and
// 3, and the task's address, here $A003, last.
const ByteRow BoardStatements[] = {
    {"GOTOXY: column, then row", "GOTOXY 5, 10", "CE 00 05 3C CE 00 0A 3C BD 80 2D"},
    {"DELAY", "DELAY 100", "CE 00 64 3C BD 80 D5"},
    {"SLEEP, WAIT, SEND, INITINT", Lines({"SLEEP 1", "WAIT 2", "SEND 3", "INITINT 4"}),
     "CE 00 01 3C BD 81 11 CE 00 02 3C BD 81 0B CE 00 03 3C BD 81 08 CE 00 04 3C BD 80 FC"},
    {"EEPROMPROG and EEPROMWPROG", Lines({"EEPROMPROG 1, 2", "EEPROMWPROG 3, 4"}),
     "CE 00 01 3C CE 00 02 3C BD 80 E1 CE 00 03 3C CE 00 04 3C BD 81 14"},
    {"EEPROMRPROG takes a real", "EEPROMRPROG 1, 2",
     "CE 00 01 3C CE 00 02 3C CE 40 00 3C BD 81 17"},
    {"EEPROMSPROG takes a string", "EEPROMSPROG 1, \"A\"",
     "CE 00 01 3C CE A0 0E 3C BD 80 96 7E A0 10 01 41 BD 81 1A"},
    {"the statements without arguments",
     Lines({"LCDINIT", "COPRESET", "EXITINT", "ENDTASK", "RETURNI", "TRON", "TROFF"}),
     "BD 80 DE BD 80 E4 BD 80 FF BD 81 05 3B 87 C7"},
    {"READCLOCK and SETCLOCK of an integer field", Lines({"DIM T%(5)", "READCLOCK T%",
                                                          "SETCLOCK T%"}),
     "CE 14 04 3C BD 80 DB CE 14 04 3C BD 80 D8"},
    {"a task: its label, ENDTASK, and INITTASK after the label",
     Lines({"GOTO MAIN", "BLINK: INC C%", "ENDTASK", "MAIN: INITTASK BLINK, 1, 2, 3", "END"}),
     "7E A0 0D FE 14 04 08 FF 14 04 BD 81 05 CE 00 01 3C CE 00 00 3C CE 00 00 3C "
     "CE 00 02 3C CE 00 03 3C CE A0 03 3C BD 81 02 BE 14 00 C7 39"},
    {"an interrupt routine ends with RTI",
     Lines({"GOTO MAIN", "TICK: INC T%", "RETURNI", "MAIN: INITINT 5", "END"}),
     "7E A0 0B FE 14 04 08 FF 14 04 3B CE 00 05 3C BD 80 FC BE 14 00 C7 39"},
    {"an ASSEMBLER block uses a Basic variable",
     Lines({"A% = 1", "ASSEMBLER", " LDX A%", " INX", " STX A%", "ENDASS", "B% = 2"}),
     "CE 00 01 FF 14 04 FE 14 04 08 FF 14 04 CE 00 02 FF 14 06"},
};

TEST(Program, BoardStatementsCompileToTheirBytes) { ExpectBytes(BoardStatements); }

// The line number 100 is the very first thing in the included file and counts as a label only at
// the start of a line. GOTO 100 must find it at $A006, behind the six bytes of A% = 1.
TEST(Program, IncludeFileStartsWithALineEnd) {
  TempDir dir;
  dir.Write("INC.KTF", Lines({"100 C% = 2"}));
  Compiled r;
  CompileBody(Lines({"A% = 1", "INCLUDE \"INC.KTF\"", "GOTO 100"}), r, 0xA000, &dir);
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_EQ(r.bytes, "CE 00 01 FF 14 04 CE 00 02 FF 14 06 7E A0 06");
}

struct ErrorRow {
  std::string source;
  std::string message;
  int32_t line;
};

// Messages are compared whole, including the space before the quote in two of them. The INITTASK
// row shows that a task's label must stand before its use, although BLINK follows on the next
// line; a GOTO may refer forward.
const ErrorRow BoardErrors[] = {
    {"READCLOCK X%", "ARRAY X% unbekannt", 1},
    {"SETCLOCK 5", "Integer-Feld erwartet", 1},
    {Lines({"INITTASK BLINK, 1, 2, 3", "BLINK: ENDTASK"}), "unbekannter Task-Bezeichner", 1},
    {"GOTOXY 1 2", "Komma erwartet", 1},
    {"ASSEMBLER NOP", "neue Zeile erwartet", 1},
    {Lines({"A = 1", "INCLUDE INC.KTF"}), " \" erwartet", 2},
    {Lines({"INCLUDE \"INC.KTF"}), " \" erwartet", 1},
    {Lines({"A = 1", "INCLUDE \"NONE.KTF\""}), "Includefile NONE.KTF nicht gefunden", 2},
    {Lines({"A = 1", "INCLUDE \"NEST.KTF\""}), "Keine geschachtelten Includes erlaubt", 2},
    {Lines({"A = 1", "INCLUDE \"BAD.KTF\""}), "NEXT ohne FOR", 2},
};

TEST(Program, BoardAndIncludeErrors) {
  TempDir dir;
  dir.Write("NEST.KTF", Lines({"A = 2", "INCLUDE \"NEST.KTF\""}));
  dir.Write("BAD.KTF", Lines({"A = 2", "NEXT"}));
  for (const ErrorRow& row : BoardErrors) {
    Compiled r;
    CompileBody(row.source, r, 0xA000, &dir);
    EXPECT_FALSE(r.ok) << row.source;
    EXPECT_EQ(r.message, row.message) << row.source;
    EXPECT_EQ(r.errorLine, row.line) << row.source;
  }
}

// The printer channel stays open for the run once used: the listing tests read what
// they added to the one file.
std::string Listed(const std::string& text, Program& p, TempDir&& dir = TempDir()) {
  static TempDir printed;
  ThePrinter().SetTarget(printed.Path("OUT.LST"));
  // The file keeps growing from test to test, so its length before the compilation marks where
  // this run's text begins.
  const size_t before = printed.Read("OUT.LST").size();
  p = CompileProgram(text, dir);
  return printed.Read("OUT.LST").substr(before);
}

TEST(Program, ListingPrintsTheAddressOfEveryLineAndTheSymbols) {
  Program p;
  const std::string text = Listed(Lines({"LISTP", "A% = 1", "L: B = 2", "END"}), p);
  ASSERT_TRUE(p.ok) << p.lines.Get(6) << p.lines.Get(5);
  // The frame takes 21 bytes, A% = 1 six, B = 2 twenty, END five.
  EXPECT_EQ(text.substr(0, 28), "$A015: $A01B: $A02F: $A034: ");
  EXPECT_NE(text.find("Sprunglabel:\r\nL         $A01B   \r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Variable:\r\nA%        $1404   B         $1406   \r\n"), std::string::npos)
      << text;
}

TEST(Program, ListingMarksTheLinesOfAnIncludeFile) {
  TempDir dir;
  dir.Write("INC.KTF", Lines({"C% = 2"}));
  Program p;
  // std::move only lets dir bind to the rvalue parameter. Listed passes it on by reference, so
  // INC.KTF stays where it was written.
  const std::string text =
      Listed(Lines({"LISTP", "INCLUDE \"INC.KTF\"", "NOLIST"}), p, std::move(dir));
  ASSERT_TRUE(p.ok) << p.lines.Get(6) << p.lines.Get(5);
  // The include file begins after CR LF LF with a line end of its own; C% = 2 takes six
  // bytes; back in the main text the line after the INCLUDE.
  EXPECT_EQ(text, "$A015: \r\n\ni $A015: i $A01B: $A01B: ");
}

TEST(Program, NolistStopsTheAddressesAndTheSymbols) {
  Program p;
  const std::string text = Listed(Lines({"LISTP", "A% = 1", "NOLIST", "B% = 2"}), p);
  ASSERT_TRUE(p.ok) << p.lines.Get(6) << p.lines.Get(5);
  // The whole text is compared, so an address after NOLIST or a symbol table at the end would fail
  // the test.
  EXPECT_EQ(text, "$A015: $A01B: ");
}

}  // namespace
}  // namespace tuko::test
