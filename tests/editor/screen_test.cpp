// What the editor shows: the status line, the text rows, the block, scrolling.
#include "editor/editor_parts.h"
#include "editor_helper.h"

namespace tuko {
namespace {

using test::EditorFixture;
using test::Numbered;

// Reads characters, brightness and cursor from the in-memory screen after key scripts. The status
// line takes up a new position on the way to the next key, so tests of it end their script with
// {Nul}, while text rows can be read straight after typing. This constant is the 42-character
// start of that line, and the typing mode follows it.
const std::string Status = "TUKO-Editor:  <F2> save+exit   <F10> exit ";

TEST_F(EditorFixture, NewFileShowsOneEmptyLineAndTheStatus) {
  files.TextName = "NEU.KTF";
  files.TextPath = tmp.Path("NEU.KTF");
  ed = std::make_unique<Editor>(screen, files);
  StartEditor(*ed);
  Keys("{Nul}");
  EXPECT_EQ(EditorLineCount(*ed), 1);
  EXPECT_EQ(Row(1).substr(0, 48), Status + "Insert");
  // substr counts from 0 and screen.At from 1, so offset 59 is column 60. Four places hold the
  // column and five the line.
  EXPECT_EQ(Row(1).substr(59, 9), "   1    1");
  EXPECT_FALSE(screen.At(1, 1).bright);
  EXPECT_FALSE(screen.At(60, 1).bright);
  for (int row = 2; row <= 25; ++row) EXPECT_EQ(Row(row), std::string(80, ' ')) << row;
  EXPECT_EQ(screen.WhereX(), 1);
  EXPECT_EQ(screen.WhereY(), 2);
}

TEST_F(EditorFixture, StatusShowsOverwriteAndThePosition) {
  Open("abcdef\nxyz");
  // {Down} keeps column 5 although "xyz" has only three characters.
  Keys("{Ins}{Right*4}{Down}{Nul}");
  EXPECT_EQ(Row(1).substr(0, 51), Status + "Overwrite");
  EXPECT_EQ(Row(1).substr(59, 9), "   5    2");
  EXPECT_EQ(screen.WhereX(), 5);
  EXPECT_EQ(screen.WhereY(), 3);
}

TEST_F(EditorFixture, SecondKeyOfAGroupIsShown) {
  Open("abc");
  keys.Type("\x11");  // ^Q, and no second key yet
  // ^Q is drawn before the second key is asked for. The empty script then throws out of EditorKey,
  // and the screen stays as it was during the wait.
  EXPECT_THROW(EditorKey(*ed), MemoryBackend::ScriptEnded);
  EXPECT_EQ(Row(1).substr(77, 2), "^Q");
}

TEST_F(EditorFixture, TextRowsShowTheLinesFromTheTopLine) {
  Open(Numbered(40));
  EXPECT_EQ(Row(2).substr(0, 7), "line 1 ");
  EXPECT_EQ(Row(25).substr(0, 8), "line 24 ");
  EXPECT_TRUE(screen.At(1, 2).bright);
}

TEST_F(EditorFixture, DownOnRow24ScrollsAndShowsTheNextLineOnRow25) {
  Open(Numbered(40));
  Keys("{Down*22}");
  EXPECT_EQ(Row(24).substr(0, 8), "line 23 ");
  EXPECT_EQ(Row(25).substr(0, 8), "line 24 ");
  Keys("{Down}{Nul}");
  EXPECT_EQ(Row(1).substr(0, 48), Status + "Insert");
  EXPECT_EQ(Row(2).substr(0, 7), "line 2 ");
  EXPECT_EQ(Row(24).substr(0, 8), "line 24 ");
  EXPECT_EQ(Row(25).substr(0, 8), "line 25 ");
  EXPECT_TRUE(screen.At(1, 25).bright);
  EXPECT_EQ(screen.WhereY(), 24);
  // The whole screen drawn again from the record shows the same.
  std::vector<std::string> rows;
  for (int r = 2; r <= 25; ++r) rows.push_back(Row(r));
  RedrawText(*ed);
  for (int r = 2; r <= 25; ++r) EXPECT_EQ(Row(r), rows[size_t(r - 2)]) << r;
}

TEST_F(EditorFixture, ScrollingToTheEndLeavesRowsBelowEmpty) {
  Open(Numbered(30));
  Keys("{PgDn}{PgDn}");
  EXPECT_EQ(Row(2).substr(0, 8), "line 30 ");
  for (int row = 3; row <= 25; ++row) EXPECT_EQ(Row(row), std::string(80, ' ')) << row;
}

TEST_F(EditorFixture, ShownBlockIsLowIntensity) {
  Open(Numbered(10));
  Keys("{Down*4}^KB{Down*3}^K^K");
  for (int row = 2; row <= 11; ++row) {
    const bool inBlock = row >= 6 && row <= 9;
    EXPECT_EQ(screen.At(1, row).bright, !inBlock) << row;
  }
  // Hiding keeps the marks, so the second ^KH brings the same block back.
  Keys("^KH");
  for (int row = 2; row <= 11; ++row) EXPECT_TRUE(screen.At(1, row).bright) << row;
  Keys("^KH");
  EXPECT_FALSE(screen.At(1, 6).bright);
}

TEST_F(EditorFixture, BlockIsShownOnlyWithBothMarksInOrder) {
  Open(Numbered(10));
  Keys("{Down*7}^KK");
  EXPECT_FALSE(ed->store.BlockShown);
  Keys("{Up*3}^KB");
  EXPECT_TRUE(ed->store.BlockShown);
  Keys("{Down*4}^KB");  // begin on line 9, after the end on line 8
  EXPECT_FALSE(ed->store.BlockShown);
  Keys("^KH");
  EXPECT_FALSE(ed->store.BlockShown);
}

TEST_F(EditorFixture, TypedCharactersAreDrawnAtOnce) {
  Open("abc");
  Keys("{Right}XY");
  EXPECT_EQ(Row(2).substr(0, 6), "aXYbc ");
  // {Left} goes from column 4 to 3, so z replaces the Y.
  Keys("{Ins}{Left}z");
  EXPECT_EQ(Row(2).substr(0, 6), "aXzbc ");
  Keys("{Home}{Del}");
  EXPECT_EQ(Row(2).substr(0, 6), "Xzbc  ");
}

// Control codes in the text are shown as their glyphs: the cells hold the codes, which
// the terminal draws as code page 437 shows them.
TEST_F(EditorFixture, ControlCharactersAreCellsOfTheirOwn) {
  // The literal is split after \x7F because the b would otherwise be read as another hex digit.
  OpenBytes(std::string("a\x01\x09\x1B\x7F" "b\r\n", 8));
  EXPECT_EQ(Row(2).substr(0, 6), std::string("a\x01\x09\x1B\x7F" "b", 6));
  for (int col = 2; col <= 5; ++col) {
    const char32_t glyph = Cp437ToUnicode(screen.At(col, 2).ch);
    EXPECT_TRUE(glyph >= 0x80) << col;  // never a control code on the terminal
  }
}

}  // namespace
}  // namespace tuko
