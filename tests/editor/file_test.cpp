// Loading and saving: no character of a text is lost, and a shortage of memory never
// costs the user a line of the file.
#include <sys/stat.h>

#include "editor_helper.h"

namespace tuko {
namespace {

using test::EditorFixture;

struct LoadCase {
  const char* what;
  std::string bytes;   // the file
  std::string lines;   // the text loaded, lines joined by "\n"
  std::string saved;   // the file written back unchanged
  bool split = false;  // the user is told that lines were split
};

const std::string L200 = std::string(79, 'a') + std::string(79, 'b') + std::string(42, 'c');

const LoadCase LoadCases[] = {
    {"CR LF lines", "ab\r\ncd\r\n", "ab\ncd", "ab\r\ncd\r\n"},
    {"LF only", "ab\ncd\n", "ab\ncd", "ab\r\ncd\r\n"},
    {"CR only", "ab\rcd\r", "ab\ncd", "ab\r\ncd\r\n"},
    {"mixed line ends", "ab\ncd\r\nef\rgh", "ab\ncd\nef\ngh", "ab\r\ncd\r\nef\r\ngh\r\n"},
    {"no line end after the last line", "ab\r\ncd", "ab\ncd", "ab\r\ncd\r\n"},
    {"empty lines at the end stay", "ab\r\n\r\n\r\n", "ab\n\n", "ab\r\n\r\n\r\n"},
    {"empty file", "", "", "\r\n"},
    {"the text ends at Ctrl-Z", "ab\r\ncd\r\n\x1A" "garbage", "ab\ncd", "ab\r\ncd\r\n"},
    {"tabs are kept", "\tLDAA\t#5\r\n", "\tLDAA\t#5", "\tLDAA\t#5\r\n"},
    {"bytes 128 to 255 are kept", "\x84\x94\x81\xE1\xFF\xC4\r\n", "\x84\x94\x81\xE1\xFF\xC4",
     "\x84\x94\x81\xE1\xFF\xC4\r\n"},
    {"control codes are kept", std::string("a\x01\x00\x1B" "b\r\n", 7),
     std::string("a\x01\x00\x1B" "b", 5), std::string("a\x01\x00\x1B" "b\r\n", 7)},
    {"trailing blanks are removed on saving", "ab  \r\n   \r\ncd\r\n", "ab  \n   \ncd",
     "ab\r\n\r\ncd\r\n"},
    {"a line of exactly 79 characters is one line", std::string(79, 'x') + "\r\n",
     std::string(79, 'x'), std::string(79, 'x') + "\r\n"},
    {"a 200-character line becomes 79, 79 and 42", L200 + "\r\nz\r\n",
     std::string(79, 'a') + "\n" + std::string(79, 'b') + "\n" + std::string(42, 'c') + "\nz",
     std::string(79, 'a') + "\r\n" + std::string(79, 'b') + "\r\n" + std::string(42, 'c') +
         "\r\nz\r\n",
     true},
    {"a line past 255 characters loses nothing", std::string(300, 'q'),
     std::string(79, 'q') + "\n" + std::string(79, 'q') + "\n" + std::string(79, 'q') + "\n" +
         std::string(63, 'q'),
     std::string(79, 'q') + "\r\n" + std::string(79, 'q') + "\r\n" + std::string(79, 'q') +
         "\r\n" + std::string(63, 'q') + "\r\n",
     true},
};

class Loading : public EditorFixture, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(Loading, KeepsEveryCharacterAndSavesCrLf) {
  const LoadCase& c = GetParam();
  OpenBytes(c.bytes);
  EXPECT_EQ(Text(), c.lines);
  EXPECT_FALSE(ed->Truncated);
  const bool told = Row(1).find("Lange Zeilen wurden geteilt") != std::string::npos;
  EXPECT_EQ(told, c.split);
  Keys("{F2}");
  EXPECT_TRUE(ed->QuitEditor);
  EXPECT_EQ(tmp.Read("T.KTF"), c.saved);
}

INSTANTIATE_TEST_SUITE_P(Files, Loading, ::testing::ValuesIn(LoadCases),
                         test::CaseName<LoadCase>);

TEST_F(EditorFixture, FileThatDoesNotExistGivesOneEmptyLine) {
  files.TextName = "NEU.KTF";
  files.TextPath = tmp.Path("NEU.KTF");
  ed = std::make_unique<Editor>(screen, files);
  StartEditor(*ed);
  EXPECT_EQ(EditorLineCount(*ed), 1);
  Keys("abc{F2}");
  EXPECT_EQ(tmp.Read("NEU.KTF"), "abc\r\n");
}

TEST_F(EditorFixture, SplitLinesAreToldOnceUntilTheNextKey) {
  OpenBytes(L200);
  EXPECT_EQ(Row(1).substr(0, 27), "Lange Zeilen wurden geteilt");
  EXPECT_EQ(keys.bells, 1);
  Keys("{Nul}");
  EXPECT_EQ(Row(1).substr(0, 11), "TUKO-Editor");
}

TEST_F(EditorFixture, TypedUmlautsAreSavedInCodePage437) {
  Open("");
  Keys("\x84\x94\x81{F2}");
  EXPECT_EQ(tmp.Read("T.KTF"), "\x84\x94\x81\r\n");
}

// The budget a text of `lines` lines of `width` characters takes, with `spare` bytes
// left over.
int64_t BudgetFor(int lines, int width, int64_t spare) {
  TextStore probe;
  for (int i = 1; i < lines; ++i) AppendLine(probe);
  for (LineNode* l = probe.FirstLine; l; l = l->Next) SetLineText(probe, l, std::string(size_t(width), 'x'));
  return probe.Used + spare;
}

std::string FileOf(int lines, int width) {
  std::string bytes;
  for (int i = 0; i < lines; ++i) bytes += std::string(size_t(width), 'x') + "\r\n";
  return bytes;
}

// A full store adds no line, says so with a bell, and editing and saving go on.
TEST_F(EditorFixture, FullStoreAddsNoLineButKeepsEditing) {
  // Room for one more empty line, and less than 1024 bytes left.
  OpenBytes(FileOf(20, 40), BudgetFor(20, 40, MemoryFull + 8));
  ASSERT_FALSE(ed->Truncated);
  ASSERT_EQ(EditorLineCount(*ed), 20);
  Keys("{Down*19}{End}{Enter}");
  EXPECT_EQ(EditorLineCount(*ed), 21);
  EXPECT_EQ(Row(1).substr(59, 17), "Speichermangel !!");
  EXPECT_EQ(keys.bells, 1);
  Keys("{Enter}");
  EXPECT_EQ(EditorLineCount(*ed), 21);
  EXPECT_EQ(Row(1).substr(59, 16), "Speicher voll !!");
  EXPECT_EQ(keys.bells, 2);
  EXPECT_FALSE(ed->QuitEditor);
  Keys("{Up}{Home}ok");
  EXPECT_EQ(EditorLineText(*ed, 20), "ok" + std::string(40, 'x'));
  Keys("{F2}");
  EXPECT_TRUE(ed->QuitEditor);
  EXPECT_EQ(tmp.Read("T.KTF"), FileOf(19, 40) + "ok" + std::string(40, 'x') + "\r\n\r\n");
}

// A text that did not fit whole says so, and is saved over its file only after a yes.
TEST_F(EditorFixture, TruncatedTextIsNotSavedOverItsFileWithoutAYes) {
  const std::string whole = FileOf(50, 40);
  OpenBytes(whole, BudgetFor(20, 40, 0));
  EXPECT_TRUE(ed->Truncated);
  EXPECT_LT(EditorLineCount(*ed), 50);
  EXPECT_EQ(Row(1).substr(0, 44), "Text unvollst\x84ndig geladen: Speicher voll !!");
  Keys("{F2}n");
  EXPECT_FALSE(ed->QuitEditor);
  EXPECT_EQ(tmp.Read("T.KTF"), whole);
  Keys("{Down}{F2}j");
  EXPECT_TRUE(ed->QuitEditor);
  EXPECT_EQ(tmp.Read("T.KTF"), FileOf(EditorLineCount(*ed), 40));
}

TEST_F(EditorFixture, SavingIntoAReadOnlyDirectoryFailsAndEditingGoesOn) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes everywhere";
  Open("abc");
  ASSERT_EQ(chmod(tmp.Dir().c_str(), 0555), 0);
  Keys("x{F2}");
  chmod(tmp.Dir().c_str(), 0755);
  EXPECT_FALSE(ed->QuitEditor);
  EXPECT_EQ(tmp.Read("T.KTF"), "abc\r\n");
  EXPECT_EQ(keys.pausedMs, 1000);
  EXPECT_EQ(Row(2).substr(0, 4), "xabc");  // the text is back on the screen
  EXPECT_EQ(Text(), "xabc");
}

}  // namespace
}  // namespace tuko
