// The reader fills its LineHistory from the file buffer only when it is needed. These
// tests hold it against a plain reader that records every character into the ring as
// it delivers it, over random texts with long lines, include files, given-back
// characters, look-aheads and errors at many places.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "frontend/source.h"
#include "frontend_helper.h"

namespace tuko {
namespace {

// CR LF, a lone CR and a lone LF all become CR LF; a Ctrl-Z ends the text.
std::string Normalised(const std::string& raw) {
  std::string out;
  for (size_t i = 0; i < raw.size(); ++i) {
    char c = raw[i];
    if (c == 26) break;
    if (c == '\r' || c == '\n') {
      out += "\r\n";
      if (c == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') ++i;
    } else {
      out += c;
    }
  }
  return out;
}

// The reader as the rules describe it, one character at a time, one store into the
// ring for every character that is not LF.
struct PlainReader {
  std::string main, include;
  size_t mainPos = 0, includePos = 0;
  bool inInclude = false, pushedBack = false, atTextEnd = false;
  uint8_t cur = 0, saved = 0;
  int32_t mainLine = 1, includeLine = 1;
  LineHistory history;
  std::string recorded = "\r";  // every character put into the ring since its last clear

  PlainReader() { ClearLineHistory(history); }
  void Record(uint8_t c) {
    RecordChar(history, c);
    recorded += char(c);
  }
  void Clear() {
    ClearLineHistory(history);
    recorded = "\r";
  }

  void Next() {
    if (pushedBack) {
      cur = saved;
      pushedBack = false;
      return;
    }
    if (inInclude && includePos == include.size()) {
      inInclude = false;
      Clear();
    }
    const std::string& text = inInclude ? include : main;
    size_t& pos = inInclude ? includePos : mainPos;
    if (pos == text.size()) {
      cur = 0;
      atTextEnd = true;
      Record(0);
      return;
    }
    cur = uint8_t(text[pos++]);
    if (cur == '\r') ++(inInclude ? includeLine : mainLine);
    if (cur != '\n') Record(cur);
  }
  void PushBack() {
    saved = cur;
    pushedBack = true;
  }
  int Peek() const {
    const std::string& text = inInclude ? include : main;
    size_t pos = inInclude ? includePos : mainPos;
    return pos < text.size() ? uint8_t(text[pos]) : -1;
  }
  void OpenInclude() {
    inInclude = true;
    includePos = 0;
    includeLine = 1;
    Clear();
  }
  // The lines an error report shows, lines 2 to 5, worked out on the text recorded
  // rather than on the ring: only its last HistorySize characters are kept; a line end
  // just read belongs to the line before it; then the current line and as many before
  // it as the line counter has, each up to the CR before it and its first 75
  // characters, empty once the kept text is used up.
  std::array<std::string, 4> ReportLines() const {
    std::string kept = recorded.substr(recorded.size() - std::min<size_t>(recorded.size(), HistorySize));
    int32_t line = inInclude ? includeLine : mainLine;
    const bool atLineEnd = cur == '\r' || cur == '\n';
    if (atLineEnd && line > 1) --line;
    if (atLineEnd && recorded.size() > 1 && kept.back() == '\r') kept.pop_back();
    bool usedUp = false;
    auto previous = [&] {
      if (usedUp) return std::string();
      size_t cr = kept.rfind('\r');
      std::string text = cr == std::string::npos ? kept : kept.substr(cr + 1);
      if (cr == std::string::npos) usedUp = true;
      else kept.erase(cr);
      return text.substr(0, 75);
    };
    std::array<std::string, 4> lines;
    lines[3] = previous();
    if (line > 1) lines[2] = previous();
    if (line > 2) lines[1] = previous();
    if (line > 3) lines[0] = previous();
    return lines;
  }
};

// A text of random lines: most short, some longer than the ring, some empty; all three
// kinds of line end, bytes of every value but Ctrl-Z.
std::string RandomText(std::mt19937& random, size_t size) {
  std::string text;
  const char* const ends[] = {"\r\n", "\r\n", "\r\n", "\r", "\n"};
  while (text.size() < size) {
    int kind = int(random() % 20);
    size_t length = kind == 0 ? 400 + random() % 1500 : kind == 1 ? 0 : random() % 90;
    for (size_t i = 0; i < length; ++i) {
      int c = random() % 10 == 0 ? int(random() % 256) : ' ' + int(random() % 95);
      if (c == 26 || c == '\r' || c == '\n') c = 'z';
      text += char(c);
    }
    text += ends[random() % 5];
  }
  if (random() % 3 == 0) text += "last line without end";
  return text;
}

// Two rings that hold the same characters before their write positions, as far as
// they are filled: where in the array the writing began makes no difference to what an
// error report shows, nor does how far `filled` is past the ring's size.
bool SameRing(const LineHistory& a, const LineHistory& b) {
  const int64_t filled = std::min<int64_t>(a.filled, HistorySize + 1);
  if (filled != std::min<int64_t>(b.filled, HistorySize + 1)) return false;
  for (int back = 1; back <= std::min<int64_t>(filled, HistorySize); ++back) {
    if (a.text[(a.position - back + HistorySize) % HistorySize] !=
        b.text[(b.position - back + HistorySize) % HistorySize])
      return false;
  }
  return true;
}

void RunTrial(unsigned seed) {
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::string mainRaw = RandomText(random, 20000 + random() % 200000);
  const std::string includeRaw = random() % 4 == 0 ? "" : RandomText(random, random() % 90000);
  if (random() % 5 == 0) mainRaw += "\x1A" "never read\r\n";
  test::SourceFixture f;
  f.dir.Write("INC.KTF", includeRaw);
  f.Open(mainRaw);
  SourceState& s = f.state;
  PlainReader plain;
  plain.main = Normalised(mainRaw);
  plain.include = Normalised(includeRaw);

  const size_t total = plain.main.size() + plain.include.size() + 20;
  const size_t includeAt = random() % 3 == 0 ? total : random() % plain.main.size();
  const size_t errorAt = random() % (total + 1);
  for (size_t step = 0; step < errorAt; ++step) {
    if (step == includeAt && !s.InInclude) {
      ASSERT_TRUE(OpenIncludeFile(s, "INC.KTF"));
      plain.OpenInclude();
    }
    const unsigned op = random() % 100;
    if (op < 5) {
      PushBackChar(s);
      plain.PushBack();
    } else if (op < 8) {
      ASSERT_EQ(PeekChar(s), plain.Peek()) << step;
    } else if (op < 9) {
      SyncHistory(s);
      ASSERT_TRUE(SameRing(s.History, plain.history)) << step;
    } else {
      NextChar(s);
      plain.Next();
    }
    ASSERT_EQ(s.CurChar, plain.cur) << step;
    ASSERT_EQ(s.InInclude, plain.inInclude) << step;
    ASSERT_EQ(s.AtTextEnd, plain.atTextEnd) << step;
    ASSERT_EQ(s.MainLine, plain.mainLine) << step;
    ASSERT_EQ(s.IncludeLine, plain.includeLine) << step;
  }
  const std::array<std::string, 4> expected = plain.ReportLines();
  ReportError(s, "Fehler");
  ASSERT_FALSE(s.NoError);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(s.Messages.Get(2 + i), expected[size_t(i)]) << i;
}

TEST(LineHistory, KeptFromTheBufferAgreesWithThePlainRing) {
  for (unsigned seed = 1; seed <= 40; ++seed) RunTrial(seed);
}

// Reports worked out by hand where the ring is filled late: the error line crosses the
// end of the reader's first buffer, or the error comes after a given-back character
// or a look-ahead. 6553 filler lines of ten bytes end at 65530, so the error line's
// "X" stands at 65530 + its column.
TEST(LineHistory, ReportsAtTheBufferBorderWorkedOutByHand) {
  struct Case {
    const char* name;
    const char* errorLine;
    int then;  // 0 nothing, 1 give the X back, 2 look ahead
    const char* line1;
    const char* shown[4];  // message lines 2 to 5
  } cases[] = {
      {"X last in the buffer", "12345X;\r\n", 0, "Fehler in Zeile : 6554",
       {"abcdefgh", "abcdefgh", "zuletzt.", "12345X"}},
      {"X first after it", "123456X;\r\n", 0, "Fehler in Zeile : 6554",
       {"abcdefgh", "abcdefgh", "zuletzt.", "123456X"}},
      {"line end at the border", "1234\r\n56X;\r\n", 0, "Fehler in Zeile : 6555",
       {"abcdefgh", "zuletzt.", "1234", "56X"}},
      {"given back", "123456X;\r\n", 1, "Fehler in Zeile : 6554",
       {"abcdefgh", "abcdefgh", "zuletzt.", "123456X"}},
      {"looked ahead", "12345X;\r\n", 2, "Fehler in Zeile : 6554",
       {"abcdefgh", "abcdefgh", "zuletzt.", "12345X"}},
  };
  ASSERT_EQ(SourceBufferSize, 65536u);
  std::string filler;
  for (int i = 0; i < 6553; ++i) filler += i == 6552 ? "zuletzt.\r\n" : "abcdefgh\r\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::SourceFixture f;
    f.Open(filler + c.errorLine + "danach\r\n");
    f.ReadUpTo('X');
    if (c.then == 1) PushBackChar(f.state);
    if (c.then == 2) {
      EXPECT_EQ(PeekChar(f.state), ';');
    }
    ReportError(f.state, "Fehler");
    EXPECT_EQ(f.state.Messages.Get(1), c.line1);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(f.state.Messages.Get(2 + i), c.shown[i]) << 2 + i;
  }
}

TEST(LineHistory, RecordCharsIsRecordCharOneByOne) {
  std::mt19937 random(7);
  for (int trial = 0; trial < 300; ++trial) {
    LineHistory one, many;
    ClearLineHistory(one);
    ClearLineHistory(many);
    for (int piece = 0; piece < 8; ++piece) {
      std::string text;
      size_t length = random() % (trial % 3 == 0 ? 1500 : 120);
      for (size_t i = 0; i < length; ++i) text += "ab\r\n\n\0x"[random() % 7];
      for (char c : text)
        if (c != '\n') RecordChar(one, uint8_t(c));
      const uint8_t* bytes = reinterpret_cast<const uint8_t*>(text.data());
      RecordChars(many, bytes, bytes + text.size());
      ASSERT_TRUE(SameRing(one, many)) << trial << " " << piece;
    }
  }
}

}  // namespace
}  // namespace tuko
