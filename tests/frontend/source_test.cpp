/*
 * Tests the source reader below the scanners: NextChar delivers a file character by character,
 * turns each kind of line end into CR LF and counts lines in MainLine, while the last characters
 * go into a ring that ReportError reads backwards to show the lines before an error. The first
 * error is final: it fills Messages, stops the reading and keeps its line for the editor. An
 * include file is opened in the midst of the main file, is read through the same NextChar calls,
 * and at its end the main text goes on where it was left.
 */
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "frontend/source.h"
#include "frontend_helper.h"

namespace tuko {
namespace {

using test::SourceFixture;

// Everything NextChar delivers up to the end of the text.
std::string ReadAll(SourceState& s) {
  std::string out;
  for (;;) {
    NextChar(s);
    // Tested before the character is added, so the zero delivered at the end is left out, while a
    // zero byte within the text is kept.
    if (s.AtTextEnd) return out;
    out += char(s.CurChar);
  }
}

struct LineEndCase {
  std::string text, delivered;
  // The value of MainLine after the end: one more than the line ends read.
  int32_t lines;
};

TEST(SourceReader, LineEndsCtrlZAndAllBytes) {
  // A CR joins only an LF right behind it: "a\r\r\nb" has two line ends, the lone CR and the pair,
  // and so three lines. Ctrl-Z ends the text wherever it stands. Its literal is split because c
  // and d would otherwise be read as further hex digits, and the text with a zero byte needs its
  // length given, or it would end at that byte.
  const LineEndCase cases[] = {
      {"a\r\nb", "a\r\nb", 2},
      {"a\nb\n", "a\r\nb\r\n", 3},
      {"a\rb\r", "a\r\nb\r\n", 3},
      {"a\r\r\nb", "a\r\n\r\nb", 3},
      {"ab\x1A" "cd\r\n", "ab", 1},
      {std::string("x\0y\x80\xFF", 5), std::string("x\0y\x80\xFF", 5), 1},
      {"", "", 1},
  };
  for (const auto& c : cases) {
    SourceFixture f;
    f.Open(c.text);
    EXPECT_EQ(ReadAll(f.state), c.delivered) << c.text;
    EXPECT_EQ(f.state.MainLine, c.lines) << c.text;
    EXPECT_TRUE(f.state.NoError);
  }
}

TEST(SourceReader, EndOfTextKeepsDeliveringZero) {
  SourceFixture f;
  f.Open("a");
  NextChar(f.state);
  EXPECT_EQ(f.state.CurChar, 'a');
  EXPECT_FALSE(f.state.AtTextEnd);
  for (int i = 0; i < 3; ++i) {
    NextChar(f.state);
    // A zero alone does not prove the end, since the text may contain one; AtTextEnd tells the two
    // apart.
    EXPECT_EQ(f.state.CurChar, 0);
    EXPECT_TRUE(f.state.AtTextEnd);
  }
}

TEST(SourceReader, PushedBackCharacterIsNotCountedTwice) {
  SourceFixture f;
  f.Open("a\r\nb");
  NextChar(f.state);
  NextChar(f.state);
  ASSERT_EQ(f.state.CurChar, '\r');
  // The line is counted when the CR is delivered, not at the LF, which is why delivering the CR a
  // second time could count it twice.
  EXPECT_EQ(f.state.MainLine, 2);
  PushBackChar(f.state);
  NextChar(f.state);
  EXPECT_EQ(f.state.CurChar, '\r');
  EXPECT_EQ(f.state.MainLine, 2);
  NextChar(f.state);
  EXPECT_EQ(f.state.CurChar, '\n');
}

TEST(SourceReader, LargeFilePassesThroughTheBuffer) {
  // More than one buffer of text, with CR LF pairs split at every possible place.
  std::string text;
  // The numbers grow from one to five digits, so the line length changes and the pairs move
  // against the buffer's borders.
  for (int i = 0; i < 30000; ++i) text += "line " + std::to_string(i) + "\r\n";
  SourceFixture f;
  f.Open(text);
  std::string delivered = ReadAll(f.state);
  EXPECT_EQ(delivered, text);
  EXPECT_EQ(f.state.MainLine, 30001);
}

TEST(SourceReader, LineEndsAtEveryPlaceOfTheReadChunks) {
  // The reader takes the file in chunks of some thousand bytes; a line end may fall on
  // either side of a chunk border.
  for (int k = 4085; k <= 4100; ++k) {
    // "\r\r" and "\n\r" are two line ends each, as only a CR followed by an LF makes a pair. After
    // Ctrl-Z nothing more is expected, not even the b.
    for (std::string end : {"\r\n", "\r", "\n", "\r\r", "\n\r", "\x1A"}) {
      std::string text = std::string(size_t(k), 'a') + end + "b\r\n";
      std::string expected = std::string(size_t(k), 'a');
      if (end != "\x1A") {
        for (size_t i = 0; i < end.size(); ++i)
          if (end[i] == '\n' || end[i] == '\r') expected += "\r\n";
        // The loop above has added a line end for the CR and another for the LF; the pair counts
        // as one, so the expectation is built anew.
        if (end == "\r\n") expected = std::string(size_t(k), 'a') + "\r\n";
        expected += "b\r\n";
      }
      SourceFixture f;
      f.Open(text);
      // The line end is printed as a number because the character itself would not be visible in
      // the output.
      ASSERT_EQ(ReadAll(f.state), expected) << k << " " << int(end[0]);
    }
  }
}

TEST(HistoryLine, WalksBackLineByLine) {
  LineHistory h;
  ClearLineHistory(h);
  for (char c : std::string("one\rtwo\rthree")) RecordChar(h, uint8_t(c));
  // Each call goes on from where the one before stopped, so the order of these calls matters.
  EXPECT_EQ(HistoryLine(h), "three");
  EXPECT_EQ(HistoryLine(h), "two");
  EXPECT_EQ(HistoryLine(h), "one");
  EXPECT_EQ(HistoryLine(h), "");  // nothing read before the clear
}

TEST(HistoryLine, LineLongerThanTheRingEndsAfterOneTurn) {
  LineHistory h;
  ClearLineHistory(h);
  std::string line;
  // The alphabet repeats every 26 characters, so a slice taken one place off differs. The expected
  // text starts at index 299, which is the letter n, and is cut to 75 characters.
  for (int i = 0; i < 800; ++i) line += char('a' + i % 26);
  for (char c : line) RecordChar(h, uint8_t(c));
  // The ring holds the last 501 characters; the line starts 501 back.
  EXPECT_EQ(HistoryLine(h), line.substr(800 - 501, 75));
}

// Text of n lines "Zeile 1" ... with an "X" to stop at in line `errorLine`.
std::string Lines(int n, int errorLine) {
  std::string text;
  for (int i = 1; i <= n; ++i)
    text += "Zeile " + std::to_string(i) + (i == errorLine ? " X;" : "") + "\r\n";
  return text;
}

TEST(ReportError, ShowsTheLinesUpToTheError) {
  struct Case {
    int line;
    std::array<std::string, 6> messages;
  };
  // The line with the error ends at the X, the last character read; the semicolon behind it does
  // not appear. Near the start of the file the slots without a line stay empty, from the top down.
  const Case cases[] = {
      {1, {"Fehler in Zeile : 1", "", "", "", "Zeile 1 X", "Fehler"}},
      {2, {"Fehler in Zeile : 2", "", "", "Zeile 1", "Zeile 2 X", "Fehler"}},
      {3, {"Fehler in Zeile : 3", "", "Zeile 1", "Zeile 2", "Zeile 3 X", "Fehler"}},
      {10, {"Fehler in Zeile : 10", "Zeile 7", "Zeile 8", "Zeile 9", "Zeile 10 X", "Fehler"}},
  };
  for (const auto& c : cases) {
    SourceFixture f;
    f.Open(Lines(12, c.line));
    f.ReadUpTo('X');
    ReportError(f.state, "Fehler");
    EXPECT_FALSE(f.state.NoError);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(f.state.Messages.line[i], c.messages[i]) << c.line;
    EXPECT_EQ(f.state.ErrorLine, c.line);
  }
}

TEST(ReportError, LongLineIsCutAndMessageTo76) {
  SourceFixture f;
  f.Open(std::string(100, 'a') + "X\r\n");
  f.ReadUpTo('X');
  ReportError(f.state, std::string(90, 'm'));
  EXPECT_EQ(f.state.Messages.Get(5), std::string(75, 'a'));
  EXPECT_EQ(f.state.Messages.Get(6), std::string(76, 'm'));
}

TEST(ReportError, OnlyTheFirstErrorCountsAndReadingStops) {
  SourceFixture f;
  f.Open("abc\r\ndef\r\n");
  f.ReadUpTo('b');
  ReportError(f.state, "erster");
  MessageLines first = f.state.Messages;
  f.ReadUpTo('e');
  ReportError(f.state, "zweiter");
  EXPECT_EQ(f.state.Messages.line, first.line);
  EXPECT_EQ(f.state.CurChar, 0);
  EXPECT_EQ(f.state.MainLine, 1);
}

TEST(ReportError, ErrorSeenAtTheLineEndBelongsToThatLine) {
  // The scanner stands on the CR (or the LF) after the last token of line 2.
  for (char stop : {'\r', '\n'}) {
    // MainLine went to 3 with the CR, so the report has to go back one line while CurChar is
    // either half of the line end.
    SourceFixture f;
    f.Open("a := 1;\r\nb := c d\r\ne := 2;\r\n");
    NextChar(f.state);
    while (!(f.state.MainLine == 3 && f.state.CurChar == uint8_t(stop))) NextChar(f.state);
    ReportError(f.state, "Fehler");
    EXPECT_EQ(f.state.Messages.Get(1), "Fehler in Zeile : 2");
    EXPECT_EQ(f.state.Messages.Get(4), "a := 1;");
    EXPECT_EQ(f.state.Messages.Get(5), "b := c d");
    EXPECT_EQ(f.state.ErrorLine, 2);
    EXPECT_EQ(f.state.ErrorFileLine, 2);
  }
}

TEST(ReportError, LineNumbersBeyond32767) {
  SourceFixture f;
  f.Open(Lines(40000, 40000));
  f.ReadUpTo('X');
  ReportError(f.state, "Fehler");
  EXPECT_EQ(f.state.Messages.Get(1), "Fehler in Zeile : 40000");
  EXPECT_EQ(f.state.Messages.Get(5), "Zeile 40000 X");
  EXPECT_EQ(f.state.Messages.Get(2), "Zeile 39997");
  EXPECT_EQ(f.state.ErrorLine, 40000);

  MessageLines lines;
  FileSelection files;
  // Set beforehand so that the test can see HandOverError clear it.
  files.CodeChosen = true;
  HandOverError(f.state, lines, files);
  EXPECT_EQ(lines.line, f.state.Messages.line);
  EXPECT_EQ(files.ErrorLine, 40000);
  EXPECT_FALSE(files.CodeChosen);
}

TEST(IncludeFile, ErrorInsideShowsOnlyItsLinesAndHandsOverTheDirectiveLine) {
  SourceFixture f;
  f.dir.Write("INC.KTF", "I1\r\nI2\r\nI3 X\r\n");
  f.Open("M1\r\nM2 include\r\nM3\r\n");
  f.ReadUpTo('e');
  f.ReadUpTo('\r');  // the directive's line has been read to its end
  // The name is given in small letters and the file is written in capitals, so the name is made
  // upper case before the lookup.
  ASSERT_TRUE(OpenIncludeFile(f.state, "inc.ktf"));
  EXPECT_TRUE(f.state.InInclude);
  f.ReadUpTo('X');
  ReportError(f.state, "Fehler");
  EXPECT_EQ(f.state.Messages.Get(1), "Fehler in Zeile (Include): 3");
  EXPECT_EQ(f.state.Messages.Get(2), "");
  EXPECT_EQ(f.state.Messages.Get(3), "I1");
  EXPECT_EQ(f.state.Messages.Get(4), "I2");
  EXPECT_EQ(f.state.Messages.Get(5), "I3 X");
  // MainLine was already 3 when the include was opened, as the CR had been read; the directive's
  // line is still 2.
  EXPECT_EQ(f.state.ErrorLine, 2);
  EXPECT_EQ(f.state.ErrorFileLine, 3);
  EXPECT_EQ(f.state.ErrorPath, f.dir.Path("INC.KTF"));
}

TEST(IncludeFile, MainFileContinuesAfterTheIncludeEnds) {
  SourceFixture f;
  f.dir.Write("INC.KTF", "ab\r\ncd");  // no line end at its end
  f.Open("M1\r\nM2\r\nM3\r\n");
  // Stops before the line end of "M2". That CR LF is delivered only after the include, where it
  // also ends the line "cd".
  f.ReadUpTo('2');
  ASSERT_TRUE(OpenIncludeFile(f.state, "INC.KTF"));
  std::string delivered = ReadAll(f.state);
  EXPECT_EQ(delivered, "ab\r\ncd\r\nM3\r\n");
  EXPECT_FALSE(f.state.InInclude);
  EXPECT_EQ(f.state.IncludeLine, 2);
  EXPECT_EQ(f.state.MainLine, 4);  // the CR after "M2" counted once
}

TEST(IncludeFile, NameIsLookedUpNextToTheMainFileFirst) {
  test::TempDir cwd;
  // Locals are destroyed in reverse order, so inCwd goes before the directory it was given.
  test::InDirectory inCwd(cwd.Dir());
  cwd.Write("BOTH.KTF", "cwd");
  cwd.Write("ONLYCWD.KTF", "cwd only");
  SourceFixture f;
  f.dir.Write("src/BOTH.KTF", "beside");
  f.Open("main", "src/MAIN.KTF");
  NextChar(f.state);
  ASSERT_TRUE(OpenIncludeFile(f.state, "both.ktf"));
  // The m was read before the include was opened, so the main file adds only "ain" behind the
  // include's text.
  EXPECT_EQ(ReadAll(f.state), "besideain");
  CloseSource(f.state);
  f.Open("main", "src/MAIN.KTF");
  NextChar(f.state);
  ASSERT_TRUE(OpenIncludeFile(f.state, "ONLYCWD.KTF"));
  EXPECT_EQ(ReadAll(f.state), "cwd onlyain");
}

TEST(IncludeFile, OnlyRegularFilesAreTaken) {
  SourceFixture f;
  f.Open("main");
  f.dir.Write("SUB/X.KTF", "x");
  // Opening a pipe for reading normally waits for a writer, and there is none here. A reader that
  // opened it before looking at its type would hang.
  ASSERT_EQ(mkfifo(f.dir.Path("PIPE.KTF").c_str(), 0600), 0);
  for (std::string name : {f.dir.Path("MISSING.KTF"), f.dir.Path("SUB"), f.dir.Path("PIPE.KTF"),
                           std::string("/dev/null"), std::string("")}) {
    // A refused name must leave the state in the main file, so the next name in the loop can be
    // tried on the same source.
    EXPECT_FALSE(OpenIncludeFile(f.state, name)) << name;
    EXPECT_FALSE(f.state.InInclude);
  }
  EXPECT_FALSE(OpenSource(f.state, f.dir.Path("PIPE.KTF")));
}

TEST(SourceReader, ReadErrorIsReportedNotFatal) {
  // A file the kernel calls regular but that cannot be read from its start.
  SourceState s;
  ASSERT_TRUE(OpenSource(s, "/proc/self/mem"));
  // Opening succeeds; the failure shows up only when the first character is asked for, and it is
  // then reported like any other error, with a line number and a zero as the character.
  NextChar(s);
  EXPECT_EQ(s.CurChar, 0);
  EXPECT_FALSE(s.NoError);
  EXPECT_EQ(s.Messages.Get(6), "Lesefehler");
  EXPECT_EQ(s.Messages.Get(1), "Fehler in Zeile : 1");
  CloseSource(s);
}

}  // namespace
}  // namespace tuko
