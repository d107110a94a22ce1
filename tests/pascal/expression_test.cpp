// Expressions compiled to bytes worked out by hand from the code templates, and the
// errors of ill-typed expressions.
#include <gtest/gtest.h>

#include <string>

#include "pascal_helper.h"

namespace tuko::test {
namespace {

// The globals of every case: I at offset 0, B 2, CH 3, R 4, S 8, F 88, P 89.
const std::string Globals =
    "VAR I: INTEGER; B: BYTE; CH: CHAR; R: REAL; S: STRING; F: BOOLEAN; P: ^INTEGER;\r\n"
    "BEGIN ";

// Loads of the globals. A word value stays in X with its PSHX pending.
const std::string LoadI = "FE 0F FE EE 00";
const std::string LoadB = "FC 0F FE C3 00 02 8F A6 00 36";
const std::string LoadCH = "FC 0F FE C3 00 03 8F A6 00 36";
// A value wider than a word is copied to the stack by a run-time call: the address is pushed, B
// takes the size 4, and JSR $803C is slot 20, as slots lie 3 bytes apart from $8000 (20 * 3 =
// $3C).
const std::string LoadR = "FC 0F FE C3 00 04 8F 3C C6 04 BD 80 3C";
const std::string LoadS = "FC 0F FE C3 00 08 8F 3C BD 80 96";
// $58 is 88: S starts at 8 and takes 80 bytes.
const std::string LoadF = "FC 0F FE C3 00 58 8F A6 00 36";
// Pulls the right operand into D, adds the left word and stores the sum over the left, so one word
// remains. The leading 38 (PULX) cancels against a PSHX that is still pending; the code then
// starts at the 8F.
const std::string Add = "38 8F 30 E3 00 ED 00";
// The order of the operands matters here: after TSX the left one is at 2,X and the right one at
// 0,X. The difference overwrites the left and PULX drops the right.
const std::string Subtract = "30 EC 02 A3 00 ED 02 38";
// Subtracts without storing. The two PULX drop both operands and leave the condition codes alone,
// so the branch that follows still sees the result of SUBD.
const std::string CompareW = "30 EC 02 A3 00 38 38";
// The left byte is at 1,X and the right one at 0,X; a single PULX drops both.
const std::string CompareB = "30 A6 01 A0 00 38";
// Pushes a zero word 16 times, 32 bytes in all. BNE with FC goes back 4 bytes, to the PSHX and not
// to the loads before it.
const std::string EmptySet = "C6 10 CE 00 00 3C 5A 26 FC";
// Turns condition codes into a BOOLEAN byte on the stack: a taken branch skips the 3 bytes of CLRB
// and BRA and reaches LDAB #1, otherwise B is 0. The argument is the branch opcode alone, for
// example 27 for BEQ.
std::string Flag(const std::string& branch) { return branch + " 03 5F 20 02 C6 01 37"; }

struct Case {
  const char* what;
  std::string source;   // after the globals
  std::string bytes;
  // The name of the result type, which also pins down widening: 200 + 100 adds two bytes and must
  // say INTEGER.
  const char* type;
};

class ExpressionCode : public ::testing::TestWithParam<Case> {};

// The code starts at $A000, so absolute addresses inside the expected bytes count from there. ok
// is asserted first, so that a failed compilation shows its message and not a difference in bytes.
TEST_P(ExpressionCode, EmitsTheHandWorkedBytes) {
  const Case& c = GetParam();
  const Compiled r = CompileFragment(Globals + c.source);
  ASSERT_TRUE(r.ok) << c.what << ": " << r.message;
  EXPECT_EQ(r.bytes, c.bytes) << c.what;
  EXPECT_EQ(r.type, c.type) << c.what;
}

// A byte is widened by pushing a zero after it (5F 37, CLRB and PSHB); the zero lands at the lower
// address and is the high byte. Negating a word complements both halves and adds one with INX. A
// REAL has its sign in the top bit of its first byte, and TSTA with BEQ leaves a zero first byte
// unchanged. 1.0 is 40 00 00 01: mantissa $40 / $80 = 0.5, exponent 1 in the last byte, 0.5 * 2 =
// 1. NOT masks the complement with 1, so the result stays 0 or 1.
INSTANTIATE_TEST_SUITE_P(
    Operators, ExpressionCode,
    ::testing::Values(
        Case{"two byte constants are widened and added, not folded", "200 + 100",
             "86 C8 36 5F 37 86 64 36 5F 37 " + Add, "INTEGER"},
        Case{"a word variable plus a byte: the pending push is flushed", "I + 1",
             LoadI + " 3C 86 01 36 5F 37 " + Add, "INTEGER"},
        Case{"a word constant above 255", "I - 300",
             LoadI + " 3C CE 01 2C 3C " + Subtract, "INTEGER"},
        Case{"multiplication calls slot 5", "I * 2",
             LoadI + " 3C 86 02 36 5F 37 BD 80 0F", "INTEGER"},
        Case{"DIV calls slot 6, a zero divisor is no error", "I DIV 0",
             LoadI + " 3C 86 00 36 5F 37 BD 80 12", "INTEGER"},
        Case{"MOD calls slot 7", "I MOD 3", LoadI + " 3C 86 03 36 5F 37 BD 80 15", "INTEGER"},
        Case{"negating a word takes it back from X", "-I",
             LoadI + " 8F 43 53 8F 08 3C", "INTEGER"},
        Case{"a negated byte becomes an INTEGER", "-B",
             LoadB + " 5F 37 38 8F 43 53 8F 08 3C", "INTEGER"},
        Case{"a leading plus only checks the type", "+I", LoadI + " 3C", "INTEGER"},
        Case{"negating a real flips the sign of a non-zero value", "-R",
             LoadR + " 32 4D 27 02 88 80 36", "REAL"},
        Case{"real addition with a real constant", "R + 1.0",
             LoadR + " CE 00 01 3C CE 40 00 3C BD 80 51", "REAL"},
        Case{"real subtraction", "R - R", LoadR + " " + LoadR + " BD 80 54", "REAL"},
        Case{"real multiplication", "R * R", LoadR + " " + LoadR + " BD 80 57", "REAL"},
        Case{"real division", "R / R", LoadR + " " + LoadR + " BD 80 5A", "REAL"},
        Case{"AND of two booleans", "TRUE AND FALSE",
             "86 01 36 86 00 36 32 30 A4 00 A7 00", "BOOLEAN"},
        Case{"OR of two booleans", "TRUE OR F",
             "86 01 36 " + LoadF + " 32 30 AA 00 A7 00", "BOOLEAN"},
        Case{"NOT", "NOT F", LoadF + " 32 43 84 01 36", "BOOLEAN"},
        Case{"parentheses add no code", "((I))", LoadI + " 3C", "INTEGER"}));

// The branch carries the signedness: words use BLT, BLE and BGE, bytes and characters BCS, BCC,
// BLS and BHI. The calls for reals and strings leave condition codes for the same Flag sequence.
// In the string case the load of S ends at $A00A. From $A00B, LDX with PSHX takes 4 bytes, the
// call 3 and the JMP 3, so the text lies at $A015. It is a length byte and two characters, hence
// the jump to $A018.
INSTANTIATE_TEST_SUITE_P(
    Relations, ExpressionCode,
    ::testing::Values(
        Case{"an INTEGER against a byte widens it, signed BLT", "I < 0",
             LoadI + " 3C 86 00 36 5F 37 " + CompareW + " " + Flag("2D"), "BOOLEAN"},
        Case{"a CHAR against a character is unsigned, BCS", "CH < 'A'",
             LoadCH + " 86 41 36 " + CompareB + " " + Flag("25"), "BOOLEAN"},
        Case{"bytes, BCC", "B >= 10", LoadB + " 86 0A 36 " + CompareB + " " + Flag("24"),
             "BOOLEAN"},
        Case{"bytes, BLS", "B <= 10", LoadB + " 86 0A 36 " + CompareB + " " + Flag("23"),
             "BOOLEAN"},
        Case{"bytes, BHI", "B > 10", LoadB + " 86 0A 36 " + CompareB + " " + Flag("22"),
             "BOOLEAN"},
        Case{"words, BNE", "I <> 1000",
             LoadI + " 3C CE 03 E8 3C " + CompareW + " " + Flag("26"), "BOOLEAN"},
        Case{"words, BEQ", "I = I", LoadI + " 3C " + LoadI + " 3C " + CompareW + " " + Flag("27"),
             "BOOLEAN"},
        Case{"words, BLE", "I <= I",
             LoadI + " 3C " + LoadI + " 3C " + CompareW + " " + Flag("2F"), "BOOLEAN"},
        Case{"words, BGE", "I >= I",
             LoadI + " 3C " + LoadI + " 3C " + CompareW + " " + Flag("2C"), "BOOLEAN"},
        Case{"reals compare through slot 46, BGT", "R > 0.5",
             LoadR + " CE 00 00 3C CE 40 00 3C BD 80 8A " + Flag("2E"), "BOOLEAN"},
        Case{"strings compare through slot 55; the constant jumps over its text", "S = 'AB'",
             LoadS + " CE A0 15 3C BD 80 96 7E A0 18 02 41 42 BD 80 A5 " + Flag("27"),
             "BOOLEAN"},
        Case{"pointers compare as words", "P = NIL",
             "FC 0F FE C3 00 59 8F EE 00 3C CE 00 00 3C " + CompareW + " " + Flag("27"),
             "BOOLEAN"},
        Case{"booleans compare as bytes", "F = TRUE",
             LoadF + " 86 01 36 " + CompareB + " " + Flag("27"), "BOOLEAN"}));

// 70000 is $11170 and keeps $1170. 1500.0 is 5D C0 00 0B: $5DC0 / $8000 * 2^11 = 24000 / 32768 *
// 2048 = 1500. The stack grows downwards, so bytes 2 and 3 are pushed first to leave byte 0 at the
// lowest address. A string index is added to the address as it is, because index 0 is the length
// byte. For S[I] the index is still in X with its push pending; Add.substr(3) removes the "38 "
// that would only undo that push.
INSTANTIATE_TEST_SUITE_P(
    Operands, ExpressionCode,
    ::testing::Values(
        Case{"a string constant at $A000", "'AB'", "CE A0 0A 3C BD 80 96 7E A0 0D 02 41 42",
             "STRING"},
        Case{"the empty string constant", "''", "CE A0 0A 3C BD 80 96 7E A0 0B 00", "STRING"},
        Case{"a one-character literal is a CHAR", "'A'", "86 41 36", "CHAR"},
        Case{"# and a number is a CHAR", "#65", "86 41 36", "CHAR"},
        Case{"255 is a BYTE", "255", "86 FF 36", "BYTE"},
        Case{"256 is an INTEGER", "256", "CE 01 00 3C", "INTEGER"},
        Case{"a constant keeps its low 16 bits", "70000", "CE 11 70 3C", "INTEGER"},
        Case{"a hexadecimal word", "$FFFF", "CE FF FF 3C", "INTEGER"},
        Case{"a real constant, bytes 2 and 3 pushed first", "1500.0",
             "CE 00 0B 3C CE 5D C0 3C", "REAL"},
        Case{"NIL is a word constant of the POINTER type", "NIL", "CE 00 00 3C", "POINTER"},
        Case{"a byte variable", "B", LoadB, "BYTE"},
        Case{"a string variable through slot 50", "S", LoadS, "STRING"},
        Case{"the length byte of a string is index 0", "S[0]",
             "FC 0F FE C3 00 08 8F 3C 86 00 36 86 00 36 " + Add + " 38 A6 00 36", "CHAR"},
        Case{"a character of a string", "S[1]",
             "FC 0F FE C3 00 08 8F 3C 86 01 36 86 00 36 " + Add + " 38 A6 00 36", "CHAR"},
        Case{"a string indexed by an INTEGER needs no zero byte", "S[I]",
             "FC 0F FE C3 00 08 8F 3C " + LoadI + " " + Add.substr(3) + " 38 A6 00 36", "CHAR"},
        Case{"a pointer's target", "P^", "FC 0F FE C3 00 59 8F EE 00 EE 00 3C", "INTEGER"},
        Case{"SIZEOF of a type", "SIZEOF (STRING)", "CE 00 50 3C", "INTEGER"},
        Case{"SIZEOF of a variable", "SIZEOF(R)", "CE 00 04 3C", "INTEGER"},
        Case{"SIZEOF of a procedure is 0", "SIZEOF(WRITELN)", "CE 00 00 3C", "INTEGER"}));

// Arguments are pushed from left to right, then the call follows. A compact string has its length
// byte at the lowest address, so CONCAT's 'X' is pushed first and its length 1 after it. CHR(I)
// pushes the word and pulls one byte: the high byte is on top, so the low one remains. CHR and ORD
// call the same slot, 76 ($E4 / 3), and differ in the result type. AWAITED is slot 90, and 90 * 3
// = $10E carries into the high byte of the address.
INSTANTIATE_TEST_SUITE_P(
    StandardFunctions, ExpressionCode,
    ::testing::Values(
        Case{"LENGTH takes the compact string", "LENGTH(S)", LoadS + " BD 80 93", "INTEGER"},
        Case{"CHR leaves its byte as the result", "CHR(65)", "86 41 36 BD 80 E4", "CHAR"},
        Case{"CHR of an INTEGER narrows it", "CHR(I)", LoadI + " 3C 32 BD 80 E4", "CHAR"},
        Case{"ORD", "ORD(CH)", LoadCH + " BD 80 E4", "BYTE"},
        Case{"FLOAT of a byte widens it", "FLOAT(B)", LoadB + " 5F 37 BD 80 60", "REAL"},
        Case{"a function without parameters", "MEMAVAIL", "BD 80 B1", "INTEGER"},
        Case{"a CHAR argument for a STRING parameter gets a length byte", "CONCAT(S, 'X')",
             LoadS + " 86 58 36 86 01 36 BD 80 9C", "STRING"},
        Case{"two standard functions in one expression", "KEYPRESSED AND AWAITED(B)",
             "BD 80 39 " + LoadB + " 5F 37 BD 81 0E 32 30 A4 00 A7 00", "BOOLEAN"},
        Case{"arguments in the order of the declaration", "BITAND(I, 7)",
             LoadI + " 3C 86 07 36 5F 37 BD 80 90", "INTEGER"}));

// A constructor pushes 32 zero bytes, then enters single elements through slot 66 and ranges,
// pushed as two bytes, through slot 67. For = and <> the flag is built in A (CLRA, LDAA #1, PSHA),
// not in B as Flag does, so these bytes are written out. IN, <= and >= have no branch after their
// calls: the call itself yields the BOOLEAN.
INSTANTIATE_TEST_SUITE_P(
    Sets, ExpressionCode,
    ::testing::Values(
        Case{"two empty sets compare as 32 bytes through slot 24", "[] = []",
             EmptySet + " " + EmptySet + " CE 00 20 3C BD 80 48 27 03 4F 20 02 86 01 36",
             "BOOLEAN"},
        Case{"<> of sets", "[] <> []",
             EmptySet + " " + EmptySet + " CE 00 20 3C BD 80 48 26 03 4F 20 02 86 01 36",
             "BOOLEAN"},
        Case{"an element and a range", "[1, 3..5]",
             EmptySet + " 86 01 36 BD 80 C6 86 03 36 86 05 36 BD 80 C9", "SET"},
        Case{"an INTEGER element gives its low byte", "[I]",
             EmptySet + " " + LoadI + " 3C 32 BD 80 C6", "SET"},
        Case{"IN calls slot 65", "5 IN [1..10]",
             "86 05 36 " + EmptySet + " 86 01 36 86 0A 36 BD 80 C9 BD 80 C3", "BOOLEAN"},
        Case{"union", "[1] + [2]",
             EmptySet + " 86 01 36 BD 80 C6 " + EmptySet + " 86 02 36 BD 80 C6 BD 80 B4",
             "SET"},
        Case{"difference", "[1] - [2]",
             EmptySet + " 86 01 36 BD 80 C6 " + EmptySet + " 86 02 36 BD 80 C6 BD 80 B7",
             "SET"},
        Case{"intersection", "[1] * [2]",
             EmptySet + " 86 01 36 BD 80 C6 " + EmptySet + " 86 02 36 BD 80 C6 BD 80 BA",
             "SET"},
        Case{"inclusion <=", "[1] <= [2]",
             EmptySet + " 86 01 36 BD 80 C6 " + EmptySet + " 86 02 36 BD 80 C6 BD 80 BD",
             "BOOLEAN"},
        Case{"inclusion >=", "[1] >= []",
             EmptySet + " 86 01 36 BD 80 C6 " + EmptySet + " BD 80 C0", "BOOLEAN"}));

// An element's address is base + (index - low bound) * size. Sizes 2 and 4 are scaled with ASLD, 3
// by the multiplication in slot 5; size 1 needs no scaling and low bound 0 no subtraction. After
// ASLD the push cancels with the PULX that begins Add, which leaves 8F 8F. With bounds -5..5 the
// low bound is $FFFB, so index 0 becomes 0 - (-5) = 5. In VAR A, B the last name has the lowest
// offset (B 0, A 3), whereas the record fields A, B, C rise from 0, so C is at 4.
TEST(ExpressionCode, StructuredValues) {
  const struct {
    const char* what;
    // A complete fragment with its own declarations, not an expression to be put after Globals.
    const char* source;
    std::string bytes;
  } cases[] = {
      {"an array element: address, byte index, zero byte, low bound off, one ASLD",
       "VAR A: ARRAY [1..10] OF INTEGER; X: BYTE; BEGIN A[X]",
       "FE 0F FE 3C FC 0F FE C3 00 14 8F A6 00 36 86 00 36 CE 00 01 3C " + Subtract +
           " 38 8F 05 8F 8F 30 E3 00 ED 00 38 EE 00 3C"},
      {"an array from 0 of reals: no subtraction, two ASLD",
       "VAR A: ARRAY [0..3] OF REAL; BEGIN A[2]",
       "FE 0F FE 3C 86 02 36 86 00 36 38 8F 05 05 8F 8F 30 E3 00 ED 00 C6 04 BD 80 3C"},
      {"an element of 3 bytes is scaled through slot 5",
       "TYPE T = ARRAY [1..3] OF BYTE; VAR A: ARRAY [0..3] OF T; BEGIN A[1]",
       "FE 0F FE 3C 86 01 36 86 00 36 CE 00 03 3C BD 80 0F " + Add + " C6 03 BD 80 3C"},
      {"A[I, J] is A[I][J]",
       "VAR A: ARRAY [0..1] OF ARRAY [0..1] OF BYTE; BEGIN A[0, 1]",
       "FE 0F FE 3C 86 00 36 86 00 36 38 8F 05 8F 8F 30 E3 00 ED 00 86 01 36 86 00 36 " +
           Add + " 38 A6 00 36"},
      {"a negative low bound is an INTEGER range",
       "VAR A: ARRAY [-5..5] OF BYTE; BEGIN A[0]",
       "FE 0F FE 3C 86 00 36 5F 37 CE FF FB 3C " + Subtract + " " + Add + " 38 A6 00 36"},
      {"the first field adds nothing",
       "TYPE T = RECORD A, B, C: INTEGER END; VAR V: T; BEGIN V.A", "FE 0F FE EE 00 3C"},
      {"the third of three INTEGER fields adds 4",
       "TYPE T = RECORD A, B, C: INTEGER END; VAR V: T; BEGIN V.C",
       "FE 0F FE 8F C3 00 04 8F EE 00 3C"},
      {"a pointer chain through a record",
       "TYPE P = ^R; R = RECORD A: INTEGER; N: P END; VAR X: P; BEGIN X^.N^.A",
       "FE 0F FE EE 00 8F C3 00 02 8F EE 00 EE 00 3C"},
      {"arrays compare through slot 24 with their size",
       "VAR A, B: ARRAY [1..3] OF BYTE; BEGIN A = B",
       "FC 0F FE C3 00 03 8F 3C C6 03 BD 80 3C FE 0F FE 3C C6 03 BD 80 3C CE 00 03 3C "
       "BD 80 48 " + Flag("27")},
      {"values above 255 bytes load through slot 21",
       "VAR A: ARRAY [1..200] OF INTEGER; BEGIN A = A",
       "FE 0F FE 3C CE 01 90 3C BD 80 3F FE 0F FE 3C CE 01 90 3C BD 80 3F CE 01 90 3C "
       "BD 80 48 " + Flag("27")},
      {"constants: a byte, a word and a character",
       "CONST N = 10; M = 1000; C = 'Q'; BEGIN (N + M = 0) AND (C = 'Q')",
       "86 0A 36 5F 37 CE 03 E8 8F 30 E3 00 ED 00 86 00 36 5F 37 " + CompareW + " " +
           Flag("27") + " 86 51 36 86 51 36 " + CompareB + " " + Flag("27") +
           " 32 30 A4 00 A7 00"},
      {"a string constant", "CONST T = 'TX'; BEGIN T",
       "CE A0 0A 3C BD 80 96 7E A0 0D 02 54 58"},
      {"an enumeration constant is its ordinal",
       "TYPE C = (ROT, GRUEN, BLAU); BEGIN BLAU", "86 02 36"},
  };
  for (const auto& c : cases) {
    const Compiled r = CompileFragment(c.source);
    // A failed ASSERT leaves the whole test, so the cases after it do not run.
    ASSERT_TRUE(r.ok) << c.what << ": " << r.message;
    EXPECT_EQ(r.bytes, c.bytes) << c.what;
  }
}

// Slot 5 moves to $9000 + 5 * 3 = $900F. The loads stay the same, because the cell at $0FFE does
// not depend on the run-time base.
TEST(ExpressionCode, RuntimeCallsFollowRuntimeBase) {
  const Compiled r = CompileFragment("VAR I: INTEGER; BEGIN I * I", 0x9000);
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_EQ(r.bytes, LoadI + " 3C " + LoadI + " 3C BD 90 0F");
}

struct ErrorCase {
  const char* source;   // after the globals
  // Matched to the last byte: "Operation nicht erlaubt" occurs with and without a trailing blank.
  const char* message;
};

class ExpressionError : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ExpressionError, ReportsTheFirstError) {
  const ErrorCase& c = GetParam();
  const Compiled r = CompileFragment(Globals + "\r\n" + c.source);
  EXPECT_FALSE(r.ok) << c.source;
  EXPECT_EQ(r.message, c.message) << c.source;
  EXPECT_EQ(r.line, 3) << c.source;
}

INSTANTIATE_TEST_SUITE_P(
    Types, ExpressionError,
    ::testing::Values(
        ErrorCase{"7 / 2", "Operation nicht erlaubt "},
        ErrorCase{"I AND I", "Operation nicht erlaubt "},
        ErrorCase{"1 OR 2", "Operation nicht erlaubt "},
        ErrorCase{"1.5 DIV 2.0", "Operation nicht erlaubt"},
        ErrorCase{"R MOD R", "Operation nicht erlaubt"},
        ErrorCase{"R AND R", "Operation nicht erlaubt"},
        ErrorCase{"R OR R", "Operation nicht erlaubt"},
        ErrorCase{"[1] OR [2]", "Operation nicht erlaubt"},
        ErrorCase{"-'A'", " - nicht erlaubt "},
        ErrorCase{"-F", " - nicht erlaubt "},
        ErrorCase{"NOT 5", "Typenkonflikt"},
        ErrorCase{"TRUE OR 1", "Typenkonflikt"},
        ErrorCase{"B < I", "Typenkonflikt"},
        ErrorCase{"I + R", "Typenkonflikt"},
        ErrorCase{"S = 1", "Typenkonflikt"},
        ErrorCase{"LENGTH(1)", "Typenkonflikt"},
        ErrorCase{"S[R]", "Typenkonflikt"},
        ErrorCase{"5 IN ['A']", "Typenkonflikt"},
        ErrorCase{"TRUE * FALSE", "Rechnen mit diesem Typ nicht erlaubt"},
        ErrorCase{"CH DIV CH", "Rechnen mit diesem Typ nicht erlaubt"},
        ErrorCase{"+S", "Rechnen mit diesem Typ nicht erlaubt"},
        ErrorCase{"'A' + 'B'", "Operation f\x81r diesen Typ verboten"},
        ErrorCase{"TRUE + FALSE", "Operation f\x81r diesen Typ verboten"},
        ErrorCase{"[1] AND [2]", "Operation f\x81r diesen Typ verboten"},
        ErrorCase{"[1] < [2]", "Operation f\x81r Mengen nicht erlaubt"},
        ErrorCase{"[1.5]", "falscher Typ"},
        ErrorCase{"5 IN 5", "Menge erwartet"}));

// WRITELN is known to SIZEOF, yet as an operand it is reported like an undeclared name, while a
// type name such as INTEGER has a message of its own.
INSTANTIATE_TEST_SUITE_P(
    Names, ExpressionError,
    ::testing::Values(
        ErrorCase{"X", "Bezeichner unbekannt"},
        ErrorCase{"WRITELN", "Bezeichner unbekannt"},
        ErrorCase{"INTEGER", "Bezeichner nicht erlaubt"},
        ErrorCase{"SIZEOF(Q)", "Bezeichner unbekannt "},
        ErrorCase{")", "Faktor erwartet"},
        ErrorCase{"I +", "Faktor erwartet"},
        ErrorCase{"(1", "')' erwartet"},
        ErrorCase{"S[1", "']' erwartet"},
        ErrorCase{"LENGTH S", "' ( ' erwartet"},
        ErrorCase{"BITAND(1 2)", "',' erwartet"},
        ErrorCase{"BITAND(1, 2", "')' erwartet"},
        ErrorCase{"1.0E100", "Realzahl zu gro\xE1"}));

// These cases need declarations that Globals lacks. A variable of type POINTER has no base type,
// unlike the ^INTEGER there, so P^ cannot be given a type.
TEST(ExpressionError, FieldsAndPointers) {
  const struct {
    const char* source;
    const char* message;
  } cases[] = {
      {"VAR V: RECORD A: INTEGER END; BEGIN V.B", "Komponente unbekannt"},
      {"VAR V: RECORD A: INTEGER END; BEGIN V.1", "'Komponenten-Bezeichner' erwartet"},
      {"VAR P: POINTER; BEGIN P^", "Basistyp unbekannt"},
  };
  for (const auto& c : cases) {
    const Compiled r = CompileFragment(c.source);
    EXPECT_FALSE(r.ok) << c.source;
    EXPECT_EQ(r.message, c.message) << c.source;
  }
}

TEST(ExpressionError, TheFirstErrorStaysAndItsLineIsKept) {
  const Compiled r = CompileFragment("VAR I: INTEGER;\r\nBEGIN\r\nI +\r\nX + Y + NOT 5");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.message, "Bezeichner unbekannt");
  EXPECT_EQ(r.line, 4);
}

// The rules are recursive, so the depth of the source decides how much stack the compiler uses
// unless a limit stops it. NOT is tried as well, because it nests without parentheses.
TEST(ExpressionNesting, DeepParenthesesAreRefusedWithoutRunningTheStackOut) {
  const Compiled deep = CompileFragment("BEGIN " + std::string(10000, '(') + "1" +
                                        std::string(10000, ')'));
  EXPECT_FALSE(deep.ok);
  EXPECT_EQ(deep.message, "Ausdruck zu tief verschachtelt");
  std::string nots_ = "BEGIN ";
  for (int i = 0; i < 5000; ++i) nots_ += "NOT ";
  const Compiled nots = CompileFragment(nots_ + "TRUE");
  EXPECT_FALSE(nots.ok);
  EXPECT_EQ(nots.message, "Ausdruck zu tief verschachtelt");
  // Nesting as deep as real programs go compiles: 100 parentheses add no code.
  const Compiled fine = CompileFragment("BEGIN " + std::string(100, '(') + "1" +
                                        std::string(100, ')'));
  ASSERT_TRUE(fine.ok) << fine.message;
  EXPECT_EQ(fine.bytes, "86 01 36");
}

}  // namespace
}  // namespace tuko::test
