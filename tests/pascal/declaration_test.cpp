// Declarations: offsets and sizes as the code shows them, and the errors of the four
// sections and of type denoters.
#include <gtest/gtest.h>

#include <string>

#include "pascal_helper.h"

namespace tuko::test {
namespace {

// Compiles short Pascal fragments and judges the declarations by what comes out: for valid ones
// the code bytes or the type of the expression after BEGIN, for invalid ones the message and the
// line. An offset or size is read from the code that uses the name, so these tests depend on the
// expression templates as well as on the declaration parser. DeclarationError has a single test
// body, fed by one table for the sections and one for type denoters.
struct Case {
  const char* what;
  const char* source;
  const char* bytes;
};

// The text after BEGIN is an expression, and its code ends with a push of the value: 3C for a
// word, 36 for a byte. The last opcode therefore also tells whether the compiler took the name as
// a word or a byte.
TEST(Declarations, OffsetsAndSizes) {
  // In VAR A, B, C: INTEGER, C gets offset 0, B 2 and A 4, so A's code adds $0004 to the frame
  // address held at $0FFE, while C's needs no addition. D in the next group starts at 6. SIZEOF
  // appears as a constant word: ten integers give CE 00 14 3C, and $14 is 20. Both bounds count,
  // so [10..20] has 11 elements, $0B. The record adds up to 2 + 2 + 4 + 80 = 88, $58.
  const Case cases[] = {
      {"the last name of a group has the lowest offset", "VAR A, B, C: INTEGER; BEGIN C",
       "FE 0F FE EE 00 3C"},
      {"the first name of a group the highest", "VAR A, B, C: INTEGER; BEGIN A",
       "FC 0F FE C3 00 04 8F EE 00 3C"},
      {"a second group follows the first", "VAR A, B, C: INTEGER; D: BYTE; BEGIN D",
       "FC 0F FE C3 00 06 8F A6 00 36"},
      {"ARRAY [1..10] OF INTEGER takes 20 bytes",
       "VAR A: ARRAY [1..10] OF INTEGER; BEGIN SIZEOF(A)", "CE 00 14 3C"},
      {"a constant as the high bound", "CONST N = 10; VAR A: ARRAY [1..N] OF BYTE; BEGIN SIZEOF(A)",
       "CE 00 0A 3C"},
      {"a constant as the low bound", "CONST N = 10; VAR A: ARRAY [N..20] OF BYTE; BEGIN SIZEOF(A)",
       "CE 00 0B 3C"},
      {"a negative low bound with a byte high bound", "VAR A: ARRAY [-5..5] OF BYTE; BEGIN SIZEOF(A)",
       "CE 00 0B 3C"},
      {"characters as bounds", "VAR A: ARRAY ['A'..'Z'] OF BYTE; BEGIN SIZEOF(A)", "CE 00 1A 3C"},
      {"an enumeration type as the index",
       "TYPE C = (ROT, GRUEN, BLAU); VAR A: ARRAY [C] OF INTEGER; BEGIN SIZEOF(A)", "CE 00 06 3C"},
      {"CHAR as the index", "VAR A: ARRAY [CHAR] OF BYTE; BEGIN SIZEOF(A)", "CE 01 00 3C"},
      {"a subrange type as the index",
       "TYPE T = 3..7; VAR A: ARRAY [T] OF BYTE; BEGIN SIZEOF(A)", "CE 00 05 3C"},
      {"enumeration constants as bounds",
       "TYPE C = (ROT, GRUEN, BLAU); VAR A: ARRAY [GRUEN..BLAU] OF BYTE; BEGIN SIZEOF(A)",
       "CE 00 02 3C"},
      {"SET OF 0..255", "VAR S: SET OF 0..255; BEGIN SIZEOF(S)", "CE 00 20 3C"},
      {"SET OF CHAR", "VAR S: SET OF CHAR; BEGIN SIZEOF(S)", "CE 00 20 3C"},
      {"a record is the sum of its fields",
       "TYPE R = RECORD A, B: INTEGER; C: REAL; D: STRING END; BEGIN SIZEOF(R)", "CE 00 58 3C"},
      {"an enumeration takes one byte", "TYPE C = (ROT, GRUEN); BEGIN SIZEOF(C)", "CE 00 01 3C"},
      {"a subrange takes its base type's size", "TYPE T = 1..1000; BEGIN SIZEOF(T)", "CE 00 02 3C"},
      {"enumeration constants count from 0", "TYPE C = (ROT, GRUEN); BEGIN GRUEN", "86 01 36"},
      {"a global may bear a standard routine's name", "VAR WRITELN: INTEGER; BEGIN WRITELN",
       "FE 0F FE EE 00 3C"},
      {"identifiers are cut at 19 characters",
       "VAR ABCDEFGHIJKLMNOPQRSTUV: INTEGER; BEGIN ABCDEFGHIJKLMNOPQRSXYZ", "FE 0F FE EE 00 3C"},
      {"a pointer type may name a type declared after it",
       "TYPE P = ^R; R = RECORD A: INTEGER; N: P END; BEGIN SIZEOF(R)", "CE 00 04 3C"},
      {"a record may point at its own type",
       "TYPE R = RECORD A: BYTE; N: ^R END; VAR X: R; BEGIN X.N^.A",
       "FE 0F FE 8F C3 00 01 8F EE 00 A6 00 36"},
      {"a string constant is cut to 79 characters",
       "CONST T = '0123456789012345678901234567890123456789012345678901234567890123456789"
       "0123456789'; BEGIN LENGTH(T) = 79",
       nullptr},
      {"a LABEL section", "LABEL 1, 2; BEGIN 1", "86 01 36"},
  };
  // A fragment that does not compile ends the whole test, so the cases after it are not tried; a
  // byte mismatch is recorded and the loop goes on.
  for (const Case& c : cases) {
    const Compiled r = CompileFragment(c.source);
    ASSERT_TRUE(r.ok) << c.what << ": " << r.message;
    // A null expectation asks only that the fragment compiles.
    if (c.bytes) {
      EXPECT_EQ(r.bytes, c.bytes) << c.what;
    }
  }
}

// The 90 characters exceed the limit by 11, and the stored text is measured twice, by its length
// byte and by the total size of the code.
TEST(Declarations, AStringConstantKeeps79Characters) {
  const std::string text(90, 'X');
  const Compiled r = CompileFragment("CONST T = '" + text + "'; BEGIN T");
  // This must stop the test on failure, because substr below throws when the byte text is shorter
  // than its start position.
  ASSERT_TRUE(r.ok) << r.message;
  // The length byte after LDX, PSHX, JSR and JMP.
  EXPECT_EQ(r.bytes.substr(10 * 3, 2), "4F");
  // A byte takes two digits and a blank, except that the last has no blank. Ten bytes of code, the
  // length byte and 79 characters make 90 bytes, hence 90 * 3 - 1 = 269 characters of text.
  EXPECT_EQ(r.bytes.size(), (11 + 79) * 3 - 1);
}

struct ErrorCase {
  const char* source;
  const char* message;
};

// The tables are instantiated under different prefixes, Sections and Types, which keeps their test
// names apart.
class DeclarationError : public ::testing::TestWithParam<ErrorCase> {};

// The first line declares OK as an INTEGER variable. The cases rely on it as a name already taken,
// as in CONST OK = 1, or as a name of the wrong kind, as in VAR V: OK.
TEST_P(DeclarationError, ReportsTheFirstErrorAtItsLine) {
  const ErrorCase& c = GetParam();
  const Compiled r = CompileFragment(std::string("VAR OK: INTEGER;\r\n") + c.source +
                                     "\r\nBEGIN 1");
  EXPECT_FALSE(r.ok) << c.source;
  EXPECT_EQ(r.message, c.message) << c.source;
  EXPECT_EQ(r.line, 2) << c.source;
}

// The message depends on where the clash is: a name already declared gives "Identifier doppelt", a
// repeat within one enumeration list "Bezeichner doppelt", and a repeated record field
// "Feld-Identifier doppelt". The two long names differ only from their 20th character on, so after
// the cut to 19 they are the same name.
INSTANTIATE_TEST_SUITE_P(
    Sections, DeclarationError,
    ::testing::Values(
        ErrorCase{"VAR OK: BYTE;", "Identifier doppelt"},
        ErrorCase{"VAR ABCDEFGHIJKLMNOPQRSTU, ABCDEFGHIJKLMNOPQRSXX: BYTE;", "Identifier doppelt"},
        ErrorCase{"TYPE C = (ROT, GRUEN); VAR ROT: INTEGER;", "Identifier doppelt"},
        ErrorCase{"CONST OK = 1;", "Identifier doppelt"},
        ErrorCase{"TYPE E = (X, Y, X);", "Bezeichner doppelt"},
        ErrorCase{"TYPE E = (X, X);", "Bezeichner doppelt"},
        ErrorCase{"TYPE R = RECORD A: INTEGER; A: BYTE END;", "Feld-Identifier doppelt"},
        ErrorCase{"CONST C = #X;", "Zahl erwartet"},
        ErrorCase{"CONST C = ;", "als Konstante nicht erlaubt"},
        ErrorCase{"CONST C = 1.5;", "als Konstante nicht erlaubt"},
        ErrorCase{"CONST C = OK;", "als Konstante nicht erlaubt"},
        ErrorCase{"VAR 1: INTEGER;", "'Var-Bezeichner' erwartet"},
        ErrorCase{"TYPE = INTEGER;", "'Typ-Bezeichner' erwartet"},
        ErrorCase{"CONST = 1;", "'Bezeichner' erwartet"},
        ErrorCase{"CONST A 1;", "'=' erwartet"},
        ErrorCase{"TYPE T INTEGER;", "'=' erwartet"},
        ErrorCase{"LABEL X;", "'Label-Zahl' erwartet"},
        ErrorCase{"LABEL 1 2;", "';' erwartet"}));

TEST(Declarations, AMissingPointerBaseTypeIsReportedAtTheSectionsEnd) {
  const Compiled r = CompileFragment("TYPE P = ^Q;\r\n  R = INTEGER;\r\nVAR X: P;\r\nBEGIN 1");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.message, "Forward-Typdeklaration fehlt");
  EXPECT_EQ(r.line, 3);
}

// The size cases exceed different limits: 20001 integers need 40002 bytes, and -20000..20000 spans
// 40001 index values. In the RECORD case one array of 20000 bytes passes by itself, but three
// fields of it make 60000. A record cannot contain itself as a field, though a pointer to itself
// is accepted in OffsetsAndSizes. Messages are compared byte for byte, so the \xE1 has to remain a
// single byte.
INSTANTIATE_TEST_SUITE_P(
    Types, DeclarationError,
    ::testing::Values(
        ErrorCase{"VAR A: ARRAY [0..20000] OF INTEGER;", "ARRAY zu gross"},
        ErrorCase{"VAR A: ARRAY [-20000..20000] OF BYTE;", "Indexbereich zu gro\xE1"},
        ErrorCase{"VAR A: ARRAY [INTEGER] OF BYTE;", "Typ nicht erlaubt"},
        ErrorCase{"VAR A: ARRAY [5..1] OF BYTE;", "Werte absteigend"},
        ErrorCase{"VAR A: ARRAY 1..2] OF BYTE;", "'[' erwartet"},
        ErrorCase{"VAR A: ARRAY [1..2 OF BYTE;", "']' erwartet"},
        ErrorCase{"VAR A: ARRAY [1..2] BYTE;", "'OF' erwartet"},
        ErrorCase{"VAR A: ARRAY [1..'Z'] OF BYTE;", "Typenkonflikt"},
        ErrorCase{"VAR S: SET OF INTEGER;", "einfacher Typ erwartet"},
        ErrorCase{"VAR S: SET OF REAL;", "einfacher Typ erwartet"},
        ErrorCase{"VAR S: SET INTEGER;", "'OF' erwartet"},
        ErrorCase{"TYPE T = 1 2;", "'..' erwartet"},
        ErrorCase{"TYPE T = 1..X;", "Bezeichner unbekannt"},
        ErrorCase{"VAR V: X;", "Bezeichner unbekannt"},
        ErrorCase{"TYPE T = 'A'..-'Z';", "falscher Wert"},
        ErrorCase{"TYPE T = 1..NIL;", "dieser Typ ist hier nicht erlaubt"},
        ErrorCase{"TYPE T = 1..INTEGER;", "Typ nicht erlaubt"},
        ErrorCase{"TYPE T = 1..OK;", "Aufzaehltyp erwartet"},
        ErrorCase{"VAR V: OK;", "Dieser Typ nicht erlaubt"},
        ErrorCase{"VAR V: WRITELN;", "Dieser Typ nicht erlaubt"},
        ErrorCase{"TYPE R = RECORD N: R END;", "Dieser Typ nicht erlaubt"},
        ErrorCase{"VAR V: ;", "Typ erwartet"},
        ErrorCase{"TYPE R = RECORD A, B, C: ARRAY [1..20000] OF BYTE END;", "RECORD zu gross"}));

TEST(Declarations, ConstantsInsideAnonymousEnumerationsAreNotVisible) {
  // Contrast this with TYPE C = (ROT, GRUEN) above, where GRUEN can be used after BEGIN.
  const Compiled r = CompileFragment("VAR W: (BLAU, GELB); BEGIN BLAU");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.message, "Bezeichner unbekannt");
  // The same declaration compiles when W itself is used, which shows that the error above comes
  // from the name BLAU and not from the type.
  const Compiled w = CompileFragment("VAR W: (BLAU, GELB); BEGIN W");
  EXPECT_TRUE(w.ok) << w.message;
  EXPECT_EQ(w.type, "ENUMERATION");
}

// The type follows from the value: 255 is the last that fits a BYTE, 256 and negative numbers
// become INTEGER. One quoted character is a CHAR, two are a STRING.
TEST(Declarations, ConstantTypeCodes) {
  const struct {
    const char* constant;
    const char* type;
  } cases[] = {{"255", "BYTE"}, {"256", "INTEGER"}, {"-1", "INTEGER"}, {"'A'", "CHAR"},
               {"#65", "CHAR"}, {"''", "STRING"},    {"'AB'", "STRING"}};
  for (const auto& c : cases) {
    const Compiled r = CompileFragment(std::string("CONST K = ") + c.constant + "; BEGIN K");
    ASSERT_TRUE(r.ok) << c.constant << ": " << r.message;
    EXPECT_EQ(r.type, c.type) << c.constant;
  }
}

}  // namespace
}  // namespace tuko::test
