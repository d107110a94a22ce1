// Compiled statements run on the virtual board: the code that needs no run-time slot
// does what the program says.
#include <gtest/gtest.h>

#include "basic_helper.h"
#include "vboard/test_board.h"

namespace tuko::test {
namespace {

using vboard::Board;

// Loads the image at $A000 and runs it until it reaches a jump to itself (the program
// ends with "L9: GOTO L9").
std::unique_ptr<Board> RunProgram(const std::string& text) {
  Compiled r;
  CompileBody(text, r);
  EXPECT_TRUE(r.ok) << r.message;
  auto b = vboard::MakeTestBoard();
  for (uint32_t i = 0; i < HeldBytes(r.code); ++i)
    vboard::Poke(*b, uint16_t(0xA000 + i), ImageByte(r.code, i));
  for (uint32_t a = 0x1400; a < 0x2000; ++a) vboard::Poke(*b, uint16_t(a), 0);  // as the frame clears
  b->cpu.pc = 0xA000;
  b->cpu.sp = 0x7F00;
  for (int steps = 0; steps < 1000000; ++steps) {
    const uint16_t pc = b->cpu.pc;
    vboard::StepOne(*b);
    if (b->cpu.pc == pc) return b;
  }
  ADD_FAILURE() << "no end: " << text;
  return b;
}

uint16_t Word(Board& b, uint16_t address) { return vboard::Read16(b, address); }

TEST(Running, NegationAndSums) {
  auto b = RunProgram(Lines({"A% = -5 + 3", "X% = 5", "B% = -X% + 3", "C% = 7 - 2 - 1",
                      "L9: GOTO L9"}));
  EXPECT_EQ(Word(*b, 0x1404), 0xFFFE);  // A%
  EXPECT_EQ(Word(*b, 0x1408), 0xFFFE);  // B%
  EXPECT_EQ(Word(*b, 0x140A), 4);       // C%
}

TEST(Running, ForLoopsCountUpAndDown) {
  // N% counts the runs of the first loop, M% those of the second, S% sums its values.
  auto b = RunProgram(Lines({"FOR I% = 1 TO 0 : INC N% : NEXT",
                      "FOR J% = 3 TO 1 STEP -1 : INC M% : S% = S% + J% : NEXT J%",
                      "FOR K% = 1 TO 10 STEP 3 : INC T% : NEXT", "L9: GOTO L9"}));
  // Each loop variable is followed by its hidden limit and step.
  EXPECT_EQ(Word(*b, 0x140A), 0);   // N%: no run
  EXPECT_EQ(Word(*b, 0x1412), 3);   // M%: 3, 2, 1
  EXPECT_EQ(Word(*b, 0x1414), 6);   // S%
  EXPECT_EQ(Word(*b, 0x141C), 4);   // T%: 1, 4, 7, 10
}

TEST(Running, OnGotoTakesTheLabelOfItsValue) {
  for (uint16_t value : {1, 2, 3, 0}) {
    const std::string text = Lines({"A% = " + std::to_string(value), "ON A% GOTO L1, L2",
                                    "R% = 9 : GOTO L9", "L1: R% = 1 : GOTO L9",
                                    "L2: R% = 2", "L9: GOTO L9"});
    auto b = RunProgram(text);
    const uint16_t expected = value == 1 ? 1 : value == 2 ? 2 : 9;
    EXPECT_EQ(Word(*b, 0x1406), expected) << value;
  }
}

TEST(Running, OnGosubReturnsBehindTheStatement) {
  auto b = RunProgram(Lines({"A% = 2", "ON A% GOSUB S1, S2", "INC R%", "L9: GOTO L9",
                      "S1: R% = 10 : RETURN", "S2: R% = 20 : RETURN"}));
  EXPECT_EQ(Word(*b, 0x1406), 21);
}

TEST(Running, AStringReadStopsAtTheVariablesCapacity) {
  // S$ holds three characters; T$ lies right behind it and must not be overwritten by
  // the rest of the first item; the DATA pointer moves past the whole item, so T$ and
  // U$ get the items that follow.
  auto b = RunProgram(Lines({"STRLENGTH 3", "RESTORE D", "READ S$, T$, U$", "L9: GOTO L9",
                      "D: DATA \"ABCDEF\", \"XY\", \"Z\""}));
  const uint8_t expected[] = {3, 'A', 'B', 'C', 2, 'X', 'Y', 0, 1, 'Z'};
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(vboard::Read(*b, uint16_t(0x1404 + i)), expected[i]) << i;
}

TEST(Running, ArraysAndPeekPoke) {
  auto b = RunProgram(Lines({"DIM A%(4)", "A%(3) = 33", "A%(0) = 1", "X% = A%(3) + A%(0)",
                      "POKE $2000, 65", "WPOKE $2002, $1234", "Y% = PEEK($2000) + WPEEK($2002)",
                      "L9: GOTO L9"}));
  EXPECT_EQ(Word(*b, 0x1404 + 6), 33);
  EXPECT_EQ(Word(*b, 0x140E), 34);           // X%
  EXPECT_EQ(Word(*b, 0x1410), 0x1234 + 65);  // Y%
}

}  // namespace
}  // namespace tuko::test
