// The text store: line blocks, links, and the memory budget with its thresholds.
#include <gtest/gtest.h>

#include "editor/text_store.h"

namespace tuko {
namespace {

// Exercises the text store directly, without screen or keys. Lines are nodes linked both ways,
// with their text in blocks of graded sizes. Used counts the bytes taken, and adding a line checks
// what is left of Budget. The tests watch when a block is replaced and move Budget to see when a
// line is refused.
TEST(TextStore, StartsWithOneEmptyLine) {
  TextStore t;
  ASSERT_NE(t.FirstLine, nullptr);
  EXPECT_EQ(t.FirstLine, t.LastLine);
  EXPECT_EQ(t.CurrentLine, t.FirstLine);
  EXPECT_EQ(t.TopLine, t.FirstLine);
  EXPECT_EQ(t.FirstLine->SizeClass, 0);
  EXPECT_EQ(GetLineText(t.FirstLine), "");
  EXPECT_EQ(t.CursorColumn, 1);
  EXPECT_EQ(t.CursorLineNo, 1);
  EXPECT_EQ(t.CursorRow, 2);
  EXPECT_EQ(t.BlockStart, 0);
  EXPECT_FALSE(t.BlockShown);
}

TEST(TextStore, BlocksGrowAndAreNotGivenBack) {
  TextStore t;
  LineNode* line = t.FirstLine;
  const int64_t empty = t.Used;
  SetLineText(t, line, std::string(20, 'x'));
  EXPECT_EQ(line->SizeClass, 2);
  EXPECT_EQ(t.Used, empty + 30);
  SetLineText(t, line, "abcde");
  EXPECT_EQ(line->SizeClass, 2);  // keeps its 30-byte block
  EXPECT_EQ(GetLineText(line), "abcde");
  SetLineText(t, line, std::string(40, 'y'));
  EXPECT_EQ(line->SizeClass, 3);
  // The 30-byte block is released when the 80-byte one replaces it; otherwise Used would be 110
  // above the start.
  EXPECT_EQ(t.Used, empty + 80);
  SetLineText(t, line, "");
  EXPECT_EQ(GetLineText(line), "");
  EXPECT_EQ(line->SizeClass, 3);
}

TEST(TextStore, SizeClassesByLength) {
  const struct { size_t length; int sizeClass; } cases[] = {
      {0, 0}, {1, 1}, {15, 1}, {16, 2}, {29, 2}, {30, 3}, {79, 3}};
  for (const auto& c : cases) {
    // A line does not go back to a smaller block, so one store reused for all lengths would give
    // the right classes only in rising order.
    TextStore t;
    SetLineText(t, t.FirstLine, std::string(c.length, 'a'));
    EXPECT_EQ(t.FirstLine->SizeClass, c.sizeClass) << c.length;
    EXPECT_EQ(GetLineText(t.FirstLine).size(), c.length);
  }
}

TEST(TextStore, TextIsCutTo79) {
  TextStore t;
  SetLineText(t, t.FirstLine, std::string(100, 'a'));
  EXPECT_EQ(LineLength(t.FirstLine), 79);
}

TEST(TextStore, LinesAreLinkedBothWays) {
  TextStore t;
  SetLineText(t, t.FirstLine, "b");
  // Both insertions are relative to CurrentLine, which stays on "b". If it moved to the new line,
  // "c" would land between "a" and "b".
  SetLineText(t, InsertLineBefore(t), "a");
  SetLineText(t, InsertLineAfter(t), "c");
  SetLineText(t, AppendLine(t), "d");
  std::string forward, backward;
  for (LineNode* l = t.FirstLine; l; l = l->Next) forward += GetLineText(l);
  for (LineNode* l = t.LastLine; l; l = l->Prev) backward += GetLineText(l);
  EXPECT_EQ(forward, "abcd");
  EXPECT_EQ(backward, "dcba");
  EXPECT_EQ(GetLineText(t.CurrentLine), "b");
  RemoveLine(t, t.FirstLine);
  RemoveLine(t, t.LastLine);
  EXPECT_EQ(GetLineText(t.FirstLine), "b");
  EXPECT_EQ(GetLineText(t.LastLine), "c");
  EXPECT_EQ(t.FirstLine->Prev, nullptr);
  EXPECT_EQ(t.LastLine->Next, nullptr);
}

TEST(TextStore, TheOnlyLineStays) {
  TextStore t;
  RemoveLine(t, t.FirstLine);
  ASSERT_NE(t.FirstLine, nullptr);
  EXPECT_EQ(t.FirstLine, t.LastLine);
}

TEST(TextStore, ReleasingGivesTheMemoryBack) {
  TextStore t;
  const int64_t one = t.Used;
  // i % 80 covers the lengths 0 to 79, so all size classes take part in the release.
  for (int i = 0; i < 100; ++i) SetLineText(t, AppendLine(t), std::string(size_t(i % 80), 'q'));
  EXPECT_GT(t.Used, one);
  InitTextStore(t);
  EXPECT_EQ(t.Used, one);
}

TEST(TextStore, ThresholdsApplyToWhatIsLeftOfTheBudget) {
  TextStore t;
  // The state is judged on what is left before the line is added. That is 1024 or more for the
  // first line, whose node then leaves 1023, so the second one finds memory low.
  t.Budget = t.Used + MemoryLow + int64_t(sizeof(LineNode)) - 1;
  EXPECT_NE(AppendLine(t), nullptr);  // still 1024 or more left at the check
  EXPECT_EQ(t.Memory, MemoryState::Enough);
  EXPECT_NE(AppendLine(t), nullptr);  // below 1024: added, but low
  EXPECT_EQ(t.Memory, MemoryState::Low);
  // One byte under the limit of 512: all three ways of adding return null and leave the list as it
  // was.
  t.Budget = t.Used + MemoryFull - 1;
  const LineNode* last = t.LastLine;
  EXPECT_EQ(AppendLine(t), nullptr);
  EXPECT_EQ(InsertLineAfter(t), nullptr);
  EXPECT_EQ(InsertLineBefore(t), nullptr);
  EXPECT_EQ(t.Memory, MemoryState::Full);
  EXPECT_EQ(t.LastLine, last);
  t.Budget = t.Used + MemoryFull;
  EXPECT_NE(AppendLine(t), nullptr);  // exactly 512 left: still a line
}

TEST(TextStore, LineAtCountsBothWays) {
  TextStore t;
  for (int i = 2; i <= 5; ++i) SetLineText(t, AppendLine(t), std::to_string(i));
  // Takes a node, that node's own line number and the wanted number, and follows the links forward
  // or backward by the difference. Past the last line it gives null.
  LineNode* third = LineAt(t.FirstLine, 1, 3);
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(GetLineText(third), "3");
  EXPECT_EQ(LineAt(third, 3, 1), t.FirstLine);
  EXPECT_EQ(LineAt(third, 3, 6), nullptr);
}

}  // namespace
}  // namespace tuko
