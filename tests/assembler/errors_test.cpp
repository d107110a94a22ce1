// Bad input: each source ends with its message at the line that holds the fault.
#include <gtest/gtest.h>

#include "asm_helper.h"

namespace tuko::test {
namespace {

struct ErrorRow {
  std::string source;
  int line;
  std::string message;
};

const std::string Tab = "\t";

const ErrorRow ErrorRows[] = {
    {Lines({"NOP", "FOO BAR"}), 2, "unbekannte Anweisung"},
    {Lines({"L1 NOP", "L1 NOP"}), 2, "Label L1 bereits deklariert"},
    {Lines({"STAA #1"}), 1, "Kein Imm-Modus erlaubt"},
    {Lines({"JSR #1"}), 1, "Kein Imm-Modus erlaubt"},
    {Lines({"CLR #1"}), 1, "Kein Imm-Modus erlaubt"},
    {Lines({"STY #1"}), 1, "kein Imm-Modus erlaubt"},
    {Lines({"LDAA 5,Z"}), 1, "Indizierung falsch"},
    {Lines({"LDAA 256,X"}), 1, "Adresse zu gross"},
    {Lines({"BSET $100,$01"}), 1, "Adresse zu gross"},
    {Lines({"BSET $10,$100"}), 1, "Maske zu gross"},
    {Lines({"BKPT 3"}), 1, "# erwartet"},
    {Lines({"NOP", "LDAA"}), 2, "Operand fehlt"},
    {Lines({"LDAA #"}), 1, "Operand fehlt"},
    {Lines({"LDAA )"}), 1, "Operand nicht erlaubt"},
    {Lines({"LDAA #4/0"}), 1, "Division durch 0 verboten"},
    {Lines({"LDAA LATER+1", "LATER NOP"}), 1, "kein Rechenausdruck mit unbekanntem Label erlaubt"},
    {Lines({"K EQU 1", "LDAA LATER+K", "LATER NOP"}), 2, "kein Rechenausdruck mit unbekanntem Label erlaubt"},
    {Lines({"K EQU 1", "LDAA K+LATER", "LATER NOP"}), 2, "kein Rechenausdruck mit unbekanntem Label erlaubt"},
    {Lines({"FCC ABC"}), 1, "Hochkomma erwartet"},
    {Lines({"FCC 'ABC"}), 1, "Hochkomma fehlt"},
    {Lines({"X EQU LATER", "LATER NOP"}), 1, "keine FORWARD-Referenz erlaubt"},
    {Lines({"ORG LATER", "LATER NOP"}), 1, "keine FORWARD-Referenz erlaubt"},
    {Lines({"RMB 2"}), 1, "Label erwartet"},
    {Lines({"EQU 2"}), 1, "Labelname fehlt"},
    {Lines({"DS LATER", "LATER NOP"}), 1, "unbekanntes Label"},
    {Lines({"IF 1", "IF 1"}), 2, "keine IF-Schachtelung erlaubt"},
    {Lines({"NOP", "ELSE"}), 2, "ELSE ohne IF"},
    {Lines({"ENDIF"}), 1, "ENDIF ohne IF"},
    {Lines({"INCL"}), 1, "INCL-Name fehlt"},
    {Lines({"NOP", "INCL NOSUCH.KTF"}), 2, "Includefile nicht gefunden"},
    {Lines({"BSR *+130"}), 1, "Branch zu lang"},
    // Faults that would otherwise give a wrong code file without a word.
    {Lines({"NOP", "IF 0", "NOP"}), 4, "IF ohne ENDIF (IF in Zeile 2)"},
    {Lines({"NOP", Tab + "NOP"}), 2, "Tabulator nicht erlaubt, Leerzeichen verwenden"},
    {Lines({"LDAA" + Tab + "#1"}), 1, "Tabulator nicht erlaubt, Leerzeichen verwenden"},
    // Other control characters in a word, short and read in blocks.
    {Lines({"NOP", "NOP\x07"}), 2, "Steuerzeichen $07 nicht erlaubt"},
    {Lines({"A\x01" "B NOP"}), 1, "Steuerzeichen $01 nicht erlaubt"},
    {Lines({"NOP", "LONGLABEL\x1B NOP ; a comment long enough for a block"}), 2,
     "Steuerzeichen $1B nicht erlaubt"},
    // Variables end at $FFFF; the next one would wrap to $0000.
    {Lines({"VARD $FFFE", "A RMB 2", "B RMB 4"}), 3, "Variablen laufen \x81" "ber $FFFF hinaus"},
    {Lines({"VARD $FFFE", "A RMB 2", "B RMB 0"}), 3, "Variablen laufen \x81" "ber $FFFF hinaus"},
    {Lines({"VARD $FFF0", "A RMB 17"}), 2, "Variablen laufen \x81" "ber $FFFF hinaus"},
    // Words that end at their line's end, with the text after them long enough to be
    // read in blocks: the error is still at the word's line.
    {Lines({"NOP", Tab + "NOP", "NOP ; a comment long enough for a block"}), 2,
     "Tabulator nicht erlaubt, Leerzeichen verwenden"},
    {Lines({"NOP", "NO" + Tab + "P", "NOP ; a comment long enough for a block"}), 2,
     "Tabulator nicht erlaubt, Leerzeichen verwenden"},
    {Lines({"NOP", "LDAA", "NOP ; a comment long enough for a block"}), 2, "Operand fehlt"},
    {Lines({"LDAA #'", "NOP"}), 1, "Operand fehlt"},
    {Lines({"LDX #65536"}), 1, "Zahl zu gross"},
    {Lines({"LDX #$10000"}), 1, "Zahl zu gross"},
    {Lines({"LDX #%11111111111111111"}), 1, "Zahl zu gross"},
    {Lines({"LDAA #%102"}), 1, "Rechenausdruck oder Operand fehlerhaft"},
    {Lines({"LDAA #$12G4"}), 1, "Rechenausdruck oder Operand fehlerhaft"},
    {Lines({"LDAA #12AB"}), 1, "Rechenausdruck oder Operand fehlerhaft"},
    {Lines({"ORG $10", "NOP", "ORG $10"}), 3, "ORG r\x81" "ckw\x84rts nicht erlaubt"},
    {Lines({"ORG $FFFF", "NOP", "NOP"}), 3, "Code l\x84uft \x81" "ber $FFFF hinaus"},
    {Lines({"ORG $FFFE", "LDX #1"}), 2, "Code l\x84uft \x81" "ber $FFFF hinaus"},
    {Lines({"ORG $FFF0", "DS 17"}), 2, "Code l\x84uft \x81" "ber $FFFF hinaus"},
    {Lines({"ABA EQU 5"}), 1, "Befehlsname ABA als Label nicht erlaubt"},
    {Lines({"NOP LDAA #1"}), 1, "Befehlsname NOP als Label nicht erlaubt"},
    {Lines({"aba equ 5"}), 1, "Befehlsname ABA als Label nicht erlaubt"},
    {Lines({"  NOP"}) + "ABA EQU 5", 2, "Befehlsname ABA als Label nicht erlaubt"},  // no line end
    {Lines({"STR '" + std::string(80, 'A') + "'"}), 1, "String zu lang (h\x94" "chstens 79 Zeichen)"},
    {Lines({"NOP", std::string("NOP") + '\0' + "NOP"}), 2, "Zeichen mit Code 0 im Text nicht erlaubt"},
    {Lines({"NOP", "LDAA #" + std::string(10000, '9')}), 2, "Zahl zu gross"},
    {Lines({std::string(10000, 'Q') + " " + std::string(10000, 'Q')}), 1, "unbekannte Anweisung"},
};

TEST(Errors, EachEndsWithItsMessageAtItsLine) {
  for (const ErrorRow& row : ErrorRows) {
    Assembled a = Assemble(row.source);
    std::string shown = row.source.substr(0, 40);
    EXPECT_FALSE(a.ok) << shown;
    EXPECT_EQ(a.lines.Get(6), row.message) << shown;
    EXPECT_EQ(a.lines.Get(1), "Fehler in Zeile : " + std::to_string(row.line)) << shown;
  }
}

// The last variable may end at $FFFF; a control character in a comment is no fault.
TEST(Errors, VariablesUpToFFFFAndControlCharactersInComments) {
  Assembled a = Assemble(Lines({"VARD $FFFE", "A RMB 2", "LDX A ; \x07 bell"}));
  ASSERT_TRUE(a.ok) << a.lines.Get(6);
  EXPECT_EQ(a.bytes, "FE FF FE");
}

// Forward references that fail when they are resolved report through line 5.
const std::pair<const char*, const char*> FixupRows[] = {
    {"LDAA NEVER", "NEVER nicht deklariert"},
    {"LDAA EQU", "EQU nicht deklariert"},  // a name spelled like a statement
    {"LOOP: NOP\r\nBRA LOOP", "LOOP nicht deklariert"},  // the colon is part of the name
    {"LDAA #LATER\r\nLATER EQU 256", "Adresse von LATER nicht DIR"},
    {"LDAA LATER,X\r\nLATER EQU 256", "Adresse von LATER nicht IND,X bzw IND,Y"},
    {"BRA LATER\r\nDS 127\r\nLATER NOP", "Branch auf LATER zu lang"},
};

TEST(Errors, UnresolvableForwardReferences) {
  for (auto& [source, message] : FixupRows) {
    Assembled a = Assemble(std::string(source) + "\r\n");
    EXPECT_FALSE(a.ok) << source;
    EXPECT_EQ(a.lines.Get(5), message) << source;
  }
}

// A name spelled like a statement cannot be defined in a file, but a reference to one
// is an unknown label like any other: it waits for its fixup and fails at the end at
// its own line. A block of a Pascal or Basic program may name a label of its program so
// (TEST, NEG), which the compiler defines.
TEST(Errors, ReferenceSpelledLikeAStatement) {
  const std::string source = Lines({"  JMP TEST", "  BRA NEG", "  ENDASS"});
  for (AsmMode mode : {AsmModeFile, AsmModePascal, AsmModeBasic}) {
    Assembled a = Assemble(source, nullptr, mode);
    EXPECT_FALSE(a.ok) << int(mode);
    EXPECT_EQ(a.lines.Get(6), "") << int(mode);
    EXPECT_EQ(a.lines.Get(5), "TEST nicht deklariert") << int(mode);
  }
  EXPECT_EQ(Assemble(Lines({"X EQU NOP"})).lines.Get(6), "keine FORWARD-Referenz erlaubt");
  Assembled skipped = Assemble(Lines({"  IF NOP", "  INX", "  ENDIF", "  DEX"}));
  EXPECT_TRUE(skipped.ok) << skipped.lines.Get(6);
  EXPECT_EQ(skipped.bytes, "09");
}

TEST(Errors, BinaryGarbageNeverCrashes) {
  // Every byte value but the text end, in a fixed pseudo-random order.
  uint32_t seed = 12345;
  for (int round = 0; round < 20; ++round) {
    std::string text;
    for (int i = 0; i < 3000; ++i) {
      seed = seed * 1103515245 + 12345;
      char c = char(seed >> 16);
      text += c == 26 ? 'Z' : c;
    }
    Assembled a = Assemble(text);
    EXPECT_FALSE(a.ok);
    EXPECT_FALSE(a.lines.Get(6).empty());
  }
}

}  // namespace
}  // namespace tuko::test
