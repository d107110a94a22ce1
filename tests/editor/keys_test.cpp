// Key scripts on the in-memory screen: start text and keys give the text and the cursor.
#include "editor_helper.h"

namespace tuko {
namespace {

using test::EditorFixture;
using test::Numbered;

// Runs key scripts through the whole editor and compares the outcome with table rows. A row's
// start text is written to a file and opened, its keys are fed in, and the resulting text, cursor
// and bell count are checked. A second table does the same for the block marks, starting from one
// fixed block. The tests after the tables cover marks at the very end of the text and opening at
// an error line, where the wanted line has to be set before the file is opened.
struct KeyCase {
  const char* what;
  std::string start;   // lines separated by "\n"
  std::string keys;
  std::string text;    // the text afterwards
  // Counted from 1. It may lie beyond the end of the line, up to column 80.
  int column;
  int32_t line;
  // Screen row. Row 1 is the status line, so line n of an unscrolled text stands on row n + 1.
  int row;
  // Bells since the fixture was built. With the default of 0, rows that give no number also assert
  // that nothing rang.
  int bells = 0;
};

// 79 characters is the longest line the store holds, so there is no room to insert here. {End}
// stops on the last character at column 79, where typing replaces it, while a word step goes on to
// column 80, where typing rings the bell.
const std::string A79 = std::string(79, 'a');

const KeyCase KeyCases[] = {
    // Cursor movement.
    {"Right stops at column 79", "", "{Right*100}", "", 79, 1, 2},
    {"Left stops at column 1", "abc", "{Right}{Left*3}", "abc", 1, 1, 2},
    {"^D and ^S move like Right and Left", "abc", "^D^D^D^S", "abc", 3, 1, 2},
    {"Up and Down keep the column beyond the end", "abcdef\nab\nabcdef",
     "{Right*7}{Down}{Down}", "abcdef\nab\nabcdef", 8, 3, 4},
    {"Up on the first line does nothing", "abc\ndef", "{Up}", "abc\ndef", 1, 1, 2},
    {"Down on the last line does nothing", "abc\ndef", "{Down*3}", "abc\ndef", 1, 2, 3},
    {"^E and ^X move like Up and Down", "a\nb\nc", "^X^X^E", "a\nb\nc", 1, 2, 3},
    {"Ctrl+Right to the start of the next word", "LDAA #$10,X", "{CtrlRight}",
     "LDAA #$10,X", 6, 1, 2},
    {"^F twice skips the dollar", "LDAA #$10,X", "^F^F", "LDAA #$10,X", 8, 1, 2},
    {"Ctrl+Left back to the start of the word", "LDAA #$10,X", "^F^F{CtrlLeft}",
     "LDAA #$10,X", 6, 1, 2},
    {"^A at column 1 stays", "abc def", "^A", "abc def", 1, 1, 2},
    {"a word step past a full line reaches column 80", A79, "{CtrlRight}", A79, 80, 1, 2},
    {"Home and End", "  abc  x", "{End}{Home}{End}", "  abc  x", 9, 1, 2},
    {"End of a full line is column 79", A79, "{End}", A79, 79, 1, 2},
    {"PgDn moves 24 lines with the view", Numbered(100), "{Down*3}{PgDn}", Numbered(100),
     1, 28, 5},
    {"PgDn near the end stops on the last line", Numbered(30), "{PgDn}{PgDn}",
     Numbered(30), 1, 30, 2},
    {"PgUp from the second page back to row and line", Numbered(100), "{PgDn}{Down}{PgUp}",
     Numbered(100), 1, 2, 3},
    {"PgUp near the start goes to the first line", Numbered(100), "{Down*5}{PgUp}",
     Numbered(100), 1, 1, 2},
    {"Ctrl+PgDn to the end of the text keeps the row", Numbered(100), "{Down*5}{Right}{CtrlPgDn}",
     Numbered(100), 1, 100, 7},
    {"Ctrl+PgUp to the start of the text", Numbered(100), "{CtrlPgDn}{CtrlPgUp}",
     Numbered(100), 1, 1, 2},
    {"^Q E to the top of the screen", Numbered(100), "{Down*10}^QE", Numbered(100), 1, 2, 3},
    {"^Q X to the bottom of the screen", Numbered(100), "^Qx", Numbered(100), 1, 23, 24},
    {"^Q X stops on the last line", Numbered(5), "^Q^X", Numbered(5), 1, 5, 6},
    {"^Z on row 2 takes the cursor to row 3", Numbered(50), "^Z", Numbered(50), 1, 3, 3},
    {"^Z keeps row 3 and moves down the text", Numbered(50), "^Z^Z", Numbered(50), 1, 4, 3},
    {"^Z lower on the screen keeps the line", Numbered(50), "{Down*9}^Z", Numbered(50), 1, 10, 10},
    {"^W at the start of the text does nothing", Numbered(50), "{Down}^W", Numbered(50), 1, 2, 3},
    {"^W after ^Z", Numbered(50), "{Down*9}^Z^W", Numbered(50), 1, 10, 11},
    {"^W on row 24 takes the cursor up a line", Numbered(50), "{Down*30}^W", Numbered(50),
     1, 30, 24},
    {"Down on row 24 scrolls", Numbered(50), "{Down*23}{Down}", Numbered(50), 1, 25, 24},
    {"Up on row 3 scrolls back", Numbered(50), "{Down*30}{Up*22}{Up}", Numbered(50), 1, 8, 3},

    // Typing.
    {"typing inserts", "abc", "{Right}xy", "axybc", 4, 1, 2},
    {"Ins switches to overwrite", "abc", "{Ins}xy", "xyc", 3, 1, 2},
    {"typing beyond the end fills with blanks", "abc", "{Right*9}x", "abc      x  ", 11, 1, 2},
    {"typing into a full line rings the bell", A79, "x", A79, 1, 1, 2, 1},
    {"typing at column 79 of a full line replaces the last character", A79, "{End}x",
     std::string(78, 'a') + "x", 79, 1, 2},
    {"overwrite at column 80 rings the bell", A79, "{Ins}{CtrlRight}x", A79, 80, 1, 2, 1},
    {"insert at column 80 rings the bell", A79 + "\nb", "{CtrlRight}{Down}x", A79 + "\nb", 80, 2, 3, 1},
    {"F1 types a semicolon", "x", "{F1}", ";x", 2, 1, 2},
    {"umlauts and bytes 128 to 255 are typed as they come", "", "\x84\x94\x81\xE1\xFF",
     "\x84\x94\x81\xE1\xFF ", 6, 1, 2},
    {"a zero of its own does nothing", "abc", "{Nul}", "abc", 1, 1, 2},
    {"an extended key without a command types its scan code", "", "{F3}", "=  ", 2, 1, 2},

    // Deleting.
    {"Del deletes the character under the cursor", "abc", "{Del}", "bc", 1, 1, 2},
    {"^G at the end of the line does nothing", "abc\ndef", "{End}^G", "abc\ndef", 4, 1, 2},
    {"Backspace deletes left of the cursor", "abc", "{End}{BS}", "ab", 3, 1, 2},
    {"character 127 is Backspace", "abc", "{End}{Rubout}", "ab", 3, 1, 2},
    {"Backspace beyond the end only moves", "abc", "{Right*6}{BS}", "abc", 6, 1, 2},
    {"Backspace at column 1 joins to the line above", "abc\ndef", "{Down}{BS}", "abcdef", 4, 1, 2},
    {"Backspace joins up to 79 characters", std::string(40, 'a') + "\n" + std::string(39, 'b'),
     "{Down}^H", std::string(40, 'a') + std::string(39, 'b'), 41, 1, 2},
    {"Backspace rings when the joined line is too long",
     std::string(40, 'a') + "\n" + std::string(40, 'b'), "{Down}{BS}",
     std::string(40, 'a') + "\n" + std::string(40, 'b'), 1, 2, 3, 1},
    {"Backspace on the first line at column 1 rings", "abc", "{BS}", "abc", 1, 1, 2, 1},
    {"^T deletes the rest of the word and its delimiters", "LDAA  #5", "^T", "#5", 1, 1, 2},
    {"^T in the middle of a word", "LDAA  #5", "{Right*2}^T", "LD#5", 3, 1, 2},
    {"^T at the end of the line joins the next", "abc\ndef", "{End}^T", "abcdef", 4, 1, 2},
    {"^T on the last line rings", "abc", "{End}^T", "abc", 4, 1, 2, 1},
    {"^T rings when the joined line is too long", std::string(40, 'a') + "\n" + std::string(40, 'b'),
     "{End}^T", std::string(40, 'a') + "\n" + std::string(40, 'b'), 41, 1, 2, 1},
    {"^Y deletes the line", "abc\ndef\nghi", "{Right}^Y", "def\nghi", 1, 1, 2},
    {"^Y on the last line does nothing", "abc\ndef", "{Down}^Y", "abc\ndef", 1, 2, 3},
    {"^Q Y deletes to the end of the line", "abcdef", "{Right*2}^QY", "ab", 3, 1, 2},
    {"^Q Y at column 1 of a full line leaves it empty", A79, "^Q^Y", "", 1, 1, 2},

    // Lines.
    {"Enter splits the line", "abcdef", "{Right*3}{Enter}", "abc\ndef", 1, 2, 3},
    {"Enter at the end adds an empty line", "abc\nxyz", "{End}{Enter}", "abc\n\nxyz", 1, 2, 3},
    {"Enter in overwrite mode only moves down", "abcdef\nxyz", "{Ins}{Right*3}{Enter}",
     "abcdef\nxyz", 1, 2, 3},
    {"^N splits and the cursor stays", "abcdef", "{Right*3}^N", "abc\ndef", 4, 1, 2},
    {"^N splits in overwrite mode too", "abcdef", "{Ins}{Right*3}^N", "abc\ndef", 4, 1, 2},
    {"Enter on row 24 scrolls", Numbered(30), "{Down*22}{End}{Enter}",
     Numbered(23) + "\n\n" + "line 24\nline 25\nline 26\nline 27\nline 28\nline 29\nline 30",
     1, 24, 24},

    // Tabs.
    {"Tab goes to the next word of the line above", "LDAA  #5\n", "{Down}{Tab}",
     "LDAA  #5\n       ", 7, 2, 3},
    {"Tab in overwrite mode only moves", "LDAA  #5\n", "{Ins}{Down}^I", "LDAA  #5\n", 7, 2, 3},
    {"Tab on the first line moves 8 columns", "", "{Ins}{Tab}{Tab}", "", 17, 1, 2},
    {"Tab on the first line inserts 8 blanks", "x", "{Tab}", "        x", 9, 1, 2},
    {"Shift+Tab on the first line", "        x", "{Right*8}{ShiftTab}", "x", 1, 1, 2},
    {"^O back to the word above", "LDAA  #5\n      x", "{Down}{Right*6}^O", "LDAA  #5\nx", 1, 2, 3},
    {"back tab in overwrite mode only moves", "LDAA  #5\n      x", "{Ins}{Down}{Right*6}^O",
     "LDAA  #5\n      x", 1, 2, 3},
};

// A table row runs as a test of its own on a newly built fixture, so overwrite mode, bells and
// marks do not carry over to the next row.
class KeyScript : public EditorFixture, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyScript, GivesTextAndCursor) {
  const KeyCase& c = GetParam();
  // Open ends the last piece with CR LF too, so "LDAA  #5\n" gives two lines, the second one
  // empty, and "" gives a single empty line.
  Open(c.start);
  Keys(c.keys);
  EXPECT_EQ(Text(), c.text);
  EXPECT_EQ(ed->store.CursorColumn, c.column);
  EXPECT_EQ(ed->store.CursorLineNo, c.line);
  EXPECT_EQ(ed->store.CursorRow, c.row);
  EXPECT_EQ(keys.bells, c.bells);
  // Keys() stops feeding once QuitEditor is set, so this also shows that the script ran to its
  // end.
  EXPECT_FALSE(ed->QuitEditor);
  // The view agrees with the cursor: the line on the cursor's row is the cursor's line.
  EXPECT_EQ(Row(c.row).substr(0, LineLength(ed->store.CurrentLine)),
            std::string(GetLineText(ed->store.CurrentLine)));
}

// CaseName turns everything but letters and digits into '_', and GoogleTest refuses duplicate
// names in a suite, so the `what` texts must still differ after that.
INSTANTIATE_TEST_SUITE_P(Keys, KeyScript, ::testing::ValuesIn(KeyCases),
                         test::CaseName<KeyCase>);

// The block marks follow the lines they mark when lines are added and removed.
struct MarkCase {
  const char* what;
  std::string keys;   // on "line 1" ... "line 6", block marked on lines 2 to 4
  // First and last marked line, both inclusive and counted from 1; 0 stands for no mark.
  int32_t start, end;
  bool shown;
};

const MarkCase MarkCases[] = {
    {"a line split above the block moves it down", "{Enter}", 3, 5, true},
    {"a line split inside the block makes it longer", "{Down}{Enter}", 2, 5, true},
    {"a line split at its last line leaves it", "{Down*3}{End}{Enter}", 2, 4, true},
    {"a line removed above moves it up", "^Y", 1, 3, true},
    {"its first line removed: the next line is first", "{Down}^Y", 2, 3, true},
    {"its last line removed: the line before is last", "{Down*3}^Y", 2, 3, true},
    {"its last line joined to the one above", "{Down*3}{BS}", 2, 3, true},
    {"the line after it joined to its last", "{Down*3}{End}^T", 2, 4, true},
    {"its last line joined to the next", "{Down*2}{End}^T", 2, 3, true},
    {"a line removed below leaves it", "{Down*4}^Y", 2, 4, true},
    {"all its lines removed: no block", "{Down}^Y^Y^Y", 0, 0, false},
};

class MarkScript : public EditorFixture, public ::testing::WithParamInterface<MarkCase> {};

TEST_P(MarkScript, MarksFollowTheLines) {
  const MarkCase& c = GetParam();
  Open(Numbered(6));
  Keys("{Down}^KB{Down*2}^KK{CtrlPgUp}");
  // Stops the case here if the setup failed, since the marks checked below would then say nothing
  // about the keys under test.
  ASSERT_TRUE(ed->store.BlockShown);
  Keys(c.keys);
  EXPECT_EQ(ed->store.BlockStart, c.start);
  EXPECT_EQ(ed->store.BlockEnd, c.end);
  EXPECT_EQ(ed->store.BlockShown, c.shown);
}

INSTANTIATE_TEST_SUITE_P(Marks, MarkScript, ::testing::ValuesIn(MarkCases),
                         test::CaseName<MarkCase>);

// A block that ends on the last line, whose last line goes away: the mark stays on
// the text.
TEST_F(EditorFixture, BlockEndingOnTheLastLineStaysOnTheText) {
  Open(Numbered(5));
  Keys("{Down*3}^KB{Down}^KK");
  Keys("{BS}");
  EXPECT_EQ(ed->store.BlockStart, 4);
  EXPECT_EQ(ed->store.BlockEnd, 4);
  EXPECT_EQ(EditorLineCount(*ed), 4);
  EXPECT_LE(ed->store.BlockEnd, EditorLineCount(*ed));
}

// A start mark alone on the last line, which is joined to the line above: there is no
// line after it to take the mark, so it goes instead of standing past the text.
TEST_F(EditorFixture, AStartMarkOnTheLastLineJoinedAboveGoes) {
  for (const char* keys : {"{Down*2}^KB{BS}", "{Down*2}^KB{Up}{End}^T"}) {
    // Builds a new Editor on a rewritten file, so the second script does not start with marks from
    // the first.
    Open(Numbered(3));
    Keys(keys);
    EXPECT_EQ(EditorLineCount(*ed), 2) << keys;
    EXPECT_EQ(ed->store.BlockStart, 0) << keys;
    EXPECT_FALSE(ed->store.BlockShown) << keys;
  }
}

TEST_F(EditorFixture, ErrorLineOpensThereAndIsSetBack) {
  // Has to be set before Open, because the cursor is placed while the editor starts.
  files.ErrorLine = 40;
  Open(Numbered(100));
  EXPECT_EQ(ed->store.CursorLineNo, 40);
  EXPECT_EQ(ed->store.CursorColumn, 1);
  // The request is used up by the opening. The reset is visible here because the editor works on
  // the fixture's own FileSelection.
  EXPECT_EQ(files.ErrorLine, 1);
  EXPECT_FALSE(ed->store.BlockShown);
  EXPECT_EQ(Row(ed->store.CursorRow).substr(0, 7), "line 40");
}

TEST_F(EditorFixture, ErrorLineBeyondTheTextOpensOnTheLastLine) {
  files.ErrorLine = 70000;
  Open(Numbered(10));
  EXPECT_EQ(ed->store.CursorLineNo, 10);
  EXPECT_EQ(ed->store.CursorRow, 11);
  EXPECT_EQ(files.ErrorLine, 1);
}

TEST_F(EditorFixture, LineNumbersPastSixteenBits) {
  std::string text;
  for (int i = 1; i <= 70000; ++i) text += "x\r\n";
  // Past 65535: a line number kept in 16 bits would come out as 464.
  files.ErrorLine = 66000;
  OpenBytes(text);
  EXPECT_EQ(ed->store.CursorLineNo, 66000);
  // {Nul} changes nothing in the text but sends the editor through EditorKey once more, and with
  // that the status line takes up the new position.
  Keys("^KB{Down*2}^KK{Nul}");
  EXPECT_EQ(ed->store.BlockStart, 66000);
  EXPECT_EQ(ed->store.BlockEnd, 66002);
  // The column has four places and the line number five, so a five-digit line stands directly
  // against the column.
  EXPECT_EQ(Row(1).substr(59, 9), "   1" "66002");
}

}  // namespace
}  // namespace tuko
