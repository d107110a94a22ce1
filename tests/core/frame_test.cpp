#include "core/frame.h"

#include <gtest/gtest.h>

namespace tuko {
namespace {

struct FrameTest : ::testing::Test {
  MemoryBackend keys;
  Screen screen{keys};
};

TEST_F(FrameTest, BoxSpansColumns1To79FromTopToBottomPlusTwo) {
  DrawBox(screen, 1, 4);
  EXPECT_EQ(screen.RowText(1).substr(0, 79), "\xDA" + std::string(77, '\xC4') + "\xBF");
  for (int row = 2; row <= 5; ++row)
    EXPECT_EQ(screen.RowText(row).substr(0, 79), "\xB3" + std::string(77, ' ') + "\xB3");
  EXPECT_EQ(screen.RowText(6).substr(0, 79), "\xC0" + std::string(77, '\xC4') + "\xD9");
  EXPECT_EQ(screen.At(80, 1).ch, ' ');
  EXPECT_EQ(screen.RowText(7), std::string(80, ' '));
}

TEST_F(FrameTest, MessagesAreShownAtColumn3AndEmptied) {
  MessageLines lines;
  lines.Set(1, "Fehler in Zeile : 3");
  lines.Set(6, std::string(80, 'x'));  // cut to 76 when stored
  ShowMessages(screen, lines);
  EXPECT_EQ(screen.RowText(10)[0], '\xDA');
  EXPECT_EQ(screen.RowText(17)[0], '\xC0');
  EXPECT_EQ(screen.RowText(11).substr(2, 19), "Fehler in Zeile : 3");
  EXPECT_EQ(screen.RowText(16).substr(2, 76), std::string(76, 'x'));
  EXPECT_EQ(screen.At(79, 16).ch, 0xB3);  // the frame's right edge stays
  EXPECT_TRUE(lines.Empty());
  EXPECT_EQ(screen.WhereX(), 79);  // after the sixth line
  EXPECT_EQ(screen.WhereY(), 16);
}

TEST_F(FrameTest, ABellInAMessageRingsAndTakesNoCell) {
  MessageLines lines;
  lines.Set(3, "\afalsche Wertzuweisung");
  ShowMessages(screen, lines);
  EXPECT_EQ(keys.bells, 1);
  EXPECT_EQ(screen.RowText(13).substr(2, 21), "falsche Wertzuweisung");
}

TEST_F(FrameTest, ProgressFigureWalksItsPathAndComesBack) {
  auto face = [&] {
    for (int row = 12; row <= 14; ++row)
      for (int col = 1; col <= 80; ++col)
        if (screen.At(col, row).ch == 1) return std::pair{col, row};
    return std::pair{0, 0};
  };
  // Find where the figure stands now (the counter lives for the whole run).
  ProgressTick(screen);
  auto start = face();
  int figures = 0;
  std::vector<std::pair<int, int>> seen;
  for (int i = 0; i < 128; ++i) {
    ProgressTick(screen);
    seen.push_back(face());
  }
  EXPECT_EQ(seen.back(), start);
  for (int row = 12; row <= 14; ++row)
    for (int col = 1; col <= 80; ++col) figures += screen.At(col, row).ch == 1;
  EXPECT_EQ(figures, 1);  // each tick erases the last figure
  // After column 70 row 14 comes column 71 row 14, then the turn back to 70.
  auto at = std::find(seen.begin(), seen.end(), std::pair{70, 13});
  ASSERT_NE(at, seen.end());
  auto next = at + 1 == seen.end() ? seen.begin() : at + 1;
  EXPECT_EQ(*next, (std::pair{70, 14}));
  auto after = next + 1 == seen.end() ? seen.begin() : next + 1;
  EXPECT_EQ(*after, (std::pair{71, 14}));
}

TEST_F(FrameTest, WaitingForms) {
  keys.Type("x");
  keys.Key(27);
  EXPECT_FALSE(WaitReturnOrEscape(screen));  // "x" is ignored
  keys.Type("\r");
  EXPECT_TRUE(WaitReturnOrEscape(screen));
  keys.Press(Scan::F1);
  keys.Type("qh");
  EXPECT_EQ(AskKey(screen, "SHN"), 'H');
  keys.Press(Scan::Down);
  WaitAnyKey(screen);
  EXPECT_EQ(screen.RowText(25).substr(0, 9), "Taste ...");
  EXPECT_TRUE(keys.ScriptDone());
}

}  // namespace
}  // namespace tuko

namespace tuko {
namespace {

// A long name is shortened at its start, so its end (the file's own name) stays; the
// line keeps to a message line's width.
TEST(FileNames, AreShortenedAtTheirStart) {
  std::string deep = "/home/user/" + std::string(120, 'd') + "/PROG.KBF";
  std::string line = NamedLine("Fehler beim Einlesen von ", deep);
  EXPECT_EQ(line.size(), MessageMax);
  EXPECT_EQ(line.substr(0, 28), "Fehler beim Einlesen von ...");
  EXPECT_EQ(line.substr(line.size() - 9), "/PROG.KBF");
  std::string withTail = NamedLine("File ", deep, " nicht vorhanden");
  EXPECT_EQ(withTail.size(), MessageMax);
  EXPECT_EQ(withTail.substr(withTail.size() - 25), "/PROG.KBF nicht vorhanden");
  EXPECT_EQ(NamedLine("Lade ", "A.KBF"), "Lade A.KBF");  // short names stay whole
  EXPECT_EQ(FitName("ABCDEF", 2), "EF");
}

// A line printed at the cursor stays inside the frame's inner columns 2 to 78.
TEST(FileNames, PrintLineKeepsInsideTheFrame) {
  MemoryBackend keys;
  Screen screen(keys);
  screen.GotoXY(78, 2);  // where the main screen leaves the cursor
  PrintLine(screen, "File " + std::string(70, 'x') + " nicht vorhanden");
  EXPECT_EQ(screen.At(1, 2).ch, ' ');
  EXPECT_EQ(screen.At(2, 2).ch, 'F');
  EXPECT_EQ(screen.At(79, 2).ch, ' ');
  EXPECT_EQ(screen.RowText(3), std::string(80, ' '));  // nothing wrapped
  EXPECT_EQ(screen.WhereY(), 3);
  screen.GotoXY(10, 5);
  PrintLine(screen, "kurz");
  EXPECT_EQ(screen.RowText(5).substr(9, 4), "kurz");
}

}  // namespace
}  // namespace tuko
