// Whole programs compiled to bytes worked out by hand from the templates, the driver's
// report, and error programs with their message and line.
#include <gtest/gtest.h>

#include <string>

#include "pascal_helper.h"
#include "pascal/compiler.h"

namespace tuko::test {
namespace {

// Has no type member, since a program has no result type. The unnamed namespace keeps it apart
// from the struct of the same name in expression_test.cpp.
struct Case {
  const char* what;
  std::string source;
  std::string bytes;
};

class ProgramCode : public ::testing::TestWithParam<Case> {};

TEST_P(ProgramCode, EmitsTheHandWorkedBytes) {
  const Case& c = GetParam();
  const Program r = CompileProgram(c.source);
  ASSERT_TRUE(r.ok) << c.what << ": " << r.lines.Get(6);
  EXPECT_EQ(r.bytes, c.bytes) << c.what;
}

const std::string Head = "CE 14 00 DF 9E";

// PULB, TSTB and BNE +3 step over the JMP taken when a condition is false. In the IF case that JMP
// goes to $A036, just behind the JMP $A041 that ends the THEN part. BEQ EB in REPEAT goes 21 bytes
// back from $A01F to $A00A. FOR keeps its final value on the stack and jumps back to the
// comparison, not to the load before it, because the new control value is still in A or D. In CASE
// a byte test takes 4 bytes, so the first of two BEQ skips 4 + 3 = 7.
INSTANTIATE_TEST_SUITE_P(
    Statements, ProgramCode,
    ::testing::Values(
        Case{"the smallest program", "PROGRAM P;\r\nBEGIN\r\nEND.\r\n",
             Head + " 30 FF 0F FE C7 39"},
        Case{"a global INTEGER is reserved with a push and dropped with a pull",
             "PROGRAM P; VAR I: INTEGER; BEGIN I := 5 END.",
             Head + " 3C 30 FF 0F FE FE 0F FE 3C 86 05 36 5F 37 38 18 38 CD EF 00 38 C7 39"},
        Case{"IF with ELSE: the first jump lands after the second",
             "PROGRAM P; VAR B: BYTE; BEGIN IF B = 1 THEN B := 2 ELSE B := 3 END.",
             Head + " 36 30 FF 0F FE FE 0F FE A6 00 36 86 01 36 30 A6 01 A0 00 38 27 03 5F 20 "
                    "02 C6 01 37 33 5D 26 03 7E A0 36 FE 0F FE 3C 86 02 36 32 38 A7 00 7E A0 41 "
                    "FE 0F FE 3C 86 03 36 32 38 A7 00 32 C7 39"},
        Case{"WHILE jumps back to its condition",
             "PROGRAM P; VAR F: BOOLEAN; BEGIN WHILE F DO F := FALSE END.",
             Head + " 36 30 FF 0F FE FE 0F FE A6 00 36 33 5D 26 03 7E A0 25 FE 0F FE 3C 86 00 "
                    "36 32 38 A7 00 7E A0 0A 32 C7 39"},
        Case{"REPEAT ends in a short BEQ back",
             "PROGRAM P; VAR F: BOOLEAN; BEGIN REPEAT F := TRUE UNTIL F END.",
             Head + " 36 30 FF 0F FE FE 0F FE 3C 86 01 36 32 38 A7 00 FE 0F FE A6 00 36 33 5D "
                    "27 EB 32 C7 39"},
        Case{"FOR with a BYTE: CMPA, BLS, INCA, STAA",
             "PROGRAM P; VAR I: BYTE; BEGIN FOR I := 1 TO 10 DO WRITELN END.",
             Head + " 36 30 FF 0F FE FE 0F FE 3C 86 01 36 32 38 A7 00 86 0A 36 FE 0F FE A6 00 "
                    "30 A1 00 23 03 7E A0 33 BD 80 1E FE 0F FE A6 00 4C A7 00 7E A0 1D 33 32 C7 "
                    "39"},
        Case{"FOR DOWNTO with an INTEGER: CPD, BGE, SUBD, STD; the bounds are widened",
             "PROGRAM P; VAR I: INTEGER; BEGIN FOR I := 10 DOWNTO 1 DO WRITELN END.",
             Head + " 3C 30 FF 0F FE FE 0F FE 3C 86 0A 36 5F 37 38 18 38 CD EF 00 86 01 36 5F "
                    "37 FE 0F FE EC 00 30 1A A3 00 2C 03 7E A0 3C BD 80 1E FE 0F FE EC 00 83 00 "
                    "01 ED 00 7E A0 23 38 38 C7 39"},
        Case{"CASE tests a label list from its last constant to its first",
             "PROGRAM P; VAR B: BYTE; BEGIN CASE B OF 1, 2: WRITELN; 3: STOP END END.",
             Head + " 36 30 FF 0F FE FE 0F FE A6 00 36 32 81 02 27 07 81 01 27 03 7E A0 22 BD "
                    "80 1E 7E A0 2F 81 03 27 03 7E A0 2F BD 80 09 7E A0 2F 32 C7 39"},
        Case{"CASE of a word selector with ELSE",
             "PROGRAM P; VAR I: INTEGER; BEGIN CASE I OF 300: WRITELN ELSE STOP END END.",
             Head + " 3C 30 FF 0F FE FE 0F FE EE 00 3C 32 33 1A 83 01 2C 27 03 7E A0 21 BD 80 "
                    "1E 7E A0 24 BD 80 09 38 C7 39"},
        Case{"GOTO a label of the same block", "PROGRAM P; LABEL 1; BEGIN 1: GOTO 1 END.",
             Head + " 30 FF 0F FE 7E A0 09 C7 39"},
        Case{"TRON and TROFF", "PROGRAM P; BEGIN TRON; TROFF END.",
             Head + " 30 FF 0F FE 87 C7 C7 39"},
        Case{"INC of a byte, DEC of a word",
             "PROGRAM P; VAR B: BYTE; I: INTEGER; BEGIN INC(B); DEC(I) END.",
             Head + " 36 3C 30 FF 0F FE FE 0F FE 3C BD 81 23 FC 0F FE C3 00 01 8F 3C BD 81 2C "
                    "32 38 C7 39"},
        Case{"NEW passes the pointer's address and the size of its base type",
             "PROGRAM P; VAR Q: ^REAL; BEGIN NEW(Q) END.",
             Head + " 3C 30 FF 0F FE FE 0F FE 3C CE 00 04 3C BD 80 A8 38 C7 39"},
        Case{"a string assignment stores at most 79 characters",
             "PROGRAM P; VAR S: STRING; BEGIN S := 'AB' END.",
             Head + " 30 8F 83 00 50 8F 35 30 FF 0F FE FE 0F FE 3C CE A0 1E 3C BD 80 96 7E A0 21 "
                    "02 41 42 CE 00 4F 3C BD 80 99 30 C6 50 3A 35 C7 39"}));

// The caller reserves the result or the locals, pushes the arguments, stores TSX in the routine's
// frame cell, pushes the cell's old value and calls. The routine pulls the return address into Y,
// restores the cell, drops arguments and locals and leaves with JMP 0,Y, so a result stays on the
// stack. Each routine has its own cell: in the FORWARD case Q has $0FFC and R $0FFA. Old cell
// value and return address take 4 bytes below the frame, hence offset 04 for N and F in the
// ASSEMBLER blocks and the four DEX of EXIT.
INSTANTIATE_TEST_SUITE_P(
    Routines, ProgramCode,
    ::testing::Values(
        Case{"a procedure with a reference parameter; the main block jumps over it",
             "PROGRAM P; VAR G: INTEGER;\r\nPROCEDURE Q(VAR X: INTEGER); BEGIN X := 1 END;\r\n"
             "BEGIN Q(G) END.",
             Head + " 7E A0 23 FE 0F FC EE 00 3C 86 01 36 5F 37 38 18 38 CD EF 00 18 38 38 FF 0F "
                    "FC 38 18 6E 00 3C 30 FF 0F FE FE 0F FE 3C 18 FE 0F FC 30 FF 0F FC 18 3C BD "
                    "A0 08 38 C7 39"},
        Case{"a function result: reserved by the caller, assigned above the frame",
             "PROGRAM P; VAR I: INTEGER; FUNCTION F: INTEGER; BEGIN F := 7 END;\r\n"
             "BEGIN I := F END.",
             Head + " 7E A0 20 FE 0F FC 3C 86 07 36 5F 37 38 18 38 CD EF 00 18 38 38 FF 0F FC 18 "
                    "6E 00 3C 30 FF 0F FE FE 0F FE 3C 3C 18 FE 0F FC 30 FF 0F FC 18 3C BD A0 08 "
                    "38 18 38 CD EF 00 38 C7 39"},
        Case{"a value parameter and a local: the caller reserves the local",
             "PROGRAM P; PROCEDURE Q(A: BYTE); VAR L: INTEGER; BEGIN L := A END;\r\n"
             "BEGIN Q(9) END.",
             Head + " 7E A0 29 FC 0F FC C3 00 01 8F 3C FE 0F FC A6 00 36 5F 37 38 18 38 CD EF 00 "
                    "18 38 38 FF 0F FC 32 38 18 6E 00 30 FF 0F FE 3C 86 09 36 18 FE 0F FC 30 FF "
                    "0F FC 18 3C BD A0 08 C7 39"},
        Case{"a FORWARD call reserves with a placeholder patched by the body",
             "PROGRAM P; PROCEDURE Q; FORWARD;\r\nPROCEDURE R; BEGIN Q END;\r\n"
             "PROCEDURE Q; VAR B: BYTE; BEGIN END;\r\nBEGIN END.",
             Head + " 7E A0 32 7E A0 28 30 8F 83 00 01 8F 35 18 FE 0F FC 30 FF 0F FC 18 3C BD A0 "
                    "08 18 38 38 FF 0F FA 18 6E 00 18 38 38 FF 0F FC 32 18 6E 00 30 FF 0F FE C7 "
                    "39"},
        Case{"EXIT of a procedure resets the stack from its frame cell",
             "PROGRAM P; PROCEDURE Q; BEGIN EXIT(Q) END; BEGIN END.",
             Head + " 7E A0 22 FE 0F FC 09 09 09 09 35 18 38 38 FF 0F FC 18 6E 00 18 38 38 FF 0F "
                    "FC 18 6E 00 30 FF 0F FE C7 39"},
        Case{"an interrupt procedure and its installer",
             "PROGRAM P; INTERRUPT PROCEDURE T 0; BEGIN END; BEGIN T END.",
             Head + " 7E A0 0F CE A0 0E DF D1 39 3B 30 FF 0F FE BD A0 08 C7 39"},
        Case{"a task and its start",
             "PROGRAM P; TASK T; VAR X: BYTE; BEGIN END; BEGIN T(1, 2, 3) END.",
             Head + " 7E A0 0B BD 81 05 30 FF 0F FE 86 01 36 5F 37 CE 00 01 3C CE 0F FC 3C 86 02 "
                    "36 5F 37 86 03 36 5F 37 CE A0 08 3C BD 81 02 C7 39"},
        Case{"an ASSEMBLER block addresses a global after TSX",
             "PROGRAM P;\r\nVAR G: BYTE;\r\nBEGIN\r\nASSEMBLER\r\n TSX\r\n LDAA G,X\r\nENDASS\r\n"
             "END.\r\n",
             Head + " 36 30 FF 0F FE 30 A6 00 32 C7 39"},
        Case{"a global declared after a procedure is addressed by its own offset",
             "PROGRAM P;\r\nPROCEDURE Q; BEGIN END;\r\nVAR G: INTEGER; H: BYTE;\r\nBEGIN\r\n"
             "ASSEMBLER\r\n TSX\r\n LDAA H,X\r\nENDASS\r\nEND.\r\n",
             Head + " 7E A0 11 18 38 38 FF 0F FC 18 6E 00 36 3C 30 FF 0F FE 30 A6 02 32 38 C7 39"},
        Case{"a STRING function returns through slot 79; its call reserves 80 bytes",
             "PROGRAM P; FUNCTION F: STRING; BEGIN F := 'A' END;\r\nBEGIN WRITESTR(F, 0) END.",
             Head + " 7E A0 25 FE 0F FC 3C 86 41 36 86 01 36 CE 00 4F 3C BD 80 99 18 38 38 FF 0F "
                    "FC BD 80 ED 18 6E 00 30 FF 0F FE 30 8F 83 00 50 8F 35 18 FE 0F FC 30 FF 0F "
                    "FC 18 3C BD A0 08 86 00 36 5F 37 BD 80 2A C7 39"},
        Case{"a STRING argument takes its 80-byte form through slot 78",
             "PROGRAM P; PROCEDURE Q(S: STRING); BEGIN END;\r\nBEGIN Q('AB') END.",
             Head + " 7E A0 16 18 38 38 FF 0F FC 30 C6 50 3A 35 18 6E 00 30 FF 0F FE CE A0 24 3C "
                    "BD 80 96 7E A0 27 02 41 42 BD 80 EA 18 FE 0F FC 30 FF 0F FC 18 3C BD A0 08 "
                    "C7 39"},
        Case{"inside a FOR body an ASSEMBLER block counts the final value on the stack",
             "PROGRAM P;\r\nVAR I: BYTE; G: BYTE;\r\nBEGIN\r\nFOR I := 1 TO 2 DO\r\nASSEMBLER\r\n"
             " TSX\r\n LDAA G,X\r\nENDASS\r\nEND.\r\n",
             Head + " 3C 30 FF 0F FE FE 0F FE 3C 86 01 36 32 38 A7 00 86 02 36 FE 0F FE A6 00 30 "
                    "A1 00 23 03 7E A0 33 30 A6 02 FE 0F FE A6 00 4C A7 00 7E A0 1D 33 38 C7 39"},
        Case{"an ASSEMBLER block sees constants by value and its function's result",
             "PROGRAM P;\r\nCONST N = 5;\r\nFUNCTION F: BYTE;\r\nBEGIN\r\nASSEMBLER\r\n LDAA #N\r\n"
             " TSX\r\n STAA F,X\r\nENDASS\r\nEND;\r\nBEGIN END.\r\n",
             Head + " 7E A0 16 86 05 30 A7 04 18 38 38 FF 0F FC 18 6E 00 30 FF 0F FE C7 39"},
        Case{"a parameter in a procedure's ASSEMBLER block lies 4 bytes further",
             "PROGRAM P;\r\nPROCEDURE Q(N: INTEGER);\r\nBEGIN\r\nASSEMBLER\r\n TSX\r\n LDD N,X\r\n"
             "ENDASS\r\nEND;\r\nBEGIN END.\r\n",
             Head + " 7E A0 15 30 EC 04 18 38 38 FF 0F FC 38 18 6E 00 30 FF 0F FE C7 39"}));

// The 11 bytes are the 5 of Head, 4 for TSX and STX $0FFE, and C7 39. CompileProgram starts with
// OLD.KBF chosen, so finding P.KBF here shows that a successful run replaces the selection with
// its own output.
TEST(CompilePascal, ReportsTheCodeSizeAndChoosesTheCodeFile) {
  const Program r = CompileProgram("PROGRAM P;\r\nBEGIN\r\nEND.\r\n");
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.lines.Get(2), "11 Bytes Code erzeugt");
  EXPECT_EQ(r.lines.Get(4), "0 Fehler, Codedatei gespeichert");
  EXPECT_TRUE(r.files.CodeChosen);
  EXPECT_EQ(r.files.CodeName, "P.KBF");
}

TEST(CompilePascal, AnErrorKeepsTheCodeFileUnwrittenAndSetsTheErrorLine) {
  const Program r = CompileProgram("PROGRAM P;\r\nBEGIN\r\n  X := 1\r\nEND.\r\n");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.lines.Get(1), "Fehler in Zeile : 3");
  EXPECT_EQ(r.lines.Get(6), "Bezeichner unbekannt");
  EXPECT_EQ(r.files.ErrorLine, 3);
  EXPECT_FALSE(r.files.CodeChosen);
  EXPECT_EQ(r.files.CodeName, "OLD.KBF");
}

TEST(CompilePascal, AMissingSourceIsReportedInLineThree) {
  TempDir dir;
  FileSelection files;
  files.TextName = "NIX.PAS";
  files.TextPath = dir.Path("NIX.PAS");
  files.TextChosen = true;
  MessageLines lines;
  MemoryBackend memory;
  Screen screen(memory);
  EXPECT_FALSE(CompilePascal(screen, files, lines, BoardConfig{}, EntriesAt(0x8000)));
  EXPECT_EQ(lines.Get(3), " Textdatei nicht gefunden");
}

// The banner in the message box names the source; a long name is shortened at its start,
// so the source's own name stays inside the box.
TEST(CompilePascal, TheBannerKeepsTheEndOfALongName) {
  TempDir dir;
  dir.Write("P.PAS", "PROGRAM P;\r\nBEGIN\r\nEND.\r\n");
  FileSelection files;
  // Eight parts of 13 characters and LANG.PAS make a name of 112 characters. Only the displayed
  // name is long: TextPath still leads to the P.PAS written above, so the compilation succeeds.
  for (int i = 0; i < 8; ++i) files.TextName += "VERZEICHNIS" + std::to_string(i) + "\\";
  files.TextName += "LANG.PAS";
  files.TextPath = dir.Path("P.PAS");
  files.TextChosen = true;
  MessageLines lines;
  MemoryBackend memory;
  Screen screen(memory);
  ASSERT_TRUE(CompilePascal(screen, files, lines, BoardConfig{}, EntriesAt(0x8000)));
  // Row 13 of the screen is the box's line 3; the box's right border follows the name.
  const std::string row = screen.RowText(13);
  // The name is cut by width and not at a backslash, so what follows the three dots is the rest of
  // a directory name.
  EXPECT_NE(row.find("          Pascal-Compiler: ...RZEICHNIS"), std::string::npos) << row;
  // One blank and the border character directly behind the name show that it neither ran over the
  // border nor lost its end.
  EXPECT_NE(row.find("\\VERZEICHNIS7\\LANG.PAS \xB3"), std::string::npos) << row;
}

struct ErrorCase {
  std::string source;
  const char* message;
  int line;
};

class ProgramError : public ::testing::TestWithParam<ErrorCase> {};

// The message is read from the message lines and the line number from the file selection, so both
// outputs of a failed run are checked. A source that compiles by mistake does not end the test at
// the first check; the other two still report what they found.
TEST_P(ProgramError, ReportsTheFirstErrorAtItsLine) {
  const ErrorCase& c = GetParam();
  const Program r = CompileProgram(c.source);
  EXPECT_FALSE(r.ok) << c.source;
  EXPECT_EQ(r.lines.Get(6), c.message) << c.source;
  EXPECT_EQ(r.files.ErrorLine, c.line) << c.source;
}

// Returns n times open followed by n times close, with nothing between them. An empty close makes
// it a plain repetition: Nested("1,", 3, "") is 1,1,1, with the last comma kept. Text in the
// middle, as in (((1))), takes two calls.
std::string Nested(const char* open, int n, const char* close) {
  std::string s;
  for (int i = 0; i < n; ++i) s += open;
  for (int i = 0; i < n; ++i) s += close;
  return s;
}

INSTANTIATE_TEST_SUITE_P(
    Programs, ProgramError,
    ::testing::Values(
        ErrorCase{"BEGIN END.", "'PROGRAM' erwartet", 1},
        ErrorCase{"PROGRAM P; BEGIN END", "'.' erwartet", 1},
        ErrorCase{"PROGRAM P;\r\nBEGIN\r\nBEGIN\r\nEND.", "END erwartet", 4},
        ErrorCase{"PROGRAM P;\r\nBEGIN { open\r\nEND.", "END erwartet", 3},
        ErrorCase{"PROGRAM P; VAR S: STRING;\r\nBEGIN S := 'abc", "String \x81" "berschreitet Zeilenende", 2},
        ErrorCase{"PROGRAM P;\r\nBEGIN WRITELN WRITELN END.", "END erwartet", 2},
        ErrorCase{"PROGRAM P; VAR B: BYTE;\r\nBEGIN B := 'A' END.", "Typenkonflikt", 2},
        ErrorCase{"PROGRAM P;\r\nBEGIN P END.", "Prozedur darf nicht aufgerufen werden", 2},
        ErrorCase{"PROGRAM P;\r\nBEGIN EXIT(P) END.", "bei dieser Prozedur nicht erlaubt", 2},
        ErrorCase{"PROGRAM P;\r\nBEGIN EXIT(Z) END.", "Function/Procedure unbekannt", 2},
        ErrorCase{"PROGRAM P;\r\nBEGIN SIN := 1 END.", "Typ hier nicht erlaubt ", 2},
        ErrorCase{"PROGRAM P;\r\nBEGIN INTEGER := 1 END.", "Typ hier nicht erlaubt ", 2},
        ErrorCase{"PROGRAM P; VAR R: REAL;\r\nBEGIN FOR R := 1 TO 2 DO END.", "Integer erwartet", 2},
        ErrorCase{"PROGRAM P; VAR I: INTEGER;\r\nBEGIN FOR I := 1 , 2 DO END.", "TO/DOWNTO erwartet", 2},
        ErrorCase{"PROGRAM P; VAR R: REAL;\r\nBEGIN CASE R OF 1: END END.", "skalarer Typ erwartet", 2},
        ErrorCase{"PROGRAM P; VAR B: BYTE;\r\nBEGIN CASE B OF 'A': END END.", "Zahl erwartet", 2},
        ErrorCase{"PROGRAM P; VAR C: CHAR;\r\nBEGIN CASE C OF 1: END END.", "Char erwartet", 2},
        ErrorCase{"PROGRAM P; VAR F: BOOLEAN;\r\nBEGIN CASE F OF 1: END END.", "Aufzaehlwert erwartet", 2},
        ErrorCase{"PROGRAM P; TYPE C = (X, Y); VAR F: BOOLEAN;\r\nBEGIN CASE F OF X: END END.",
                  "Bezeichner unbekannt", 2},
        ErrorCase{"PROGRAM P; VAR S: 1..5;\r\nBEGIN CASE S OF 1: END END.", "nur konstante Werte erlaubt", 2},
        ErrorCase{"PROGRAM P; VAR B: BYTE;\r\nBEGIN CASE B OF " + Nested("1,", 32, "") + "1: END END.",
                  "zu viele CASE-Konstanten", 2},
        ErrorCase{"PROGRAM P;\r\nBEGIN GOTO 5 END.", "Label nicht deklariert", 2},
        ErrorCase{"PROGRAM P;\r\nBEGIN 2: WRITELN END.", "Label nicht definiert", 2},
        ErrorCase{"PROGRAM P; LABEL 1;\r\nBEGIN GOTO 1 END.", "Label nicht gesetzt", 2},
        ErrorCase{"PROGRAM P; LABEL 1; VAR I: BYTE;\r\nBEGIN FOR I := 1 TO 2 DO GOTO 1; 1: END.",
                  "Goto unzul\x84ssig", 2},
        ErrorCase{"PROGRAM P; VAR S: STRING;\r\nBEGIN INC(S) END.", "Nur einfache Typen erlaubt", 2},
        ErrorCase{"PROGRAM P;\r\nBEGIN INC(Q) END.", "Bezeichner unbekannt ", 2},
        ErrorCase{"PROGRAM P; CONST N = 1;\r\nBEGIN DEC(N) END.", "Variable erwartet", 2},
        ErrorCase{"PROGRAM P; VAR A: ARRAY [1..2] OF BYTE;\r\nBEGIN INC(A[1]) END.", "')' erwartet", 2},
        ErrorCase{"PROGRAM P; VAR I: INTEGER;\r\nBEGIN NEW(I) END.", "Pointer-Typ erwartet", 2},
        ErrorCase{"PROGRAM P; VAR Q: POINTER;\r\nBEGIN NEW(Q) END.", "Basistyp unbekannt", 2},
        ErrorCase{"PROGRAM P;\r\nBEGIN REPEAT WRITELN END.", "UNTIL erwartet", 2},
        ErrorCase{"PROGRAM P;\r\nBEGIN REPEAT WRITELN OF UNTIL TRUE END.", "UNTIL erwartet", 2},
        ErrorCase{"PROGRAM P;\r\nBEGIN IF TRUE WRITELN END.", "'THEN' erwartet", 2},
        ErrorCase{"PROGRAM P;\r\nBEGIN WHILE TRUE WRITELN END.", "'DO' erwartet", 2},
        ErrorCase{"PROGRAM P;\r\nBEGIN IF 1 THEN END.", " Boolean-Typ erwartet", 2},
        ErrorCase{"PROGRAM P;\r\nBEGIN THEN END.", "Anweisung erwartet", 2},
        ErrorCase{"PROGRAM P; VAR I: INTEGER;\r\nBEGIN I = 1 END.", "':=' erwartet", 2},
        ErrorCase{"PROGRAM P;\r\nPROCEDURE Q(A: INTEGER); FORWARD;\r\nPROCEDURE Q(B: INTEGER); BEGIN END;\r\n"
                  "BEGIN END.", "Parameter nicht identisch", 3},
        ErrorCase{"PROGRAM P;\r\nFUNCTION F: INTEGER; FORWARD;\r\nFUNCTION F: BYTE; BEGIN END;\r\n"
                  "BEGIN END.", "Funktions-Typ nicht identisch", 3},
        ErrorCase{"PROGRAM P;\r\nPROCEDURE Q; FORWARD;\r\nBEGIN END.", "Forward-Prozedur fehlt", 3},
        ErrorCase{"PROGRAM P;\r\nPROCEDURE Q; BEGIN END;\r\nPROCEDURE Q; BEGIN END;\r\nBEGIN END.",
                  "Identifier doppelt", 3},
        ErrorCase{"PROGRAM P;\r\nINTERRUPT PROCEDURE T 16; BEGIN END;\r\nBEGIN END.",
                  " Interrupt nicht im Bereich", 2},
        ErrorCase{"PROGRAM P;\r\nINTERRUPT PROCEDURE T (X: INTEGER); BEGIN END;\r\nBEGIN END.",
                  "keine Parameter bei Interrupt-Prozeduren", 2},
        ErrorCase{"PROGRAM P;\r\nINTERRUPT PROCEDURE T; BEGIN END;\r\nBEGIN END.",
                  "'Zahl erwartet' erwartet", 2},
        ErrorCase{"PROGRAM P;\r\nTASK T(X: INTEGER); BEGIN END;\r\nBEGIN END.",
                  "keine Parameter bei Parallel-Prozeduren", 2},
        ErrorCase{"PROGRAM P;\r\nFUNCTION F: Q; BEGIN END;\r\nBEGIN END.", "Typ-Bezeichner unbekannt", 2},
        ErrorCase{"PROGRAM P;\r\nPROCEDURE Q(A: Z); BEGIN END;\r\nBEGIN END.", "Typ unbekannt", 2},
        ErrorCase{"PROGRAM P;\r\nBEGIN ASSEMBLER NOP\r\nENDASS\r\nEND.", "neue Zeile erwartet", 2},
        ErrorCase{"PROGRAM P;\r\nBEGIN\r\n" + Nested("BEGIN ", 10000, "END ") + "\r\nEND.",
                  "Anweisungen zu tief verschachtelt", 3}));

// A nested BEGIN block adds no code, so the bytes equal those of the smallest program. It is also
// the counterpart of the 10000 blocks refused above: a limit that is too low fails here.
TEST(CompilePascal, ThousandNestedBlocksCompile) {
  const Program r = CompileProgram("PROGRAM P;\r\nBEGIN " + Nested("BEGIN ", 1000, "END ") + "END.");
  ASSERT_TRUE(r.ok) << r.lines.Get(6);
  EXPECT_EQ(r.bytes, Head + " 30 FF 0F FE C7 39");
}

// Each recursive rule takes so many levels and refuses the next one with its message:
// `deepest` levels of the construct compile, one more does not. The levels count from
// the outermost statement, factor or type denoter, which is one of them.
struct NestingCase {
  const char* what;
  // A plain function pointer; the lambdas in the table convert to it because they capture nothing.
  // n counts the repeated constructs, not the levels, which also include what surrounds them.
  std::string (*source)(int n);
  // The largest n that compiles: the compiler's limit less the levels that the rest of the source
  // takes up.
  int deepest;
  const char* message;
};
// GoogleTest finds this function through the type of its argument and uses it to print a
// parameter. Without it the raw bytes of the struct would be shown, pointers included.
void PrintTo(const NestingCase& c, std::ostream* os) { *os << c.what; }

// The limits are used by name, so the cases move along when a limit changes. Where 1 is subtracted
// it is for the innermost element: n parentheses around the 1 are n + 1 factors, and n ARRAY,
// RECORD or pointer types end in BYTE, itself a type denoter. The nested procedures can all be
// called A because each is declared inside the one before; two of the same name in one block would
// be refused with "Identifier doppelt".
const NestingCase NestingCases[] = {
    {"parentheses",
     [](int n) {
       // Two calls with an empty close put the 1 between the opening and the closing parentheses.
       return "PROGRAM P; VAR I: INTEGER;\r\nBEGIN I := " + Nested("(", n, "") + "1" +
              Nested(")", n, "") + " END.";
     },
     MaxExpressionNesting - 1, "Ausdruck zu tief verschachtelt"},
    {"NOT",
     [](int n) {
       return "PROGRAM P; VAR B: BOOLEAN;\r\nBEGIN B := " + Nested("NOT ", n, "") + "TRUE END.";
     },
     MaxExpressionNesting - 1, "Ausdruck zu tief verschachtelt"},
    // The main program's block and its BEGIN take two levels.
    {"IF",
     [](int n) {
       // An IF without ELSE needs no closing word, so n prefixes before a single assignment are
       // enough.
       return "PROGRAM P; VAR I: INTEGER;\r\nBEGIN " + Nested("IF TRUE THEN ", n, "") + "I := 1 END.";
     },
     MaxStatementNesting - 2, "Anweisungen zu tief verschachtelt"},
    {"procedures",
     [](int n) { return "PROGRAM P;\r\n" + Nested("PROCEDURE A;\r\n", n, "BEGIN END;\r\n") + "BEGIN END."; },
     MaxStatementNesting - 2, "Anweisungen zu tief verschachtelt"},
    {"ARRAY",
     [](int n) { return "PROGRAM P;\r\nTYPE T = " + Nested("ARRAY[1..1] OF ", n, "") + "BYTE;\r\nBEGIN END."; },
     MaxTypeNesting - 1, "Typ zu tief verschachtelt"},
    {"RECORD",
     [](int n) {
       // Each record holds one field, itself a record, so the name A can be used at all levels.
       // Every RECORD needs its END, which the second call supplies.
       return "PROGRAM P;\r\nVAR V: " + Nested("RECORD A: ", n, "") + "BYTE" + Nested(" END", n, "") +
              ";\r\nBEGIN END.";
     },
     MaxTypeNesting - 1, "Typ zu tief verschachtelt"},
    {"pointer", [](int n) { return "PROGRAM P;\r\nVAR V: " + Nested("^", n, "") + "BYTE;\r\nBEGIN END."; },
     MaxTypeNesting - 1, "Typ zu tief verschachtelt"},
};

class NestingTest : public ::testing::TestWithParam<NestingCase> {};

// Both sides of the limit are tried: a limit that is off by one in either direction fails one of
// the two compilations. The message is compared as well, so a refusal for some other reason does
// not count. The first result is only expected, not asserted, so the second compilation runs in
// any case.
TEST_P(NestingTest, TheDeepestLevelCompilesAndOneMoreIsRefused) {
  const NestingCase& c = GetParam();
  const Program deepest = CompileProgram(c.source(c.deepest));
  EXPECT_TRUE(deepest.ok) << deepest.lines.Get(6);
  const Program deeper = CompileProgram(c.source(c.deepest + 1));
  EXPECT_FALSE(deeper.ok);
  EXPECT_EQ(deeper.lines.Get(6), c.message);
}

// The last argument names each test after its what, not after its index. GoogleTest allows only
// letters, digits and underscores in such names and requires them to be unique, so a new row needs
// a single word that no other row uses.
INSTANTIATE_TEST_SUITE_P(Limits, NestingTest, ::testing::ValuesIn(NestingCases),
                         [](const auto& info) { return std::string(info.param.what); });

// 31 repetitions and the last 1 make 32, and equal constants are accepted. For a byte selector
// each test takes 4 bytes and a JMP of 3 follows the last one, so the first BEQ has to cover 31 *
// 4 + 3 = 127 bytes, the longest forward distance of a short branch. A 33rd constant would need
// 131.
TEST(CompilePascal, ThirtyTwoCaseConstantsFitOneList) {
  const Program r = CompileProgram("PROGRAM P; VAR B: BYTE; BEGIN CASE B OF " + Nested("1,", 31, "") +
                                   "1: END END.");
  EXPECT_TRUE(r.ok) << r.lines.Get(6);
}

// From $A000 to $FFFF there is room for 24576 bytes. Each WRITELN is a JSR of 3 bytes, so 9000 of
// them take 27000 and would run past the end of the 16-bit address space; about 8190 would still
// fit.
TEST(CompilePascal, CodeThatWouldPassFFFFIsRefused) {
  std::string body;
  for (int i = 0; i < 9000; ++i) body += "WRITELN;\r\n";
  const Program r = CompileProgram("PROGRAM P;\r\nBEGIN\r\n" + body + "END.");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.lines.Get(6), "Programm zu gro\xE1");
}

}  // namespace
}  // namespace tuko::test
