// Reading and writing blocks, saving, and the file-name prompts.
#include "editor_helper.h"
#include "platform/printer.h"

namespace tuko {
namespace {

using test::EditorFixture;
using test::Numbered;

// The editor working in the temporary directory, so names typed at a prompt are its own.
struct InTempDir : EditorFixture {
  // The current directory belongs to the whole process, so it is saved before the change and put
  // back in TearDown; otherwise the next test would start in this one's directory.
  void SetUp() override {
    home = CurrentDirectory();
    ASSERT_TRUE(ChangeDirectory(tmp.Dir()));
  }
  void TearDown() override { ChangeDirectory(home); }
  std::string home;
};

TEST_F(InTempDir, WriteBlockAddsKtfToANameWithoutExtension) {
  Open("a  \nb\nc");
  Keys("^KB{Down}^KK^KWTEST\r");
  EXPECT_EQ(tmp.Read("TEST.KTF"), "a  \r\nb\r\n");  // lines as stored
  Keys("^KWTEST.TXT\r");
  EXPECT_EQ(tmp.Read("TEST.TXT"), "a  \r\nb\r\n");
  EXPECT_EQ(Row(1).substr(0, 11), "TUKO-Editor");
  EXPECT_EQ(keys.pausedMs, 0);
}

TEST_F(InTempDir, EmptyNameOrEscCancelsTheFileCommands) {
  Open("a\nb");
  Keys("^KB^KK^KW\r^KW  \r^KWNAME\x1b^KR\r^KRB.KTF\x1b");
  // A default-made directory_iterator is the end, so this counts the entries. The single one is
  // the text being edited; a file from a cancelled prompt would make it two.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tmp.Dir()), {}), 1);  // T.KTF
  EXPECT_FALSE(FileExists(tmp.Path(".KTF")));
  EXPECT_FALSE(FileExists(tmp.Path("NAME.KTF")));
  EXPECT_EQ(Text(), "a\nb");
  EXPECT_EQ(keys.pausedMs, 0);
  EXPECT_EQ(Row(1).substr(0, 11), "TUKO-Editor");
}

TEST_F(InTempDir, WriteBlockThatCannotBeWrittenIsTold) {
  Open("a\nb");
  Keys("^KB^KK^KWnodir/X.KTF\r");
  ASSERT_EQ(keys.shownAtPause.size(), 1u);
  EXPECT_EQ(keys.shownAtPause[0].substr(0, 38), "Datei konnte nicht geschrieben werden ");
  // The message stands in row 1 for one second; shownAtPause holds what was there at that moment,
  // since the status line replaces it afterwards.
  EXPECT_EQ(keys.pausedMs, 1000);
}

TEST_F(InTempDir, WriteBlockOverAReadOnlyFileLeavesIt) {
  tmp.Write("RO.KTF", "old\r\n");
  chmod(tmp.Path("RO.KTF").c_str(), 0444);
  Open("a\nb");
  Keys("^KB^KK^KWRO.KTF\r");
  EXPECT_EQ(tmp.Read("RO.KTF"), "old\r\n");
  ASSERT_EQ(keys.shownAtPause.size(), 1u);
  EXPECT_EQ(keys.shownAtPause[0].substr(0, 37), "Datei konnte nicht geschrieben werden");
}

TEST_F(InTempDir, ReadBlockInsertsAndMarksTheLines) {
  tmp.Write("B.KTF", "one\r\ntwo\nthree");
  Open(Numbered(20));
  Keys("{Down*9}^KRb\r");
  EXPECT_EQ(EditorLineCount(*ed), 23);
  EXPECT_EQ(EditorLineText(*ed, 9), "line 9");
  EXPECT_EQ(EditorLineText(*ed, 10), "one");
  EXPECT_EQ(EditorLineText(*ed, 12), "three");
  EXPECT_EQ(EditorLineText(*ed, 13), "line 10");
  EXPECT_EQ(ed->store.CursorLineNo, 10);
  EXPECT_EQ(ed->store.CursorRow, 11);
  EXPECT_EQ(ed->store.BlockStart, 10);
  EXPECT_EQ(ed->store.BlockEnd, 12);
  EXPECT_TRUE(ed->store.BlockShown);
  EXPECT_EQ(Row(11).substr(0, 4), "one ");
  EXPECT_FALSE(screen.At(1, 11).bright);
  EXPECT_TRUE(screen.At(1, 14).bright);
}

// Lines put in before the first line must also move TopLine, or the view would begin at x with the
// new lines hidden above it.
TEST_F(InTempDir, ReadBlockOnTheFirstLineBecomesTheTop) {
  tmp.Write("B.KTF", "one\r\ntwo\r\n");
  Open("x\ny");
  Keys("^KRB.KTF\r");
  EXPECT_EQ(Text(), "one\ntwo\nx\ny");
  EXPECT_EQ(ed->store.TopLine, ed->store.FirstLine);
  EXPECT_EQ(Row(2).substr(0, 4), "one ");
}

TEST_F(InTempDir, ReadBlockSplitsLongLinesAsLoadingDoes) {
  tmp.Write("B.KTF", std::string(100, 'q') + "\r\n");
  Open("x");
  Keys("^KRB\r");
  EXPECT_EQ(Text(), std::string(79, 'q') + "\n" + std::string(21, 'q') + "\nx");
  EXPECT_EQ(ed->store.BlockEnd, 2);
}

TEST_F(InTempDir, ReadingAnEmptyFileChangesNothing) {
  tmp.Write("E.KTF", "");
  Open(Numbered(5));
  Keys("{Down}^KB{Down}^KK^KH{Down}^KRE\r");
  EXPECT_EQ(Text(), Numbered(5));
  EXPECT_EQ(ed->store.BlockStart, 2);
  EXPECT_EQ(ed->store.BlockEnd, 3);
  EXPECT_FALSE(ed->store.BlockShown);
  EXPECT_EQ(ed->store.CursorLineNo, 4);
}

TEST_F(InTempDir, ReadingAMissingFileIsTold) {
  Open("x");
  Keys("^KRNONE\r");
  ASSERT_EQ(keys.shownAtPause.size(), 1u);
  EXPECT_EQ(keys.shownAtPause[0].substr(0, 27), "Kann Datei nicht lesen ... ");
  EXPECT_EQ(Text(), "x");
  EXPECT_EQ(Row(1).substr(0, 11), "TUKO-Editor");
}

// A block that would overflow the store: what fits is read and marked, the user is told.
TEST_F(InTempDir, ReadingABlockThatWouldOverflowTheStore) {
  std::string big;
  for (int i = 0; i < 200; ++i) big += std::string(40, 'b') + "\r\n";
  tmp.Write("BIG.KTF", big);
  // The probe measures what 30 such lines take up, so the limit given to Open follows the size of
  // a line node instead of being a fixed number.
  TextStore probe;
  for (int i = 0; i < 30; ++i) SetLineText(probe, AppendLine(probe), std::string(40, 'b'));
  Open("x", probe.Used);  // room for about 30 such lines
  Keys("^KRBIG\r");
  const int32_t read = ed->store.BlockEnd;
  EXPECT_GT(read, 10);
  EXPECT_LT(read, 200);
  EXPECT_EQ(EditorLineCount(*ed), read + 1);
  EXPECT_EQ(EditorLineText(*ed, read + 1), "x");
  EXPECT_TRUE(ed->store.BlockShown);
  EXPECT_EQ(Row(1).substr(0, 45), "Block unvollst\x84ndig gelesen: Speicher voll !!");
  EXPECT_EQ(keys.bells, 1);
  EXPECT_FALSE(ed->QuitEditor);
  // Saving and leaving must still work after the store has run full.
  Keys("{F2}");
  EXPECT_TRUE(ed->QuitEditor);
}

TEST_F(InTempDir, CopyIntoAFullStoreStopsAndEditingGoesOn) {
  TextStore probe;
  for (int i = 0; i < 10; ++i) SetLineText(probe, AppendLine(probe), std::string(40, 'c'));
  std::string text;
  for (int i = 0; i < 10; ++i) text += (i ? "\n" : "") + std::string(40, 'c');
  // Room for the ten lines, the MemoryFull amount and a little more. Five lines are copied, but
  // fewer than five may fit: the checks allow 12 to 14 lines, that is two to four copies.
  Open(text, probe.Used + MemoryFull + 2 * int64_t(sizeof(LineNode)) + 70);
  Keys("^KB{Down*4}^KK{Down*2}^KC");
  EXPECT_GT(EditorLineCount(*ed), 11);
  EXPECT_LT(EditorLineCount(*ed), 15);
  EXPECT_EQ(Row(1).substr(59, 16), "Speicher voll !!");
  EXPECT_FALSE(ed->QuitEditor);
}

TEST_F(InTempDir, PrintingToAPrinterThatIsNotThereIsTold) {
  ThePrinter().SetTarget(tmp.Path("nodir/TUKO.LST"));
  Open("a\nb");
  Keys("^KB{Down}^KK^KP");
  EXPECT_EQ(Row(1).substr(0, 9), "Drucker (");
  EXPECT_NE(Row(1).find("nicht bereit"), std::string::npos);
  EXPECT_EQ(keys.bells, 1);
  Keys("{Nul}");
  EXPECT_EQ(Row(1).substr(0, 11), "TUKO-Editor");
  // The printer is not part of the fixture, so its target would otherwise carry over into later
  // tests.
  ThePrinter().SetTarget("");
}

TEST_F(InTempDir, SavingOverAReadOnlyFileFailsAndTheTextStays) {
  tmp.Write("T.KTF", "abc\r\n");
  // Made read-only before the editor opens it, so loading works and only the save is refused.
  chmod(tmp.Path("T.KTF").c_str(), 0444);
  OpenFile();
  Keys("x{F2}");
  EXPECT_FALSE(ed->QuitEditor);
  EXPECT_EQ(tmp.Read("T.KTF"), "abc\r\n");
  ASSERT_EQ(keys.shownAtPause.size(), 1u);
  EXPECT_NE(std::string(keys.shownAtPause[0]).find("Speichere T.KTF"), std::string::npos);
  EXPECT_EQ(screen.RowText(2).substr(0, 4), "xabc");
  EXPECT_EQ(Row(1).substr(0, 11), "TUKO-Editor");
}

TEST_F(InTempDir, SavingIntoADirectoryThatVanishedFails) {
  tmp.Write("sub/T.KTF", "abc\r\n");
  // TextName is the name shown in messages, TextPath the file really used; the two are set by hand
  // because the file lies in a subdirectory.
  files.TextName = "SUB\\T.KTF";
  files.TextPath = tmp.Path("sub/T.KTF");
  ed = std::make_unique<Editor>(screen, files);
  StartEditor(*ed);
  std::filesystem::remove_all(tmp.Path("sub"));
  Keys("x{F2}");
  EXPECT_FALSE(ed->QuitEditor);
  EXPECT_EQ(Text(), "xabc");
  Keys("^KDn");
  EXPECT_FALSE(ed->QuitEditor);
  // F2 with its failed save and ^KD with n both stay in the editor; F10 answered with j leaves,
  // and row 1 then says that the text was not saved.
  Keys("{F10}j");
  EXPECT_TRUE(ed->QuitEditor);
  EXPECT_EQ(Row(1).substr(0, 27), "SUB\\T.KTF nicht gespeichert");
}

// A name too long for one line is shortened at its start: the file's own name and the
// rest of the message stay on the line.
TEST_F(InTempDir, LeavingWithoutSavingKeepsTheEndOfALongName) {
  tmp.Write("T.KTF", "abc\r\n");
  std::string deep;
  // Each part has 13 characters, so the shown name comes to 3 + 8 * 13 + 10 = 117, well over the
  // 76 a message line holds.
  for (int i = 0; i < 8; ++i) deep += "VERZEICHNIS" + std::to_string(i) + "\\";
  files.TextName = "E:\\" + deep + "LETZTE.KTF";
  files.TextPath = tmp.Path("T.KTF");
  ed = std::make_unique<Editor>(screen, files);
  StartEditor(*ed);
  Keys("{F10}j");
  ASSERT_TRUE(ed->QuitEditor);
  std::string row = Row(1);
  row.erase(row.find_last_not_of(' ') + 1);
  EXPECT_EQ(row.substr(0, 3), "...");
  const std::string tail = "\\LETZTE.KTF nicht gespeichert";
  EXPECT_EQ(row.substr(row.size() - tail.size()), tail);
  EXPECT_LE(row.size(), 76u);
  EXPECT_EQ(Row(2).find_first_not_of(' '), std::string::npos) << "nothing ran over";
}

// Saving drops the blanks after ab and ends the last line with CR LF too, although the text has no
// line end there.
TEST_F(InTempDir, SavingWritesCrLfAndLeaves) {
  Open("ab  \ncd");
  Keys("{Down}{End}x^KS");
  EXPECT_TRUE(ed->QuitEditor);
  EXPECT_EQ(tmp.Read("T.KTF"), "ab\r\ncdx\r\n");
  // No temporary file is left beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tmp.Dir()), {}), 1);
}

}  // namespace
}  // namespace tuko
