// Statements to their bytes, worked out by hand from the code templates: slot n at
// $8000 + 3n, the first variable at $1404, the code from $A000.
#include <gtest/gtest.h>

#include "basic_helper.h"

namespace tuko::test {
namespace {

// The condition X (a real at $1404) as IF, WHILE and UNTIL test it: the value, slot 9.
const std::string IfX = "FE 14 06 3C FE 14 04 3C BD 80 1B 38 8F 5D 26 03 7E";

// A condition ends with TSTB, a BNE over three bytes and a JMP to the false side, since a JMP
// reaches any address while a branch spans about 128 bytes. IfX stops at the JMP's opcode and each
// row adds the target: the condition takes 19 bytes, so the body starts at $A013 and a six-byte
// assignment ends at $A019. ON counts X down once per label and jumps when it reaches zero: 2
// skips the first jump and takes the second, while 0 wraps to $FFFF and falls through. ON GOSUB
// needs a JMP behind each call to leave the list after the return.
const ByteRow Statements[] = {
    {"END, STOP, RETURN", Lines({"END", "STOP", "RETURN"}),
     "BE 14 00 C7 39 07 84 7F 06 CF 39"},
    {"INC of the first variable", "INC A%", "FE 14 04 08 FF 14 04"},
    {"DEC by a constant", "DEC A%, 3", "FC 14 04 83 00 03 FD 14 04"},
    {"INC by a negative constant", "INC A%, -1", "FC 14 04 C3 FF FF FD 14 04"},
    {"a jump forward to a line is resolved at the end", Lines({"GOTO 100", "100 END"}),
     "7E A0 03 BE 14 00 C7 39"},
    {"a label and a jump back to it", "L: GOTO L", "7E A0 00"},
    {"GOSUB to a label further down", Lines({"GOSUB SUB", "END", "SUB: RETURN"}),
     "BD A0 08 BE 14 00 C7 39 39"},
    {"a one-line IF ends at its line", Lines({"IF X THEN A% = 1", "B% = 2"}),
     IfX + " A0 19 CE 00 01 FF 14 08 CE 00 02 FF 14 0A"},
    {"IF with ELSE", "IF X THEN A% = 1 ELSE A% = 2",
     IfX + " A0 1C CE 00 01 FF 14 08 7E A0 22 CE 00 02 FF 14 08"},
    {"IFL over lines, THEN on a line of its own",
     Lines({"IFL X", "THEN", "A% = 1", "ELSE", "A% = 2", "ENDIF"}),
     IfX + " A0 1C CE 00 01 FF 14 08 7E A0 22 CE 00 02 FF 14 08"},
    {"a line number after THEN is a jump to it", Lines({"IF X THEN 100", "100 END"}),
     IfX + " A0 16 7E A0 16 BE 14 00 C7 39"},
    {"a line number after ELSE too", Lines({"IF X THEN END ELSE 100", "100 STOP"}),
     IfX + " A0 1B BE 14 00 C7 39 7E A0 1E 7E A0 1E 07 84 7F 06 CF"},
    {"a string comparison", "IF A$ = \"X\" THEN END",
     "CE 14 04 3C BD 80 96 CE A0 11 3C BD 80 96 7E A0 13 01 58 "
     "BD 80 A5 27 05 CE 00 00 20 03 CE 00 01 8F 5D 26 03 7E A0 2C BE 14 00 C7 39"},
    {"a numeric atom AND NOT a string atom", "IF (X) AND NOT (A$ = \"\") THEN END",
     "FE 14 06 3C FE 14 04 3C BD 80 1B CE 14 08 3C BD 80 96 CE A0 1C 3C BD 80 96 7E A0 1D 00 "
     "BD 80 A5 27 05 CE 00 00 20 03 CE 00 01 8F C8 01 8F "
     "8F 30 E4 01 E7 01 38 8F 5D 26 03 7E A0 41 BE 14 00 C7 39"},
    {"WHILE ... WEND", "WHILE X : INC A% : WEND",
     IfX + " A0 1D FE 14 08 08 FF 14 08 7E A0 00"},
    {"REPEAT ... UNTIL", "REPEAT : INC A% : UNTIL X",
     "FE 14 04 08 FF 14 04 FE 14 08 3C FE 14 06 3C BD 80 1B 38 8F 5D 26 03 7E A0 00"},
    {"an integer FOR loop", "FOR I% = 1 TO 3 : NEXT I%",
     "CE 00 01 FF 14 04 CE 00 03 FF 14 06 CE 00 01 FF 14 08 FC 14 04 1A B3 14 06 07 7D 14 08 "
     "2A 02 88 08 06 2F 03 7E A0 33 FC 14 04 F3 14 08 FD 14 04 7E A0 15"},
    {"a real FOR loop", "FOR X = 1 TO 2 : NEXT",
     "CE 00 01 3C CE 40 00 FF 14 04 38 FF 14 06 CE 00 02 3C CE 40 00 FF 14 08 38 FF 14 0A "
     "CE 00 01 3C CE 40 00 FF 14 0C 38 FF 14 0E FE 14 06 3C FE 14 04 3C "
     "FE 14 0A 3C FE 14 08 3C BD 80 8A 07 7D 14 0C 2A 02 88 08 06 2F 03 7E A0 6C "
     "FE 14 06 3C FE 14 04 3C FE 14 0E 3C FE 14 0C 3C BD 80 51 "
     "30 EC 00 FD 14 04 EC 02 FD 14 06 7E A0 32"},
    {"ON GOTO", Lines({"ON A% GOTO 10, 20", "10 END", "20 END"}),
     "FE 14 04 3C 38 09 26 03 7E A0 11 09 26 03 7E A0 16 BE 14 00 C7 39 BE 14 00 C7 39"},
    {"ON GOSUB returns behind the statement", Lines({"ON A% GOSUB 10", "10 RETURN"}),
     "FE 14 04 3C 38 09 26 06 BD A0 0E 7E A0 0E 39"},
    {"ON of a real converts it", Lines({"ON X GOTO 10", "10 END"}),
     "FE 14 06 3C FE 14 04 3C BD 80 5D 38 09 26 03 7E A0 12 BE 14 00 C7 39"},
    {"POKE", "POKE 4096, 65", "CE 10 00 3C CE 00 41 8F 38 E7 00"},
    {"WPOKE", "WPOKE 4096, 65", "CE 10 00 3C CE 00 41 8F 38 ED 00"},
    {"CALL", "CALL $B000", "CE B0 00 AD 00"},
    {"GET", "GET K$", "CE 14 04 3C BD 80 33 33 86 01 38 ED 00"},
    {"INPUT of an integer", "INPUT A%",
     "CE 14 04 3C BD 80 36 BD 80 4E BD 80 5D 32 33 38 ED 00"},
    {"INPUT of a real", "INPUT A",
     "CE 14 04 3C BD 80 36 BD 80 4E 18 38 32 33 38 1A EF 00 ED 02"},
    {"INPUT with a prompt and a string", "INPUT \"N\"; A$",
     "CE A0 0A 3C BD 80 96 7E A0 0C 01 4E 4F 36 36 BD 80 2A "
     "CE 14 04 3C BD 80 36 CE 00 4F 3C BD 80 99"},
    {"PRINT of two numbers ends the line", "PRINT A; B",
     "FE 14 06 3C FE 14 04 3C CE 00 01 3C 3C 3C BD 80 27 "
     "FE 14 0A 3C FE 14 08 3C CE 00 01 3C 3C 3C BD 80 27 BD 80 1E"},
    {"a ; at the end keeps the line", "PRINT A; B;",
     "FE 14 06 3C FE 14 04 3C CE 00 01 3C 3C 3C BD 80 27 "
     "FE 14 0A 3C FE 14 08 3C CE 00 01 3C 3C 3C BD 80 27"},
    {"PRINT alone prints a line end", "PRINT", "BD 80 1E"},
    {"? is PRINT; a number with a width, and with width and digits", "? 1 \\ 5; 1 \\ 5 \\ 2",
     "CE 00 01 3C CE 40 00 3C CE 00 02 3C CE 00 05 3C CE 00 06 3C BD 80 27 "
     "CE 00 01 3C CE 40 00 3C CE 00 02 3C CE 00 05 3C CE 00 02 3C BD 80 27 BD 80 1E"},
    {"a string with a width", "PRINT \"X\" \\ 4",
     "CE A0 0A 3C BD 80 96 7E A0 0C 01 58 CE 00 04 3C BD 80 2A BD 80 1E"},
    {"SPC", "PRINT SPC(3)",
     "CE 00 03 3C 31 33 5D 27 0A 5A 37 C6 20 37 BD 80 21 20 F2 BD 80 1E"},
    {"READ of an integer from DATA behind the code", Lines({"READ A%", "DATA 2"}),
     "CE 14 04 3C FE 14 02 EC 02 37 36 EC 00 37 36 C6 04 3A FF 14 02 BD 80 5D 32 33 38 ED 00 "
     "40 00 00 02"},
    {"READ of a real", Lines({"READ A", "DATA -1"}),
     "CE 14 04 3C FE 14 02 EC 00 08 08 1A EE 00 08 08 FF 14 02 38 ED 00 1A EF 02 "
     "C0 00 00 01"},
    {"READ of a string stops at its capacity", Lines({"STRLENGTH 5", "READ S$", "DATA \"AB\""}),
     "CE 14 04 3C 18 38 FE 14 02 A6 00 81 05 23 02 86 05 18 A7 00 27 0B 18 08 08 E6 00 "
     "18 E7 00 4A 26 F5 FE 14 02 E6 00 3A 08 FF 14 02 02 41 42"},
    {"RESTORE to a DATA label", Lines({"RESTORE D", "D: DATA 1, 0.5"}),
     "CC A0 06 FD 14 02 40 00 00 01 40 00 00 00"},
    {"ADDR of a DATA label is its placed address", Lines({"D: DATA 1", "A% = ADDR(D)"}),
     "CE A0 06 FF 14 04 40 00 00 01"},
    {"a REM drops the rest of its line", Lines({"REM A% = 1 : GOTO 5", "B% = 2"}),
     "CE 00 02 FF 14 04"},
    {"LET", "LET A% = 1", "CE 00 01 FF 14 04"},
    {"a one-line IF inside a FOR leaves NEXT to the loop", "FOR I% = 1 TO 3 : IF X THEN END NEXT",
     "CE 00 01 FF 14 04 CE 00 03 FF 14 06 CE 00 01 FF 14 08 FC 14 04 1A B3 14 06 07 7D 14 08 "
     "2A 02 88 08 06 2F 03 7E A0 4B FE 14 0C 3C FE 14 0A 3C BD 80 1B 38 8F 5D 26 03 7E A0 3F "
     "BE 14 00 C7 39 FC 14 04 F3 14 08 FD 14 04 7E A0 15"},
};

// In the FOR rows, TPA saves the flags of the comparison because testing the sign of the step
// would destroy them. For a negative step the EORA #8 flips the N flag, which turns the BLE that
// follows into a test for greater or equal, so one branch serves both directions. NEXT jumps back
// to $A015, not to the LDD at $A012, because D still holds the new value of I%. The real loop does
// the same with the stack: its sum stays pushed, and the jump goes to $A032, behind the eight
// bytes that push X.
TEST(Statements, CompileToTheirBytes) { ExpectBytes(Statements); }

// A one-line IF normally ends with its line, but here a word that belongs to an outer block comes
// first on the same line. That word must close the IF and then still reach its own loop or IFL.
// Only acceptance is checked here; the FOR row at the end of the table shows the bytes, with the
// false jump going to $A03F, where the code of NEXT begins.
TEST(Statements, OneLineIfBeforeWendAndUntilLeavesThemToTheirLoops) {
  for (const char* text : {"WHILE X : IF Y THEN END WEND", "REPEAT : IF Y THEN END UNTIL X",
                           "IFL X THEN IF Y THEN END ENDIF"}) {
    Compiled r;
    CompileBody(text, r);
    EXPECT_TRUE(r.ok) << text << ": " << r.message;
  }
}

TEST(Statements, ForwardReferencesAcrossManyLinesAreResolved) {
  // A thousand jumps to one line at the end, each patched with its address.
  std::string text;
  for (int i = 0; i < 1000; ++i) text += "GOTO 9999\r\n";
  text += "9999 END\r\n";
  Compiled r;
  CompileBody(text, r);
  ASSERT_TRUE(r.ok) << r.message;
  std::string expected;
  for (int i = 0; i < 1000; ++i) expected += "7E AB B8 ";  // $A000 + 3000
  EXPECT_EQ(r.bytes, expected + "BE 14 00 C7 39");
}

// An unknown target is no error at its GOTO, since the line may still follow, as 100 does here.
// Only when the whole text has been read is 999 known to be missing.
TEST(Statements, AnUndefinedLineIsReportedAtTheEnd) {
  Compiled r;
  CompileBody(Lines({"GOTO 999", "GOTO 100", "100 END"}), r);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.message, "999 nicht deklariert");
  EXPECT_EQ(r.errorLine, 0);
}

}  // namespace
}  // namespace tuko::test
