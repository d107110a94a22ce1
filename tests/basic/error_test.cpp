// Programs with an error: the first error's message and its line.
#include <gtest/gtest.h>

#include <functional>

#include "basic/compiler.h"
#include "basic_helper.h"

namespace tuko::test {
namespace {

// One faulty Basic program and what the compile must report for it. The expectation covers the
// refusal, the exact message text and the line, so a changed message or a shifted line count shows
// up here.
struct ErrorRow {
  std::string source;
  std::string message;
  // Counted from 1. A block left open is reported where the text ends, so a final line end
  // matters: five lines built with Lines() give 6, while "FOR I% = 1 TO 2\r\nA = 1", which has
  // none, gives 2.
  int32_t line;
};

// Rows written as plain strings have no line end after the last line, unlike those built with
// Lines(). Keep that difference when adding a row, since it decides the line of errors found at
// the end of the text.
const ErrorRow Errors[] = {
    // Blocks and closing words.
    {"NEXT", "NEXT ohne FOR", 1},
    {Lines({"A = 1", "B = 2", "WEND"}), "WEND ohne WHILE", 3},
    {"UNTIL X", "UNTIL ohne REPEAT", 1},
    {"TO", "TO ohne FOR", 1},
    {"STEP", "STEP ohne FOR", 1},
    {"FOR I% = 1 TO 2\r\nA = 1", "NEXT erwartet", 2},
    {Lines({"FOR I% = 1 TO 2", "NEXT J%"}), "NEXT I% erwartet", 2},
    {"FOR A$ = 1 TO 2", "Zahlvariable erwartet", 1},
    {"FOR I% = 1 2", "TO erwartet", 1},
    {"FOR I% 1", "Gleichheitszeichen erwartet", 1},
    {"WHILE X\r\nA = 1", "WEND erwartet", 2},
    {"REPEAT\r\nA = 1", "UNTIL erwartet", 2},
    {"IF X B = 1", "THEN erwartet", 1},
    {Lines({"IFL X", "THEN", "A = 1", "ELSE", "B = 1"}), "ENDIF erwartet", 6},  // the text's end
    {"IFL X THEN A = 1 ELSE B = 1 NEXT", "ENDIF erwartet", 1},
    // Assignments and variables.
    {"A% 5", "Gleichheitszeichen erwartet", 1},
    {"LET 5", "Zuweisung erwartet", 1},
    {"A$ = 5", "String erwartet", 1},
    {"A% = B$", "Stringvariable verboten", 1},
    {"A% = -40000", "Integerzahl zu gro\xE1", 1},
    {"A% = 70000", "Zahl/Funktion erwartet", 1},
    {"A% = 1.5", "Zahl/Funktion erwartet", 1},
    {"A% = SGN(1)", "Zahl/Funktion erwartet", 1},
    {"A = EEPROMWREAD", "Zahl/Funktion erwartet", 1},
    {"A = X(1)", "\"(\" verboten", 1},
    {Lines({"DIM X(3)", "A = X"}), "( erwartet", 2},
    {Lines({"DIM X(3)", "A = X(1"}), "\")\" erwartet", 2},
    {Lines({"DIM X%(3,3)", "A = X%(1)"}), "Komma erwartet", 2},
    {"A = PEEK 1", "Klammerauf erwartet", 1},
    {"A = PEEK(1", "Klammerzu erwartet", 1},
    {"A = BITAND(1 2)", "Komma erwartet", 1},
    {"A = ADDR(Q)", "Bezeichner noch nicht benutzt", 1},
    {"A$ = \"AB", "\" erwartet", 1},
    {"IF A$ THEN END", "Vergleichsoperator erwartet", 1},
    {"IF -1 THEN END", "Bedingung erwartet", 1},
    {"IF EEPROMRREAD(1) THEN END", "Bedingung erwartet", 1},
    {"IF EEPROMSREAD 1 = \"\" THEN END", "Bedingung erwartet", 1},
    {"DIM 5", "Variablenname erwartet", 1},
    {Lines({"DIM A(1)", "DIM A(2)"}), "Variablenname bereits verwendet", 2},
    {"DIM A 1", "( erwartet", 1},
    {"DIM A(-1)", "positive Integer-Zahl erwartet", 1},
    {"DIM A(1", "Klammerzu erwartet", 1},
    {"DIM A(20000)", "Kein Platz f\x81r Variable", 1},
    {"DEF 5", "Funktionsname erwartet", 1},
    {Lines({"A = 1", "DEF A(X) = X"}), "Funktionsname bereits vergeben", 2},
    {"DEF F X", "Klammerauf erwartet", 1},
    {"DEF F(5)", "Parametername erwartet", 1},
    {"DEF F(X = X", "Klammerzu erwartet", 1},
    {"DEF F(X) X", "Gleichheitszeichen erwartet", 1},
    // Statements.
    {"GOTO", "Labelname erwartet", 1},
    {"GOSUB A%", "Labelname erwartet", 1},
    {"RESTORE 10", "Labelname erwartet", 1},
    {"ON A$ GOTO 10", "Variable erwartet", 1},
    {"ON A% 10", "GOTO/GOSUB erwartet", 1},
    {"POKE 1 2", "Komma erwartet", 1},
    {"DATA A", "Konstante erwartet", 1},
    {"DATA -\"X\"", "Konstante erwartet", 1},
    {"DATA \"X", "\" erwartet", 1},
    {"READ 5", "read: Variablenname erwartet", 1},
    {"INPUT 5", "Variablenname erwartet", 1},
    {"GET A%", "Stringvariable erwartet", 1},
    {"INC A", "Integer-Variable erwartet", 1},
    {"INC A%(1)", "Keine Dim-Variable erlaubt", 1},
    {Lines({"DIM A%(3)", "INC A%"}), "keine DIM-Variable erlaubt", 2},
    {"INC A%, B", "Integerkonstante erwartet", 1},
    {"STRLENGTH 0", "Zahl zwischen 1 und 255 erwartet", 1},
    {"STRLENGTH 256", "Zahl zwischen 1 und 255 erwartet", 1},
    {Lines({"A = 1", "10 B = 1", "10 C = 1"}), "Zeilennummer doppelt", 3},
    {Lines({"L: A = 1", "L: B = 1"}), "Label bereits belegt", 2},
    {Lines({"D: DATA 1", "D: DATA 2"}), "Data-Label bereits belegt", 2},
    {"A = 1, 2", "unbekanntes Zeichen", 1},
    {"EEPROMWREAD", "unbekanntes Zeichen", 1},
    {"\tA = 1", "unbekanntes Zeichen", 1},
    {"10 A = 1", "unbekanntes Zeichen", 1},  // the first line carries no line number
    // A refused hexadecimal line number is no line number of the value before it.
    {Lines({"PRINT 444444444444444444", "$4444444444"}), "Hexzahl zu gro\xE1", 2},
};

// Runs the whole table. The checks are EXPECT and print the source, so one wrong row does not hide
// the others.
TEST(Errors, FirstErrorWithItsLine) {
  for (const ErrorRow& row : Errors) {
    Compiled r;
    CompileBody(row.source, r);
    EXPECT_FALSE(r.ok) << row.source;
    EXPECT_EQ(r.message, row.message) << row.source;
    EXPECT_EQ(r.errorLine, row.line) << row.source;
  }
}

TEST(Errors, OnlyTheFirstErrorCounts) {
  Compiled r;
  CompileBody(Lines({"A = 1", "NEXT", "WEND", "GOTO"}), r);
  EXPECT_EQ(r.message, "NEXT ohne FOR");
  EXPECT_EQ(r.errorLine, 2);
}

TEST(Errors, ThirtyThreeLabelsOfOnGosubAreRefused) {
  std::string list = "1";
  for (int i = 2; i <= 32; ++i) list += ", 1";
  Compiled r;
  CompileBody(Lines({"ON A% GOSUB " + list, "1 RETURN"}), r);
  EXPECT_TRUE(r.ok) << r.message;
  CompileBody(Lines({"ON A% GOSUB " + list + ", 1", "1 RETURN"}), r);
  EXPECT_FALSE(r.ok);
  // The literal is split after \x94 because a hex escape takes every hex digit that follows, and
  // the "c" of "chstens" is one.
  EXPECT_EQ(r.message, "h\x94" "chstens 32 Labels erlaubt");
}

// Code that would run past $FFFF is refused, not wrapped round onto $0000. LET A% = 1
// is six bytes (LDX #1, STX $1404), so two of them fill $FFF4-$FFFF exactly.
TEST(Errors, CodePastFFFFIsRefused) {
  Compiled r;
  CompileBody(Lines({"A% = 1", "A% = 1"}), r, 0xFFF4);
  EXPECT_TRUE(r.ok) << r.message;
  EXPECT_EQ(r.bytes, "CE 00 01 FF 14 04 CE 00 01 FF 14 04");

  CompileBody(Lines({"A% = 1", "A% = 1", "A% = 1", "B% = 2"}), r, 0xFFF4);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.message, "Programm zu gro\xE1");
  EXPECT_EQ(r.errorLine, 3);  // the line that ran over

  CompileBody(Lines({"A% = 1", "A% = 1", "A% = 1"}), r, 0xFFF4);
  EXPECT_FALSE(r.ok) << "the last statement runs over";
  EXPECT_EQ(r.message, "Programm zu gro\xE1");

  // The assignment fills $FFF4-$FFF9 and leaves six bytes, so here it is the data placed with the
  // code that must trip the limit.
  CompileBody(Lines({"A% = 1", "DATA 1, 2"}), r, 0xFFF4);
  EXPECT_FALSE(r.ok) << "the DATA area runs over";
}

// Deep nesting gives a message of the compiler's own instead of running out of stack.
TEST(Errors, TenThousandLevelsOfNestingAreRefused) {
  // Far above NestingMax, so every kind of nesting below has to hit the limit, whatever it costs
  // per level.
  const int n = 10000;
  const std::string nested[] = {
      "A% = " + std::string(n, '(') + "1" + std::string(n, ')'),
      "A = " + std::string(n, '(') + "1" + std::string(n, ')'),
      "A$ = " + std::string(n, '(') + "\"X\"" + std::string(n, ')'),
      "IF " + std::string(n, '(') + "X" + std::string(n, ')') + " THEN END",
      [] {
        std::string t = "A% = ";
        for (int i = 0; i < n; ++i) t += "NOT ";
        return t + "1";
      }(),
      [] {
        // None of these loops is closed. The limit must therefore be met on the way down, before
        // the end of the text could give "NEXT erwartet".
        std::string t;
        for (int i = 0; i < n; ++i) t += "FOR I% = 1 TO 2\r\n";
        return t;
      }(),
      [] {
        // Same idea for WHILE, but with all blocks on a single line, separated by colons.
        std::string t;
        for (int i = 0; i < n; ++i) t += "WHILE X : ";
        return t;
      }(),
  };
  for (const std::string& text : nested) {
    Compiled r;
    CompileBody(text, r);
    // Only the first 40 characters are printed, as the sources run to tens of thousands.
    EXPECT_FALSE(r.ok) << text.substr(0, 40);
    EXPECT_EQ(r.message, "zu tief geschachtelt") << text.substr(0, 40);
  }
  // A hundred levels are fine.
  Compiled r;
  // Guards the other side: a limit set too low would refuse ordinary programs.
  CompileBody("A% = " + std::string(100, '(') + "1" + std::string(100, ')'), r);
  EXPECT_TRUE(r.ok) << r.message;
}

// Expressions and blocks share NestingMax levels: `deepest` levels of the construct
// compile, one more gives the message. A block's condition or bounds take a level of
// their own, a WHILE's condition two.
TEST(Errors, TheDeepestNestingCompilesAndOneMoreIsRefused) {
  const auto repeated = [](const std::string& piece, int n) {
    std::string t;
    for (int i = 0; i < n; ++i) t += piece;
    return t;
  };
  // `source` builds a complete program with n levels, every bracket and block closed, so depth is
  // the only thing that can make it fail. `deepest` is NestingMax less what the innermost
  // expression needs: NestingMax - 2 WHILE blocks plus two levels for the condition come to
  // exactly NestingMax.
  const struct {
    const char* what;
    std::function<std::string(int)> source;
    int deepest;
  } cases[] = {
      {"parentheses", [&](int n) { return "A% = " + repeated("(", n) + "1" + repeated(")", n); },
       NestingMax - 1},
      {"WHILE", [&](int n) { return repeated("WHILE X\r\n", n) + repeated("WEND\r\n", n); },
       NestingMax - 2},
      {"FOR", [&](int n) { return repeated("FOR I% = 1 TO 2\r\n", n) + repeated("NEXT I%\r\n", n); },
       NestingMax - 1},
  };
  for (const auto& c : cases) {
    Compiled deepest;
    CompileBody(c.source(c.deepest), deepest);
    EXPECT_TRUE(deepest.ok) << c.what << ": " << deepest.message;
    Compiled deeper;
    // One level more than the program just accepted. Testing both sides of the border catches a
    // limit that is off by one in either direction.
    CompileBody(c.source(c.deepest + 1), deeper);
    EXPECT_FALSE(deeper.ok) << c.what;
    EXPECT_EQ(deeper.message, "zu tief geschachtelt") << c.what;
  }
}

}  // namespace
}  // namespace tuko::test
