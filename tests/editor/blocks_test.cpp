// The ^K block commands and the search commands, as key scripts on the in-memory screen.
#include "editor_helper.h"

namespace tuko {
namespace {

using test::EditorFixture;
using test::Numbered;

// The numbered lines in the given order, "5-8" standing for lines 5 to 8.
std::string Order(std::initializer_list<std::pair<int, int>> runs) {
  std::string text;
  for (auto [from, to] : runs)
    for (int i = from; i <= to; ++i) text += (text.empty() ? "" : "\n") + ("line " + std::to_string(i));
  return text;
}

// The fields from text on are the state expected after the keys. Line and row belong together: the
// first text row is 2, so row - 2 is the distance from the top line. Start and end are 0 when no
// block is left.
struct BlockCase {
  const char* what;
  int lines;          // the text: "line 1" ... "line n"
  std::string keys;
  std::string text;
  int32_t line;
  int row;
  int32_t start, end;
  bool shown;
};

// Marks lines a to b and leaves the cursor on line c (c below b, or c above a).
std::string Mark(int a, int b, int c) {
  // Starting from the top each time makes the steps countable: a - 1 downs to the first mark, b -
  // a to the second, c - 1 to the cursor's place. Mark(5, 8, 2) takes 4, 3 and 1.
  std::string keys = "^QR";
  for (int i = 1; i < a; ++i) keys += "{Down}";
  keys += "^KB";
  for (int i = a; i < b; ++i) keys += "{Down}";
  keys += "^KK^QR";
  for (int i = 1; i < c; ++i) keys += "{Down}";
  return keys;
}

const BlockCase BlockCases[] = {
    {"copy above the block: the marks move with the lines", 12, Mark(5, 8, 2) + "^KC",
     Order({{1, 1}, {5, 8}, {2, 12}}), 2, 3, 9, 12, true},
    {"copy below the block leaves the marks", 8, Mark(2, 3, 6) + "^Kc",
     Order({{1, 5}, {2, 3}, {6, 8}}), 6, 7, 2, 3, true},
    {"copy onto the top row", 10, Mark(2, 3, 1) + "^K^C", Order({{2, 3}, {1, 10}}),
     1, 2, 4, 5, true},
    {"copy with the cursor in the block does nothing", 10, Mark(5, 8, 5) + "{Down}^KC",
     Numbered(10), 6, 7, 5, 8, true},
    {"move a block above the cursor", 30, Mark(5, 8, 20) + "^KV",
     Order({{1, 4}, {9, 19}, {5, 8}, {20, 30}}), 16, 17, 16, 19, true},
    {"move a block below the cursor", 12, Mark(5, 8, 2) + "^KV",
     Order({{1, 1}, {5, 8}, {2, 4}, {9, 12}}), 2, 3, 2, 5, true},
    {"move a block below the cursor on the first line", 6, Mark(3, 4, 1) + "^KV",
     Order({{3, 4}, {1, 2}, {5, 6}}), 1, 2, 1, 2, true},
    {"move with the top line inside the block", 60, Mark(15, 25, 1) + "{Down*39}^KV",
     Order({{1, 14}, {26, 39}, {15, 25}, {40, 60}}), 29, 3, 29, 39, true},
    {"move a block from line 1 to just below it", 6, Mark(1, 3, 4) + "^KV",
     Numbered(6), 1, 2, 1, 3, true},
    {"move a block from line 1 with the top line in it", 40, Mark(1, 10, 30) + "^KV",
     Order({{11, 29}, {1, 10}, {30, 40}}), 20, 3, 20, 29, true},
    {"move with the cursor in the block does nothing", 10, Mark(5, 8, 8) + "^KV",
     Numbered(10), 8, 9, 5, 8, true},
    {"delete a block", 10, Mark(5, 8, 10) + "^KY", Order({{1, 4}, {9, 10}}), 4, 5, 0, 0, false},
    {"delete a block at the start", 5, Mark(1, 2, 5) + "^KY", Order({{3, 5}}), 1, 2, 0, 0, false},
    {"delete a block at the end", 5, Mark(4, 5, 1) + "^KY", Order({{1, 3}}), 3, 4, 0, 0, false},
    {"delete the whole text", 5, Mark(1, 5, 1) + "^KY", "", 1, 2, 0, 0, false},
    {"delete without a shown block does nothing", 5, Mark(1, 5, 1) + "^KH^KY", Numbered(5),
     1, 2, 1, 5, false},
    {"^Q B and ^Q K go to the block's ends", 40, Mark(5, 30, 2) + "^QK", Numbered(40), 30, 24,
     5, 30, true},
    {"^Q B back to its start", 40, Mark(5, 30, 2) + "^QK^QB", Numbered(40), 5, 3, 5, 30, true},
    {"^Q B without a shown block does nothing", 40, Mark(5, 30, 2) + "^KH^QB", Numbered(40),
     2, 3, 5, 30, false},
};

// EditorFixture is already a gtest Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class BlockScript : public EditorFixture, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(BlockScript, GivesTextCursorAndMarks) {
  const BlockCase& c = GetParam();
  Open(Numbered(c.lines));
  Keys(c.keys);
  EXPECT_EQ(Text(), c.text);
  EXPECT_EQ(ed->store.CursorLineNo, c.line);
  EXPECT_EQ(ed->store.CursorRow, c.row);
  EXPECT_EQ(ed->store.BlockStart, c.start);
  EXPECT_EQ(ed->store.BlockEnd, c.end);
  EXPECT_EQ(ed->store.BlockShown, c.shown);
  // The view is whole: the top line is the line the cursor's row says, and the screen
  // shows the text from it.
  const int32_t topNo = ed->store.CursorLineNo - ed->store.CursorRow + 2;
  // ASSERT, because a number below 1 names no line that could be compared next.
  ASSERT_GE(topNo, 1);
  EXPECT_EQ(EditorLineText(*ed, topNo), std::string(GetLineText(ed->store.TopLine)));
  const std::string cursorLine = EditorLineText(*ed, c.line);
  EXPECT_EQ(Row(c.row).substr(0, cursorLine.size()), cursorLine);
}

INSTANTIATE_TEST_SUITE_P(Blocks, BlockScript, ::testing::ValuesIn(BlockCases),
                         test::CaseName<BlockCase>);

struct SearchCase {
  const char* what;
  std::string start;
  std::string keys;
  std::string text;
  // Columns count from 1. After a match this is the column behind it: ABC in "foo ABC bar" fills
  // columns 5 to 7, which gives 8.
  int column;
  int32_t line;
  int bells = 0;
  std::string told = "";   // row 1 during the pause, when there is one
};

// A search starts at the cursor itself. That is why ^L after a found match goes on to the next
// one, while after N, which leaves the cursor on the match, it offers the same place again. The
// two length cases sit on either side of the 79 columns of a line: 73 characters with 3 replaced
// by 10 make 80 and are refused with a bell, replaced by 9 they make exactly 79.
const SearchCase SearchCases[] = {
    {"find ignores case and stands after the match", "xyz\nfoo ABC bar\nabc", "^QFabc\r",
     "xyz\nfoo ABC bar\nabc", 8, 2},
    {"^L finds the next occurrence", "xyz\nfoo ABC bar\nabc", "^QFabc\r^L",
     "xyz\nfoo ABC bar\nabc", 4, 3},
    {"a match may begin at the cursor", "abcabc", "^QFabc\r^L", "abcabc", 7, 1},
    {"find from the middle of a line", "abc abc", "{Right}^QFabc\r", "abc abc", 8, 1},
    {"not found", "xyz", "^QFabc\r", "xyz", 1, 1, 0, "abc nicht gefunden ...."},
    {"an empty pattern is never found", "xyz", "^QF\r", "xyz", 1, 1, 0, " nicht gefunden ...."},
    {"^L without a search", "xyz", "^L", "xyz", 1, 1, 0, " nicht gefunden ...."},
    {"replace answered with J", "a cat here", "^QAcat\rdog\rj", "a dog here", 6, 1},
    {"replace answered with Y", "a cat here", "^QAcat\rdog\rY", "a dog here", 6, 1},
    {"replace answered with N leaves the line", "a cat here", "^QAcat\rdog\rn",
     "a cat here", 3, 1},
    {"^L after N offers the same place again", "a cat cat", "^QAcat\rdog\rn^Lj",
     "a dog cat", 6, 1},
    {"^L replaces one occurrence at a time", "cat cat\ncat", "^QAcat\rdog\rj^Lj^Ln",
     "dog dog\ncat", 1, 2},
    {"replace not found", "xyz", "^QAcat\rdog\r", "xyz", 1, 1, 0, "cat nicht gefunden ....."},
    {"a replacement too long for the line rings and is skipped",
     "cat" + std::string(70, '.'), "^QAcat\r" + std::string(10, 'L') + "\rj",
     "cat" + std::string(70, '.'), 1, 1, 1},
    {"a replacement that just fits", "cat" + std::string(70, '.'),
     "^QAcat\r" + std::string(9, 'L') + "\rj", std::string(9, 'L') + std::string(70, '.'), 10, 1},
    {"find moves the found line onto the cursor's row", test::Numbered(50),
     "{Down*3}^QFline 40\r", test::Numbered(50), 8, 40},
};

class SearchScript : public EditorFixture, public ::testing::WithParamInterface<SearchCase> {};

TEST_P(SearchScript, GivesTextAndCursor) {
  const SearchCase& c = GetParam();
  Open(c.start);
  Keys(c.keys);
  EXPECT_EQ(Text(), c.text);
  EXPECT_EQ(ed->store.CursorColumn, c.column);
  EXPECT_EQ(ed->store.CursorLineNo, c.line);
  EXPECT_EQ(keys.bells, c.bells);
  if (c.told.empty()) {
    EXPECT_EQ(keys.pausedMs, 0);
  } else {
    ASSERT_EQ(keys.shownAtPause.size(), 1u);
    // The added blank makes sure the message ends there; without it, four dots would also match a
    // message with five.
    EXPECT_EQ(keys.shownAtPause[0].substr(0, c.told.size() + 1), c.told + " ");
    EXPECT_EQ(keys.pausedMs, 1000);
  }
  EXPECT_EQ(Row(1).substr(0, 11), "TUKO-Editor");
}

INSTANTIATE_TEST_SUITE_P(Search, SearchScript, ::testing::ValuesIn(SearchCases),
                         test::CaseName<SearchCase>);

TEST_F(EditorFixture, ALongAnswerDoesNotStayOnTheText) {
  Open("first\nsecond");
  // Together with their prompts, such answers may need more than the 80 columns of row 1, so the
  // text rows below must be whole again afterwards.
  Keys("{Down}^QA" + std::string(60, 'z') + "\r" + std::string(70, 'y') + "\r");
  EXPECT_EQ(Row(2).substr(0, 6), "first ");
  EXPECT_EQ(Row(3).substr(0, 7), "second ");
}

TEST_F(EditorFixture, FindKeepsTheRowOfTheCursor) {
  Open(Numbered(50));
  Keys("{Down*3}^QFline 40\r");
  EXPECT_EQ(ed->store.CursorRow, 5);
  EXPECT_EQ(Row(5).substr(0, 8), "line 40 ");
}

TEST_F(EditorFixture, ReplaceAsksWithTheCursorOnTheMatch) {
  Open("a cat here");
  Keys("^QAcat\rdog\rn");
  // Without this flag the test would pass even if the question never came, since the loop would
  // skip every entry. Other prompts are recorded too and are passed over by their text in row 1.
  bool asked = false;
  for (const auto& a : keys.asked) {
    if (a.row1.substr(0, 15) != "Ersetzen j/n : ") continue;
    asked = true;
    EXPECT_EQ(a.col, 3);
    EXPECT_EQ(a.row, 2);
  }
  EXPECT_TRUE(asked);
}

// Made from a fuzz input: keys that end at the replace question, where the cursor blinks
// until a key comes, end the script there and change nothing.
TEST_F(EditorFixture, KeysEndingAtTheReplaceQuestionEndThere) {
  Open("a cat here");
  // The script running out is thrown through the editor's key loop, so Keys does not return
  // normally; the text is still there to be compared.
  EXPECT_THROW(Keys("^QAcat\rdog\r"), MemoryBackend::ScriptEnded);
  EXPECT_EQ(Text(), "a cat here");
}

}  // namespace
}  // namespace tuko
