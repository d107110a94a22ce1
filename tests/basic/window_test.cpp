// The internal EEPROM at $B600-$B7FF holds no code: a statement near it jumps over it,
// and so does every piece of a statement that would reach into it.
#include <gtest/gtest.h>

#include "basic_helper.h"

namespace tuko::test {
namespace {

uint8_t At(const Compiled& r, uint16_t start, uint32_t address) {
  return ImageByte(r.code, address - start);
}

TEST(EepromWindow, AStatementAtB590JumpsOverIt) {
  Compiled r;
  CompileBody("END", r, 0xB590);
  ASSERT_TRUE(r.ok) << r.message;
  std::string expected = "7E B8 00";
  for (uint32_t a = 0xB593; a < 0xB800; ++a) expected += " FF";
  EXPECT_EQ(r.bytes, expected + " BE 14 00 C7 39");
}

TEST(EepromWindow, AStatementBeforeB580StaysWhereItIs) {
  Compiled r;
  CompileBody("END", r, 0xB57F);
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_EQ(r.bytes, "BE 14 00 C7 39");
}

// Long statements started at every address before the window: every byte in the window
// is fill, and the code before it ends with the jump over it.
TEST(EepromWindow, NoCodeByteLandsInItFromAnyStart) {
  const std::string programs[] = {
      "A$ = \"" + std::string(200, 'Q') + "\" + \"" + std::string(100, 'R') + "\"",
      "A% = 1 + 2 * 3 - 4 > 5 AND B% OR C% + PEEK(7) + ABS(D%) + ASC(\"Z\")",
      "PRINT A; B \\ 3; \"X\" \\ 2; SPC(4); A * -B OR NOT A AND B; A < B; SGN(A)",
      "FOR I% = 1 TO 10 : FOR X = 1 TO 2 STEP 0.5 : NEXT X : NEXT I%",
      "DIM A%(3,4,5) : A%(1,2,3) = A%(3,2,1) : READ S$, A, B%",
      Lines({"IF A$ = \"X\" THEN ON A% GOSUB L, L ELSE WHILE A : REPEAT : UNTIL B : WEND",
             "L: RETURN"}),
      "L: INPUT \"N\"; A$, A, A% : GET K$ : INC A%, 300 : POKE 1, 2 : CALL 3 : GOTO L",
  };
  TempDir dir;
  for (const std::string& program : programs) {
    dir.Write("T.KTF", program);
    for (uint32_t start = 0xB480; start <= 0xB5FD; ++start) {
      Compiled r;
      BasicReport report;
      r.ok = CompileBasicBody(dir.Path("T.KTF"), DefaultEntries(), uint16_t(start), r.code,
                              report);
      ASSERT_TRUE(r.ok) << program << " at " << start << ": " << report.messages.Get(6);
      if (start + HeldBytes(r.code) <= 0xB600) continue;
      uint32_t last = 0xB5FF;
      for (uint32_t a = 0xB600; a < 0xB800; ++a)
        ASSERT_EQ(At(r, uint16_t(start), a), 0xFF) << program << " at " << start;
      while (last >= start && At(r, uint16_t(start), last) == 0xFF) --last;
      ASSERT_GE(last, start + 2) << program << " at " << start;
      EXPECT_EQ(At(r, uint16_t(start), last - 2), 0x7E) << program << " at " << start;
      EXPECT_EQ(At(r, uint16_t(start), last - 1), 0xB8) << program << " at " << start;
      EXPECT_EQ(At(r, uint16_t(start), last), 0x00) << program << " at " << start;
    }
  }
}

}  // namespace
}  // namespace tuko::test
