#include "platform/screen.h"

#include <gtest/gtest.h>

namespace tuko {
namespace {

struct ScreenTest : ::testing::Test {
  MemoryBackend keys;
  Screen screen{keys};
};

TEST_F(ScreenTest, WritingPastColumn80WrapsAndPastRow25Scrolls) {
  screen.GotoXY(79, 1);
  screen.Write("abc");
  EXPECT_EQ(screen.At(79, 1).ch, 'a');
  EXPECT_EQ(screen.At(80, 1).ch, 'b');
  EXPECT_EQ(screen.At(1, 2).ch, 'c');

  screen.GotoXY(1, 2);
  screen.Write("second");
  screen.GotoXY(1, 25);
  screen.WriteLn("last");
  // Row 2 moved up to row 1; the old row 25 text is now on row 24.
  EXPECT_EQ(screen.RowText(1).substr(0, 6), "second");
  EXPECT_EQ(screen.RowText(24).substr(0, 4), "last");
  EXPECT_EQ(screen.WhereX(), 1);
  EXPECT_EQ(screen.WhereY(), 25);
}

TEST_F(ScreenTest, ControlCodesAreGlyphsAndIntensityIsKeptPerCell) {
  screen.HighVideo();
  screen.Write(std::string("\x01\r\n", 3));
  screen.LowVideo();
  screen.Write("x");
  EXPECT_EQ(screen.At(1, 1).ch, 1);
  EXPECT_EQ(screen.At(2, 1).ch, '\r');
  EXPECT_EQ(screen.At(3, 1).ch, '\n');
  EXPECT_TRUE(screen.At(1, 1).bright);
  EXPECT_FALSE(screen.At(4, 1).bright);
}

TEST_F(ScreenTest, ExtendedKeysArriveAsZeroThenScanCode) {
  keys.Press(Scan::F1);
  keys.Type("a");
  EXPECT_TRUE(screen.KeyPressed());
  EXPECT_EQ(screen.ReadKey(), 0);
  EXPECT_EQ(screen.ReadKey(), Scan::F1);
  EXPECT_EQ(screen.ReadKey(), 'a');
  EXPECT_FALSE(screen.KeyPressed());
  EXPECT_THROW(screen.ReadKey(), MemoryBackend::ScriptEnded);
}

// A program that polls and pauses until a key comes ends with the script instead of
// polling for ever (the editor's replace question blinks so).
TEST_F(ScreenTest, PollingPastTheScriptEndsItAsAReadDoes) {
  keys.Type("a");
  EXPECT_TRUE(screen.KeyPressed());
  EXPECT_EQ(screen.ReadKey(), 'a');
  auto pollUntilKey = [&] {
    while (!screen.KeyPressed()) screen.Pause(100);
  };
  EXPECT_THROW(pollUntilKey(), MemoryBackend::ScriptEnded);
  EXPECT_GT(keys.pausedMs, MemoryBackend::PollLimitMs);
}

// Keys typed ahead, a key a poll has seen and the second half of an extended key are
// all thrown away; a key pressed once the program waits is not, and polls do not see it.
TEST_F(ScreenTest, DropTypeAheadKeepsOnlyKeysPressedLater) {
  keys.Type("ab");
  keys.Press(Scan::F2);
  keys.Answer("y");
  EXPECT_TRUE(screen.KeyPressed());  // sees "a"
  screen.DropTypeAhead();
  EXPECT_EQ(keys.dropped, 2);        // "b" and F2; "a" was already with the screen
  EXPECT_FALSE(screen.KeyPressed());
  EXPECT_EQ(screen.ReadKeyTimeout(10), KeyNone);
  EXPECT_EQ(screen.ReadKey(), 'y');
  keys.Press(Scan::F3);
  EXPECT_EQ(screen.ReadKey(), 0);
  screen.DropTypeAhead();
  EXPECT_FALSE(screen.KeyPressed());  // the scan code went with it
  EXPECT_TRUE(keys.ScriptDone());
}

// While the terminal is too small, keys are held back: neither a poll nor a read sees
// them. Once it is large enough they come, in order, before later ones.
TEST_F(ScreenTest, KeysWaitWhileTheTerminalIsTooSmall) {
  keys.SetSize(60, 20);
  keys.Type("q");
  keys.Press(Scan::F1);
  EXPECT_FALSE(screen.KeyPressed());
  EXPECT_EQ(screen.ReadKeyTimeout(10), KeyNone);
  EXPECT_THROW(screen.ReadKey(), MemoryBackend::ScriptEnded);  // it would wait
  keys.Resize(80, 25);
  keys.Type("x");
  EXPECT_EQ(screen.ReadKey(), 'q');
  EXPECT_EQ(screen.ReadKey(), 0);
  EXPECT_EQ(screen.ReadKey(), Scan::F1);
  EXPECT_EQ(screen.ReadKey(), 'x');
  // Smaller again: a key typed meanwhile comes with the next resize only.
  keys.Resize(80, 24);
  keys.Type("y");
  keys.Resize(81, 30);
  keys.Type("z");
  EXPECT_EQ(screen.ReadKey(), 'y');
  EXPECT_EQ(keys.ScriptDone(), false);  // "z" is still to come: "y" came at the resize
  EXPECT_EQ(screen.ReadKey(), 'z');
  EXPECT_TRUE(keys.ScriptDone());
}

TEST_F(ScreenTest, ReadLineEchoesAndHonoursBackspace) {
  keys.Type("abx\bc\r");
  screen.GotoXY(5, 3);
  EXPECT_EQ(screen.ReadLine(), "abc");
  EXPECT_EQ(screen.RowText(3).substr(4, 4), "abc ");
  EXPECT_EQ(screen.WhereY(), 4);
}

TEST_F(ScreenTest, ReadLineEndsAtEscWhenAsked) {
  bool escaped = false;
  keys.Type("ab\x1b" "cd\x1b\r");
  EXPECT_EQ(screen.ReadLine(79, &escaped), "ab");
  EXPECT_TRUE(escaped);
  EXPECT_EQ(screen.ReadLine(), "cd");  // without it Esc is no key of line input
  EXPECT_TRUE(keys.ScriptDone());
}

TEST(Cp437, MapsGlyphsBothWays) {
  struct Case { uint8_t code; const char* utf8; };
  const Case cases[] = {{0x84, "ä"}, {0xE1, "ß"}, {0xDA, "┌"}, {0xC4, "─"}, {0x01, "☺"},
                        {0x0D, "♪"}, {0x7F, "⌂"}, {0xCD, "═"}, {'A', "A"}};
  for (const Case& c : cases) {
    std::string one(1, char(c.code));
    if (c.code != 0x0D) {
      EXPECT_EQ(Cp437ToUtf8(one), c.utf8) << int(c.code);
    }
    EXPECT_EQ(Utf8ToCp437(c.utf8), one) << c.utf8;
  }
  EXPECT_EQ(Utf8ToCp437("a\xE2\x82\xAC" "b"), "a?b");  // the euro sign is not in code page 437
  EXPECT_EQ(Utf8ToCp437("\xC3"), "?");                // cut sequence
}

}  // namespace
}  // namespace tuko
