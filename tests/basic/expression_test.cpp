// Expressions to their bytes, worked out by hand from the code templates. The run-time
// slot n is called at $8000 + 3n (slot 5 at $800F, slot 31 at $805D and so on); the
// first variable lies at $1404 and the code starts at $A000.
#include <gtest/gtest.h>

#include "basic_helper.h"

namespace tuko::test {
namespace {

// Holds BASIC statements against the exact 68HC11 code the compiler emits for them, and at the end
// tests how many characters of a name count. Each row gives a description, a source and the
// expected image as hex pairs, and one test hands the whole table to ExpectBytes. A real goes onto
// the stack with two pushes, bytes 2 and 3 before bytes 0 and 1. Variables get their addresses in
// order of first appearance, two bytes for an integer, four for a real and 80 for a string without
// STRLENGTH, so a changed source can shift every address behind the change.
const ByteRow Expressions[] = {
    {"a constant into an integer: the PSHX is taken back by the store",
     "A% = 5", "CE 00 05 FF 14 04"},
    {"a sum: the PSHX after the constant is taken back by the addition",
     Lines({"A% = 5", "B% = A% + 5"}),
     "CE 00 05 FF 14 04 FE 14 04 3C CE 00 05 8F 30 E3 00 ED 00 38 FF 14 06"},
    {"multiplication binds tighter than addition",
     "A% = 3 + 4 * 2",
     "CE 00 03 3C CE 00 04 3C CE 00 02 3C BD 80 0F 38 8F 30 E3 00 ED 00 38 FF 14 04"},
    {"a leading minus negates the constant itself",
     "A% = -5 + 3", "CE FF FB 3C CE 00 03 8F 30 E3 00 ED 00 38 FF 14 04"},
    {"a leading minus before a variable negates the first term",
     "A% = -X% + 3",
     "FE 14 06 8F 43 53 8F 08 3C CE 00 03 8F 30 E3 00 ED 00 38 FF 14 04"},
    {"the sign folded into the first factor of a product",
     "A% = -5 * 3", "CE FF FB 3C CE 00 03 3C BD 80 0F 38 FF 14 04"},
    {"the smallest integer", "A% = -32768", "CE 80 00 FF 14 04"},
    {"40000 is stored as $9C40", "A% = 40000", "CE 9C 40 FF 14 04"},
    {"a hexadecimal constant", "A% = $FFFF", "CE FF FF FF 14 04"},
    {"a real in an integer expression is converted with slot 31",
     "A% = B", "FE 14 08 3C FE 14 06 3C BD 80 5D 38 FF 14 04"},
    {"subtraction ends with a PULX that the store cannot take back",
     "A% = 7 - 2", "CE 00 07 3C CE 00 02 3C 30 EC 02 A3 00 ED 02 38 38 FF 14 04"},
    {"division, DIV and MOD",
     "A% = 7 / 2 DIV 3 MOD 4",
     "CE 00 07 3C CE 00 02 3C BD 80 12 CE 00 03 3C BD 80 12 CE 00 04 3C BD 80 15 38 FF 14 04"},
    {"an integer comparison leaves 1 or 0",
     "A% = B% > 2",
     "FE 14 06 3C CE 00 02 3C 30 EC 02 1A A3 00 2E 04 4F 5F 20 03 CC 00 01 ED 02 38 38 FF 14 04"},
    {"each comparison operator has its branch",
     "A% = 1 <= 2",
     "CE 00 01 3C CE 00 02 3C 30 EC 02 1A A3 00 2F 04 4F 5F 20 03 CC 00 01 ED 02 38 38 FF 14 04"},
    {"AND takes the truth of both operands with slot 8",
     "A% = 1 AND 2",
     "CE 00 01 3C BD 80 18 CE 00 02 3C BD 80 18 38 8F 30 E4 01 E7 01 38 FF 14 04"},
    {"OR likewise",
     "A% = 1 OR 2",
     "CE 00 01 3C BD 80 18 CE 00 02 3C BD 80 18 38 8F 30 EA 01 E7 01 38 FF 14 04"},
    {"NOT of an integer", "A% = NOT 1",
     "CE 00 01 3C BD 80 18 38 8F C8 01 8F FF 14 04"},
    {"a minus inside a term is a negation", "A% = 2 * -X%",
     "CE 00 02 3C FE 14 06 8F 43 53 8F 08 3C BD 80 0F 38 FF 14 04"},
    {"parentheses", "A% = (1 + 2)",
     "CE 00 01 3C CE 00 02 8F 30 E3 00 ED 00 38 FF 14 04"},
    {"PEEK", "A% = PEEK(4096)", "CE 10 00 E6 00 4F 8F FF 14 04"},
    {"WPEEK", "A% = WPEEK(4096)", "CE 10 00 EE 00 FF 14 04"},
    {"integer ABS", "A% = ABS(X%)",
     "FE 14 06 8F 4D 2A 05 43 53 C3 00 01 8F FF 14 04"},
    {"integer SQR is the square", "A% = SQR(3)", "CE 00 03 3C 3C BD 80 0F 38 FF 14 04"},
    {"BITAND, BITOR, BITEOR, BITNOT", "A% = BITAND(1, 2) + BITNOT(3)",
     "CE 00 01 3C CE 00 02 3C BD 80 90 CE 00 03 3C BD 80 F3 38 8F 30 E3 00 ED 00 38 FF 14 04"},
    {"KEYPRESS widens its byte", "A% = KEYPRESS", "BD 80 39 4F 36 38 FF 14 04"},
    {"READTIMER", "A% = READTIMER", "BD 80 D2 38 FF 14 04"},
    {"AWAITED takes its argument without parentheses", "A% = AWAITED 2",
     "CE 00 02 3C BD 81 0E 4F 36 38 FF 14 04"},
    {"a real function in an integer expression", "A% = SIN(1)",
     "CE 00 01 3C CE 40 00 3C BD 80 72 BD 80 5D 38 FF 14 04"},
    {"LEN of a literal",
     "A% = LEN(\"AB\")", "CE A0 0A 3C BD 80 96 7E A0 0D 02 41 42 BD 80 93 38 FF 14 04"},
    {"ASC of the empty string",
     "A% = ASC(\"\")",
     "CE A0 0A 3C BD 80 96 7E A0 0B 00 33 30 3A 5D 27 01 33 4F 35 8F FF 14 04"},
    {"ADDR of a variable already used", Lines({"B% = 1", "A% = ADDR(B%)"}),
     "CE 00 01 FF 14 04 CE 14 04 FF 14 06"},

    // Reals.
    {"a real constant: bytes 2 and 3 first", "A = 1",
     "CE 14 04 3C CE 00 01 3C CE 40 00 8F 18 38 38 ED 00 1A EF 02"},
    {"an integer in a real expression is converted with slot 32", "A = B%",
     "CE 14 04 3C FE 14 08 3C BD 80 60 38 8F 18 38 38 ED 00 1A EF 02"},
    {"real sum, difference, product, quotient", "A = B + B - B * B / B",
     "CE 14 04 3C FE 14 0A 3C FE 14 08 3C FE 14 0A 3C FE 14 08 3C BD 80 51 "
     "FE 14 0A 3C FE 14 08 3C FE 14 0A 3C FE 14 08 3C BD 80 57 "
     "FE 14 0A 3C FE 14 08 3C BD 80 5A BD 80 54 38 8F 18 38 38 ED 00 1A EF 02"},
    {"real MOD goes through the integers", "A = B MOD B",
     "CE 14 04 3C FE 14 0A 3C FE 14 08 3C BD 80 5D FE 14 0A 3C FE 14 08 3C BD 80 5D "
     "BD 80 15 BD 80 60 38 8F 18 38 38 ED 00 1A EF 02"},
    {"a negative real constant", "A = -2",
     "CE 14 04 3C CE 00 02 3C CE C0 00 8F 18 38 38 ED 00 1A EF 02"},
    {"real negation of a variable", "A = -B",
     "CE 14 04 3C FE 14 0A 3C FE 14 08 8F 4D 27 02 88 80 8F 8F 18 38 38 ED 00 1A EF 02"},
    {"real AND", "A = B AND B",
     "CE 14 04 3C FE 14 0A 3C FE 14 08 3C FE 14 0A 3C FE 14 08 8F 38 30 A4 00 26 05 5F ED 00 "
     "20 08 CC 40 00 ED 00 CC 00 01 ED 02 38 8F 18 38 38 ED 00 1A EF 02"},
    {"real OR", "A = B OR B",
     "CE 14 04 3C FE 14 0A 3C FE 14 08 3C FE 14 0A 3C FE 14 08 3C 30 A6 00 AA 04 26 06 4F 5F "
     "ED 04 20 08 CC 40 00 ED 04 CC 00 01 ED 06 38 38 38 8F 18 38 38 ED 00 1A EF 02"},
    {"real NOT", "A = NOT B",
     "CE 14 04 3C FE 14 0A 3C FE 14 08 3C 30 6D 00 27 06 4F 5F ED 00 20 08 CC 40 00 ED 00 "
     "CC 00 01 ED 02 38 8F 18 38 38 ED 00 1A EF 02"},
    {"a real comparison leaves 1.0 or 0.0", "A = B < 1",
     "CE 14 04 3C FE 14 0A 3C FE 14 08 3C CE 00 01 3C CE 40 00 3C BD 80 8A 2D 06 CE 00 00 3C "
     "20 07 CE 00 01 3C CE 40 00 8F 18 38 38 ED 00 1A EF 02"},
    {"SGN", "A = SGN(B)",
     "CE 14 04 3C FE 14 0A 3C FE 14 08 3C 30 EC 00 27 09 84 C0 5F ED 00 4F 5C ED 02 "
     "38 8F 18 38 38 ED 00 1A EF 02"},
    {"real ABS clears the sign bit", "A = ABS(B)",
     "CE 14 04 3C FE 14 0A 3C FE 14 08 8F 84 7F 8F 8F 18 38 38 ED 00 1A EF 02"},
    {"SQR, SQRT, TRUNC and FRAC", "A = SQR(SQRT(TRUNC(FRAC(B))))",
     "CE 14 04 3C FE 14 0A 3C FE 14 08 3C BD 80 6C BD 80 69 BD 80 66 BD 80 63 "
     "38 8F 18 38 38 ED 00 1A EF 02"},
    {"PEEK in a real expression is converted", "A = PEEK(1)",
     "CE 14 04 3C CE 00 01 E6 00 4F 8F 3C BD 80 60 38 8F 18 38 38 ED 00 1A EF 02"},
    {"VAL of a string", "A = VAL(B$)",
     "CE 14 04 3C CE 14 08 3C BD 80 96 BD 80 4E 38 8F 18 38 38 ED 00 1A EF 02"},
    {"EEPROMRREAD", "A = EEPROMRREAD(8)",
     "CE 14 04 3C CE 00 08 3C BD 81 20 38 8F 18 38 38 ED 00 1A EF 02"},

    // Strings.
    {"a literal: its length byte at L + 10", "A$ = \"AB\"",
     "CE 14 04 3C CE A0 0E 3C BD 80 96 7E A0 11 02 41 42 CE 00 4F 3C BD 80 99"},
    {"concatenation with slot 52", "A$ = B$ + B$",
     "CE 14 04 3C CE 14 54 3C BD 80 96 CE 14 54 3C BD 80 96 BD 80 9C CE 00 4F 3C BD 80 99"},
    {"CHR$", "A$ = CHR$ 65", "CE 14 04 3C CE 00 41 3C 32 86 01 36 CE 00 4F 3C BD 80 99"},
    {"LEFT$ is MID$ from 1", "A$ = LEFT$(B$, 2)",
     "CE 14 04 3C CE 14 54 3C BD 80 96 CE 00 01 3C CE 00 02 3C BD 80 9F CE 00 4F 3C BD 80 99"},
    {"RIGHT$ works out the start, from 1 for an n beyond the length", "A$ = RIGHT$(B$, 2)",
     "CE 14 04 3C CE 14 54 3C BD 80 96 CE 00 02 3C 3C 30 5F 6D 02 26 07 E6 04 E0 03 24 01 5F "
     "5C E7 03 6F 02 BD 80 9F CE 00 4F 3C BD 80 99"},
    {"MID$", "A$ = MID$(B$, 2, 3)",
     "CE 14 04 3C CE 14 54 3C BD 80 96 CE 00 02 3C CE 00 03 3C BD 80 9F CE 00 4F 3C BD 80 99"},
    {"STR$ without a format", "A$ = STR$(1)",
     "CE 14 04 3C CE 00 01 3C CE 40 00 3C CE 00 01 3C 3C 3C BD 80 4B CE 00 4F 3C BD 80 99"},
    {"STR$ with a width", "A$ = STR$(1 \\ 5)",
     "CE 14 04 3C CE 00 01 3C CE 40 00 3C CE 00 02 3C CE 00 05 3C 4F 36 36 BD 80 4B "
     "CE 00 4F 3C BD 80 99"},
    {"STR$ with a width and digits", "A$ = STR$(1 \\ 5 \\ 2)",
     "CE 14 04 3C CE 00 01 3C CE 40 00 3C CE 00 02 3C CE 00 05 3C CE 00 02 3C BD 80 4B "
     "CE 00 4F 3C BD 80 99"},
    {"EEPROMSREAD", "A$ = EEPROMSREAD 16",
     "CE 14 04 3C CE 00 10 3C BD 80 96 CE 00 4F 3C BD 80 99"},
    {"a string store gives the capacity of the target", Lines({"STRLENGTH 10", "A$ = B$"}),
     "CE 14 04 3C CE 14 0F 3C BD 80 96 CE 00 0A 3C BD 80 99"},
    {"a literal takes at most 255 characters",
     "A$ = \"" + std::string(300, 'X') + "\"",
     "CE 14 04 3C CE A0 0E 3C BD 80 96 7E A1 0E FF" + [] {
       // Builds the 255 characters that remain of the 300 in the source. Their count has to fit
       // the single length byte, here FF, which lies at $A00E. The text then fills $A00F to $A10D,
       // which is why the jump over the literal goes to $A10E.
       std::string x;
       // The space comes before the pair because the FF in front of this text ends without one,
       // while the piece behind it begins with one. The 255 passes give 765 characters; a space
       // after the pair would run the first 58 into the FF and leave two spaces before the next
       // CE.
       for (int i = 0; i < 255; ++i) x += " 58";
       return x;
     }() + " CE 00 4F 3C BD 80 99"},

    // Arrays and DEF.
    {"an integer element by shifting", Lines({"DIM A%(10)", "A%(2) = 7"}),
     "CE 00 02 8F 05 C3 14 04 8F 3C CE 00 07 8F 38 ED 00"},
    {"a real element by shifting twice and its value", Lines({"DIM A(3)", "B = A(1)"}),
     "CE 14 14 3C CE 00 01 8F 05 05 C3 14 04 8F EC 02 EE 00 37 36 "
     "8F 18 38 38 ED 00 1A EF 02"},
    {"a string element through a multiplication", Lines({"DIM S$(3)", "PRINT S$(1)"}),
     "CE 00 01 3C CE 00 50 3C BD 80 0F 30 CC 14 04 E3 00 ED 00 BD 80 96 4F 36 36 BD 80 2A "
     "BD 80 1E"},
    {"two dimensions", Lines({"DIM M%(2,3)", "M%(1,2) = 5"}),
     "CE 00 08 3C CE 00 01 3C BD 80 0F CE 00 02 8F 05 30 E3 00 C3 14 04 ED 00 "
     "CE 00 05 8F 38 ED 00"},
    {"three dimensions", Lines({"DIM T%(1,2,3)", "A% = T%(1,1,1)"}),
     "CE 00 18 3C CE 00 01 3C BD 80 0F CE 00 08 3C CE 00 01 3C BD 80 0F "
     "CE 00 01 8F 05 30 E3 00 E3 02 C3 14 04 ED 02 38 38 EE 00 FF 14 34"},
    {"DIM A(10) takes 44 bytes", Lines({"DIM A(10)", "B% = 1"}), "CE 00 01 FF 14 30"},
    {"DIM S$(2,3) takes 12 strings of 80 bytes", Lines({"DIM S$(2,3)", "B% = 1"}),
     "CE 00 01 FF 17 C4"},
    {"a DEF function and its call", Lines({"DEF F(X) = X", "Y = F(2)"}),
     "7E A0 20 30 EC 02 FD 14 04 EC 04 FD 14 06 FE 14 06 3C FE 14 04 3C "
     "30 32 33 ED 06 32 33 ED 08 39 "
     "CE 14 08 3C CE 00 02 3C CE 40 00 3C BD A0 03 38 8F 18 38 38 ED 00 1A EF 02"},
    {"outside its DEF the parameter's name is a variable", Lines({"DEF F(X) = 1", "X = 2"}),
     "7E A0 20 30 EC 02 FD 14 04 EC 04 FD 14 06 CE 00 01 3C CE 40 00 3C "
     "30 32 33 ED 06 32 33 ED 08 39 "
     "CE 14 08 3C CE 00 02 3C CE 40 00 8F 18 38 38 ED 00 1A EF 02"},
};

// The comparison rows hold the left operand at 2,X and the right one at 0,X. For B% > 2, 2E 04
// skips the two clears and the branch and lands on the load of 1. The result overwrites the left
// operand, so the first PULX drops the right operand and the second fetches the result. In the DEF
// rows the function copies its argument from 2,X and 4,X, above the return address, to $1404, and
// writes its result at 6,X and 8,X over that argument, so the caller has just one real to pull.
TEST(Expressions, CompileToTheirBytes) { ExpectBytes(Expressions); }

// Two names mean one variable when the characters kept of them are equal. The end of the variable
// area shows how many variables were made: it starts at $1404 and grows by two for an integer and
// by four for a real. The type sign counts among the nine characters kept, so an integer name has
// eight of its own before the %, while a real name has all nine.
TEST(Names, TwoThatAgreeInNineCharactersAreOne) {
  Compiled r;
  // These names first differ in the tenth character, J against K. The ninth, I, is already dropped
  // as well, to leave room for the %.
  CompileBody(Lines({"ABCDEFGHIJ% = 1", "ABCDEFGHIK% = 2"}), r);
  ASSERT_TRUE(r.ok) << r.message;
  // The scanner keeps ABCDEFGH% for both: the second store goes to the same variable.
  EXPECT_EQ(r.bytes, "CE 00 01 FF 14 04 CE 00 02 FF 14 04");
  // $1404 plus one integer of two bytes. The bytes show that both stores reach one address; this
  // shows that no second place was reserved for the other name.
  EXPECT_EQ(r.variableEnd, 0x1406);
  // Names without a type sign are reals. Both of these begin with COUNTERVA, nine characters, and
  // part at the tenth, L against X. The same r is filled again, and the end expected below counts
  // from $1404, so a compilation must not carry on from the variables of the one before.
  CompileBody(Lines({"COUNTERVALUE = 1", "COUNTERVAX = 2"}), r);
  ASSERT_TRUE(r.ok) << r.message;
  // One real: $1404 + 4. Two separate variables would end at $140C, as they do for the next pair.
  EXPECT_EQ(r.variableEnd, 0x1408);
  // The counterpart just inside the limit: COUNTERVA and COUNTERVB differ in the ninth character,
  // the last one kept, so each name gets its own real. Keeping only eight characters would merge
  // them.
  CompileBody(Lines({"COUNTERVALUE = 1", "COUNTERVB = 2"}), r);
  // Two reals of four bytes each: $1404 + 8 = $140C.
  EXPECT_EQ(r.variableEnd, 0x140C);
}

}  // namespace
}  // namespace tuko::test
