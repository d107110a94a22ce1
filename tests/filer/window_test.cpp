// The filer's window: the frame as drawn, the list pages and the size fields.
#include <gtest/gtest.h>

#include "filer/window.h"
#include "platform/screen.h"

namespace tuko {
namespace {

// `keys` must stand before `screen`, because members are built in order of declaration and the
// screen is constructed from it.
struct WindowTest : ::testing::Test {
  MemoryBackend keys;
  Screen screen{keys};
  std::string Row(int row) { return Cp437ToUtf8(screen.RowText(row)); }
  // `len` cells from (col, row), as Unicode text.
  std::string Cells(int col, int row, int len) {
    // Columns count from 1 and the cut is made on code page 437 text, where one byte is one cell.
    // Cutting after the conversion would split frame characters, which take three bytes each in
    // UTF-8.
    return Cp437ToUtf8(screen.RowText(row).substr(col - 1, len));
  }
};

TEST_F(WindowTest, FrameRowsAreDrawnAsTheWindowFixesThem) {
  const std::string blankRow = "║" + std::string(76, ' ') + "║  ";
  std::string top = "╔";
  for (int i = 0; i < 76; ++i) top += "═";
  // Index r - 1 holds screen row r. The null entries are rows 1, 2 and 4, which are checked
  // separately because they are built from parts or depend on the prompt.
  const char* const rows[23] = {
      nullptr, nullptr,
      "╠════════════════════════════════════════════════════════════════════════════╣",
      nullptr,
      "╠═════════════════════════════════════════════╦══════════════════╦═══════════╣",
      "║ Dateien                                     ║  Verzeichnisse   ║ Laufwerk  ║",
      "╟──────────────────────┬──────────────────────╫──────────────────╫───────────╢",
      "║                      │                      ║                  ║  <F1> A:  ║",
      "╟──────────────────────┤                      ╟──────────────────╢  <F2> B:  ║",
      "║                      │                      ║                  ║  <F3> C:  ║",
      "║                      │                      ║                  ║  <F4> D:  ║",
      "║                      │                      ║                  ║  <F5> E:  ║",
      "║                      │                      ║                  ║           ║",
      "║                      │                      ║                  ║           ║",
      "║                      │                      ║                  ║           ║",
      "║                      │                      ║                  ║           ║",
      "║                      │                      ║                  ╟───────────╢",
      "║                      │                      ║                  ║ total     ║",
      "║                      │                      ║                  ║        kB ║",
      "║                      │                      ║                  ╟───────────╢",
      "║                      ├──────────────────────╫──────────────────╢ frei      ║",
      "║                      │                      ║                  ║        kB ║",
      "╚══════════════════════╧══════════════════════╩══════════════════╩═══════════╝",
  };
  DrawWindow(screen, "Welche Datei ausw\x84hlen ?");
  // The frame is 78 columns wide, so the two blanks at the end of each expected row are columns 79
  // and 80 of the screen.
  EXPECT_EQ(Row(1), top + "╗  ");
  EXPECT_EQ(Row(2), "║ TUKO - Filer   Welche Datei auswählen ? <RET> = anderer Name" +
                        std::string(15, ' ') + "║  ");
  EXPECT_EQ(Row(4), blankRow);
  for (int r = 3; r <= 23; ++r)
    if (rows[r - 1]) {
      EXPECT_EQ(Row(r), std::string(rows[r - 1]) + "  ") << "row " << r;
    }
}

// The prompt gives way to the fixed hint: the 21 cells of " <RET> = anderer Name" fill columns 57
// to 77, right up to the frame at 78. The check of row 3 shows that nothing wrapped onto it.
TEST_F(WindowTest, LongPromptStaysInsideTheFrame) {
  DrawWindow(screen, std::string(90, 'x'));
  EXPECT_EQ(Cells(78, 2, 1), "║");
  EXPECT_EQ(Cells(57, 2, 21), " <RET> = anderer Name");
  EXPECT_EQ(Cells(1, 3, 1), "╠");
}

// Numbering from 100 keeps three digits in each name for the counts used here, so the expected
// cells all have the same width.
std::vector<std::string> Names(int n) {
  std::vector<std::string> names;
  for (int i = 0; i < n; ++i) {
    std::string name = "F";
    name += std::to_string(100 + i);
    name += ".KTF";
    names.push_back(name);
  }
  return names;
}

// A page holds 26 files, one for each letter: A to M in rows 10 to 22 of the left column, N to Z
// in rows 8 to 20 of the right one. The two rows missing from each column carry the PgUp and PgDn
// marks.
TEST_F(WindowTest, FilePagesAndTheirMarks) {
  DrawWindow(screen, "p");
  auto files = Names(30);
  DrawFiles(screen, files, 0, true);
  EXPECT_EQ(Cells(3, 10, 20), "<A>    F100.KTF     ");
  EXPECT_EQ(Cells(3, 22, 20), "<M>    F112.KTF     ");
  EXPECT_EQ(Cells(26, 8, 20), "<N>    F113.KTF     ");
  EXPECT_EQ(Cells(26, 20, 20), "<Z>    F125.KTF     ");
  EXPECT_EQ(Cells(4, 8, 8), "        ");
  EXPECT_EQ(Cells(27, 22, 8), "v   PgDn");
  // Drawing a list parks the cursor at this cell in the title row.
  EXPECT_EQ(screen.WhereX(), 77);
  EXPECT_EQ(screen.WhereY(), 2);

  // Page 1 starts at index 26, hence F126. The window is not redrawn in between, so DrawFiles
  // itself has to blank the slots and the mark left by page 0.
  DrawFiles(screen, files, 1, true);
  EXPECT_EQ(Cells(3, 10, 20), "<A>    F126.KTF     ");
  EXPECT_EQ(Cells(3, 13, 20), "<D>    F129.KTF     ");
  EXPECT_EQ(Cells(3, 14, 20), std::string(20, ' '));
  EXPECT_EQ(Cells(26, 8, 20), std::string(20, ' '));
  EXPECT_EQ(Cells(4, 8, 8), "^   PgUp");
  EXPECT_EQ(Cells(27, 22, 8), "        ");
  // The frame between the two columns is untouched.
  EXPECT_EQ(Cells(24, 10, 1), "│");
  EXPECT_EQ(Cells(47, 8, 1), "║");
}

// The mark appears when files > (page + 1) * 26. On page 1 that limit is 52, so 52 files show no
// mark and 53 do. Cases share one screen, so a mark from the case before must also be wiped.
TEST_F(WindowTest, PgDnMarkAtThePageBorder) {
  struct Case { int files, page; bool more; } cases[] = {
      {0, 0, false}, {26, 0, false}, {27, 0, true}, {27, 1, false}, {52, 1, false}, {53, 1, true}};
  for (const Case& c : cases) {
    DrawFiles(screen, Names(c.files), c.page, true);
    EXPECT_EQ(Cells(27, 22, 8), c.more ? "v   PgDn" : "        ") << c.files << " files, page " << c.page;
  }
}

TEST_F(WindowTest, EmptyListsSayNoEntry) {
  DrawWindow(screen, "p");
  // A full page is drawn first so that the empty list has something to clear; otherwise leftovers
  // in the right column would go unnoticed.
  DrawFiles(screen, Names(30), 0, true);
  DrawFiles(screen, {}, 0, true);
  EXPECT_EQ(Cells(3, 10, 20), "... no entry ...    ");
  EXPECT_EQ(Cells(26, 20, 20), std::string(20, ' '));
  // The `readable` argument picks the text for an empty list. This one fills all 20 cells of the
  // slot.
  DrawFiles(screen, {}, 0, false);
  EXPECT_EQ(Cells(3, 10, 20), "... nicht lesbar ...");
  DrawDirs(screen, {}, 0);
  EXPECT_EQ(Cells(50, 10, 16), "... no entry ...");
  EXPECT_EQ(Cells(66, 10, 1), "║");
}

// A directory page has 11 slots in rows 10 to 20. The keys run on from "9" to ":", the next
// character in ASCII. With 13 entries, page 0 ends at DIR19 and page 1 holds DIR20 and DIR21.
TEST_F(WindowTest, DirectoryPagesAndTheirMarks) {
  DrawWindow(screen, "p");
  std::vector<std::string> dirs = {".."};
  for (int i = 0; i < 12; ++i) dirs.push_back(std::string("DIR") + std::to_string(10 + i));
  DrawDirs(screen, dirs, 0);
  EXPECT_EQ(Cells(50, 10, 16), "<0>   ..        ");
  EXPECT_EQ(Cells(50, 19, 16), "<9>   DIR18     ");
  EXPECT_EQ(Cells(50, 20, 16), "<:>   DIR19     ");
  EXPECT_EQ(Cells(51, 8, 8), "        ");
  EXPECT_EQ(Cells(51, 22, 7), "v   End");
  DrawDirs(screen, dirs, 1);
  EXPECT_EQ(Cells(50, 10, 16), "<0>   DIR20     ");
  EXPECT_EQ(Cells(50, 11, 16), "<1>   DIR21     ");
  EXPECT_EQ(Cells(50, 12, 16), std::string(16, ' '));
  EXPECT_EQ(Cells(51, 8, 8), "^   Home");
  EXPECT_EQ(Cells(51, 22, 8), "        ");
}

// File names get 13 cells and directory names 10, the "~" included: 12 and 9 characters of the
// name survive. One extra cell is read on each side to show what follows the slot, a blank for
// files and the frame for directories.
TEST_F(WindowTest, LongNamesAreCutInsideTheirSlots) {
  DrawWindow(screen, "p");
  DrawFiles(screen, {"a_very_long_file_name.ktf"}, 0, true);
  DrawDirs(screen, {"a_long_directory"}, 0);
  EXPECT_EQ(Cells(3, 10, 21), "<A>    a_very_long_~ ");
  EXPECT_EQ(Cells(24, 10, 1), "│");
  EXPECT_EQ(Cells(50, 10, 17), "<0>   a_long_di~║");
}

// Of the 73 characters 54 are drawn, "C:\" and 51 letters, in columns 3 to 56. The rest of the row
// stays blank up to the frame.
TEST_F(WindowTest, CurrentDirectoryIsCutWhereItIsDrawn) {
  DrawWindow(screen, "p");
  ShowDirectory(screen, "C:\\" + std::string(70, 'D'));
  EXPECT_EQ(Cells(3, 4, 54), "C:\\" + std::string(51, 'D'));
  EXPECT_EQ(Cells(57, 4, 22), std::string(21, ' ') + "║");
}

// The number moves to the next unit once it passes 999999, and each division by 1024 drops the
// remainder: 1000000 kB become 976 MB, and 5 kB plus 1023 bytes stay 5 kB. An unknown size leaves
// the digits blank whatever `bytes` holds.
TEST(SizeFieldTest, SizesFitTheirSixColumns) {
  const uint64_t K = 1024;
  struct Case { bool known; uint64_t bytes; const char* field; } cases[] = {
      {true, 0, "     0 kB"},
      {true, 5 * K + 1023, "     5 kB"},
      {true, 999999 * K, "999999 kB"},
      {true, 1000000 * K, "   976 MB"},
      {true, 2 * K * K * K * K, "  2048 GB"},
      {true, 3 * K * K * K * K * K, "  3072 TB"},
      {false, 12345, "       kB"},
  };
  for (const Case& c : cases) EXPECT_EQ(SizeField(c.known, c.bytes), c.field) << c.bytes;
}

}  // namespace
}  // namespace tuko
