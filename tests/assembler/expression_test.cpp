// Expressions are read straight from the reader's buffer when all of one lies in it,
// and character by character otherwise. Each source here is assembled both ways: alone,
// so its last operand ends near the end of the buffer, and with a long comment line
// after it, so every operand has the buffer ahead of it. Both must give the same bytes,
// or the same message at the same line.
#include <gtest/gtest.h>

#include "asm_helper.h"

namespace tuko::test {
namespace {

struct ExpressionRow {
  std::string line;
  std::string bytes;    // the image, or
  std::string message;  // the message of line 6 (line 5 when the fixup fails)
};

// Around every row: two labels known before it, one defined after it.
const std::string Before = Lines({"KNOWN EQU $1234", "low EQU 7"});
const std::string After = Lines({"LATER EQU 3"});

const ExpressionRow ExpressionRows[] = {
    {"LDX #65535", "CE FF FF", ""},
    {"LDX #KNOWN/2+1", "CE 09 1B", ""},
    {"LDX #KNOWN / 2 + 1", "CE 12 34", ""},  // a blank ends the operand
    {"LDX #KNOWN+ 2* 3", "CE 12 3A", ""},
    {"LDX #KNOWN-$2000/3", "CE 07 8A", ""},
    {"LDX #$8000/3", "CE D5 56", ""},
    {"LDX #-1", "", "Operand nicht erlaubt"},
    {"LDX #known*0+'z'", "CE 00 7A", ""},
    {"LDAA #'A'+1", "86 42", ""},
    {"LDAA #'''", "86 27", ""},
    {"LDX #*-1", "CE FF FF", ""},
    {"BRA *+4", "20 02", ""},
    {"BRA *", "20 FE", ""},
    {"LDAA low,x", "A6 07", ""},
    {"LDAA LOW ,X", "96 07", ""},
    {"LDAA LATER,Y", "18 A6 03", ""},
    {"LDX LATER", "FE 00 03", ""},
    {"LDX #$ab", "CE 00 AB", ""},
    {"LDX #$", "CE 00 00", ""},
    {"LDX #@KNOWN", "", "@KNOWN nicht deklariert"},
    {"DB 1,2,3,KNOWN/256", "01 02 03 12", ""},
    {"DW KNOWN,LATER,*+2", "12 34 00 03 00 02", ""},
    {"BSET low,X #$80", "1C 07 80", ""},
    {"BRSET low,X #$08 *", "1E 07 08 FC", ""},
    {"LDX #KNOWNXXXXXYY", "", "KNOWNXXXX nicht deklariert"},
    {"LDX #A23456789012345678901", "", "A23456789 nicht deklariert"},
    {"LDX #70000", "", "Zahl zu gross"},
    {"LDX #99999999999999999", "", "Zahl zu gross"},
    {"LDX #$10000", "", "Zahl zu gross"},
    {"LDX #$FFFF+1", "CE 00 00", ""},
    {"LDAA #%102", "", "Rechenausdruck oder Operand fehlerhaft"},
    {"LDAA #$12G4", "", "Rechenausdruck oder Operand fehlerhaft"},
    {"LDX #12a", "", "Rechenausdruck oder Operand fehlerhaft"},
    {"LDAA #'", "", "Operand fehlt"},
    {"LDX #KNOWN/0", "", "Division durch 0 verboten"},
    {"LDX #1+", "", "Operand nicht erlaubt"},
    {"LDX #1++2", "", "Operand nicht erlaubt"},
    {"LDX ABA", "", "ABA nicht deklariert"},
    {"LDX #LATER+1", "", "kein Rechenausdruck mit unbekanntem Label erlaubt"},
    {"LDX #1-LATER", "", "kein Rechenausdruck mit unbekanntem Label erlaubt"},
    {"LDX #LATER+KNOWN", "", "kein Rechenausdruck mit unbekanntem Label erlaubt"},  // stays unknown
    {"LDX <KNOWN", "FE 12 34", ""},
};

Assembled AssembleRow(const ExpressionRow& row, const std::string& tail) {
  return Assemble(Before + Lines({"  " + row.line}) + After + tail);
}

TEST(Expressions, FromTheBufferAsCharacterByCharacter) {
  const std::string padding = Lines({"; " + std::string(300, '-')});
  for (const ExpressionRow& row : ExpressionRows) {
    for (const std::string& tail : {std::string(), padding}) {
      Assembled a = AssembleRow(row, tail);
      const std::string shown = row.line + (tail.empty() ? "" : " (padded)");
      if (row.message.empty()) {
        EXPECT_TRUE(a.ok) << shown << ": " << a.lines.Get(6) << a.lines.Get(5);
        EXPECT_EQ(a.bytes, row.bytes) << shown;
      } else {
        EXPECT_FALSE(a.ok) << shown;
        const std::string message = a.lines.Get(6).empty() ? a.lines.Get(5) : a.lines.Get(6);
        EXPECT_EQ(message, row.message) << shown;
        if (!a.lines.Get(6).empty()) {
          EXPECT_EQ(a.lines.Get(1), "Fehler in Zeile : 3") << shown;
        }
      }
    }
  }
}

// Names that are each other's beginnings, of every length, with more of the line right
// behind them: each finds its own label, one cut to nine characters the nine.
TEST(Expressions, NamesOfEveryLengthFindTheirOwnLabel) {
  const std::string letters = "QRSTUVWXYZAB";
  std::string definitions;
  for (size_t n = 1; n <= 9; ++n)
    definitions += letters.substr(0, n) + " EQU " + std::to_string(n) + "\r\n";
  const std::string padding = Lines({"; " + std::string(300, '-')});
  for (size_t n = 1; n <= letters.size(); ++n) {
    const std::string name = letters.substr(0, n);
    char expected[16];
    snprintf(expected, sizeof expected, "CE 00 %02X", unsigned(std::min<size_t>(n, 9) + 1));
    for (const std::string& tail : {std::string(), padding}) {
      Assembled a = Assemble(definitions + Lines({"  LDX #" + name + "+1"}) + tail);
      EXPECT_TRUE(a.ok) << name << ": " << a.lines.Get(6) << a.lines.Get(5);
      EXPECT_EQ(a.bytes, expected) << name << (tail.empty() ? "" : " (padded)");
    }
  }
}

// Operands of random characters, each assembled both ways: the same result, whatever
// it is, down to the message and its line.
TEST(Expressions, RandomOperandsGiveTheSameResultBothWays) {
  const std::string padding = Lines({"; " + std::string(300, '-')});
  const char alphabet[] = "$%'*/+- 0129AFGZafz_@,;<XY:KNOWNlowLATER\t";
  uint32_t seed = 4711;
  auto next = [&seed] {
    seed = seed * 1103515245 + 12345;
    return seed >> 16;
  };
  for (int round = 0; round < 1500; ++round) {
    std::string operand;
    for (size_t n = 1 + next() % 14; n > 0; --n)
      operand += alphabet[next() % (sizeof alphabet - 1)];
    const char* statement = round % 3 == 0 ? "  DB " : round % 3 == 1 ? "  LDX #" : "  LDAA ";
    const std::string line = statement + operand;
    const std::string source = Before + Lines({line}) + After;
    Assembled plain = Assemble(source), padded = Assemble(source + padding);
    ASSERT_EQ(plain.ok, padded.ok) << line;
    EXPECT_EQ(plain.bytes, padded.bytes) << line;
    for (int i = 1; i <= 6; ++i)
      EXPECT_EQ(plain.lines.Get(i), padded.lines.Get(i)) << line << " " << i;
  }
}

}  // namespace
}  // namespace tuko::test
