/*
 * Exercises the file layer on real files: path lookup, text reading, atomic replacement, mask
 * matching, directory search and disk space. Tests that need files write them into their own
 * TempDir, so none relies on what another left behind. The reader tests build on each other: a
 * table pins down what Get delivers, collected by ReadAll, and the random test then takes Get's
 * output as the standard for Read.
 */
#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <random>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace tuko {
namespace {

using test::TempDir;

TEST(ResolvePath, FindsComponentsWithoutRegardToCase) {
  TempDir t;
  t.Write("Sub/sys6811.kbf", "x");
  EXPECT_EQ(ResolvePath(t.Dir() + "SUB\\SYS6811.KBF"), t.Dir() + "Sub/sys6811.kbf");
  EXPECT_EQ(ResolvePath(t.Dir() + "sub/Sys6811.Kbf"), t.Dir() + "Sub/sys6811.kbf");
  // A file that does not exist keeps the name as written.
  EXPECT_EQ(ResolvePath(t.Dir() + "SUB\\New.KBF"), t.Dir() + "Sub/New.KBF");
}

TEST(ResolvePath, PrefersAnExactMatch) {
  TempDir t;
  // Needs a file system that tells case apart; there both names match either request when case is
  // ignored, and only the exact spelling decides.
  t.Write("a.ktf", "lower");
  t.Write("A.KTF", "upper");
  EXPECT_EQ(ResolvePath(t.Dir() + "A.KTF"), t.Dir() + "A.KTF");
  EXPECT_EQ(ResolvePath(t.Dir() + "a.ktf"), t.Dir() + "a.ktf");
}

TEST(ResolvePath, DriveLettersNameTheirDirectories) {
  EXPECT_EQ(ResolvePath("C:\\"), "/");
  // The expected value depends on the host: an existing /tmp is found despite the capitals,
  // otherwise the name stays as written.
  EXPECT_EQ(ResolvePath("c:\\TMP"), IsDirectory("/tmp") ? "/tmp" : "/TMP");
  EXPECT_EQ(DriveDirectory('E'), StartDirectory());
}

std::string ReadAll(TextReader& r) {
  std::string out;
  // The int keeps byte 0xFF, which arrives as 255, apart from the negative value that ends the
  // text.
  for (int c = r.Get(); c >= 0; c = r.Get()) out += char(c);
  return out;
}

TEST(TextReader, EveryLineEndArrivesAsCrLfAndCtrlZEndsTheText) {
  struct Case { std::string file, text; };
  // A CR not followed by LF is a line end of its own, so "a\r\r\nb" holds two. The literal after
  // \x1A is split because the hex escape would otherwise take in the b, and the explicit length 3
  // carries the leading NUL into the string.
  const Case cases[] = {
      {"a\r\nb\r\n", "a\r\nb\r\n"},
      {"a\nb", "a\r\nb"},
      {"a\rb\r", "a\r\nb\r\n"},
      {"a\r\r\nb", "a\r\n\r\nb"},
      {"a\x1A" "b\r\n", "a"},
      {std::string("\0\xFF\x80", 3), std::string("\0\xFF\x80", 3)},
      {"", ""},
  };
  TempDir t;
  for (const Case& c : cases) {
    t.Write("f.txt", c.file);
    TextReader r;
    ASSERT_TRUE(r.Open(t.Path("f.txt")));
    EXPECT_EQ(ReadAll(r), c.text);
    EXPECT_TRUE(r.AtEnd());
  }
}

// Read hands out in pieces what Get delivers one by one: random texts of long runs,
// every kind of line end, NUL bytes and a Ctrl-Z, taken in pieces of many sizes.
TEST(TextReader, ReadDeliversWhatGetDelivers) {
  TempDir t;
  // The fixed seed repeats the same texts in each run, so a reported trial number can be
  // reproduced.
  std::mt19937 random(11);
  const char* const pieces[] = {"\r\n", "\r", "\n", "\n\r", "\r\r\n"};
  for (int trial = 0; trial < 60; ++trial) {
    std::string file;
    size_t size = trial < 10 ? random() % 40 : random() % 60000;
    while (file.size() < size) {
      if (random() % 3 == 0) {
        // Every third text keeps to CR LF, which the reader leaves where it read it.
        int kind = trial % 3 == 1 ? 0 : int(random() % 6);
        file += kind == 5 ? std::string(1, '\0') : std::string(pieces[kind]);
      } else {
        file.append(random() % 200, char('a' + random() % 26));
      }
    }
    // Both ways of reading must stop before this tail, in trials 0, 7, 14 and so on.
    if (trial % 7 == 0) file += "\x1A" "after the end\r\n";
    t.Write("f.txt", file);
    TextReader byChar;
    ASSERT_TRUE(byChar.Open(t.Path("f.txt")));
    const std::string expected = ReadAll(byChar);
    // With a size of 1, a CR LF has to be split between two calls; the larger sizes move the cut
    // to other places.
    const size_t sizes[] = {1, 2, 3, 7, 4096, 8193, 16385, 65536};
    for (size_t max : sizes) {
      TextReader r;
      ASSERT_TRUE(r.Open(t.Path("f.txt")));
      std::string got;
      std::vector<uint8_t> buffer(max);
      for (size_t n; (n = r.Read(buffer.data(), max)) > 0;) {
        ASSERT_LE(n, max);
        got.append(reinterpret_cast<const char*>(buffer.data()), n);
      }
      ASSERT_EQ(got, expected) << trial << " " << max;
      EXPECT_FALSE(r.Failed());
    }
  }
}

TEST(TextReader, ReadsLinesAndRefusesWhatIsNoFile) {
  TempDir t;
  t.Write("f.txt", "one\r\ntwo\nthree");
  TextReader r;
  ASSERT_TRUE(r.Open(t.Path("f.txt")));
  std::string line;
  std::vector<std::string> lines;
  while (r.ReadLine(line)) lines.push_back(line);
  EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "three"}));

  EXPECT_FALSE(r.Open(t.Dir()));
  // Nobody opens the writing end, so an ordinary blocking open for reading would wait here for
  // ever.
  ASSERT_EQ(mkfifo(t.Path("fifo").c_str(), 0600), 0);
  EXPECT_FALSE(r.Open(t.Path("fifo")));  // must not block
  EXPECT_FALSE(r.Open(t.Path("missing")));
}

TEST(WriteFileAtomic, LeavesAReadOnlyFileAsItIs) {
  TempDir t;
  t.Write("text.ktf", "old");
  // A rename over the file needs write permission only on the directory, so the refusal has to
  // come from the file's own mode.
  chmod(t.Path("text.ktf").c_str(), 0444);
  // Starts as true so that the false checked below must have been set by the call.
  bool opened = true;
  EXPECT_FALSE(WriteFileAtomic(t.Path("text.ktf"), {'n', 'e', 'w'}, &opened));
  EXPECT_FALSE(opened);
  EXPECT_EQ(t.Read("text.ktf"), "old");
}

TEST(WriteFileAtomic, ReplacesWholeOrLeavesTheOldFile) {
  TempDir t;
  t.Write("code.kbf", "old");
  chmod(t.Path("code.kbf").c_str(), 0640);
  ASSERT_TRUE(WriteFileAtomic(t.Path("code.kbf"), {'n', 'e', 'w'}));
  EXPECT_EQ(t.Read("code.kbf"), "new");
  struct stat st;
  stat(t.Path("code.kbf").c_str(), &st);
  // The mask drops the file type bits; the replaced file must keep the 0640 set before, not take
  // on default permissions.
  EXPECT_EQ(st.st_mode & 0777, 0640u);

  bool opened = true;
  EXPECT_FALSE(WriteFileAtomic(t.Path("nodir/code.kbf"), {'x'}, &opened));
  EXPECT_FALSE(opened);
  std::filesystem::create_directory(t.Path("adir"));
  EXPECT_FALSE(WriteFileAtomic(t.Path("adir"), {'x'}));
  EXPECT_TRUE(IsDirectory(t.Path("adir")));
  // No temporary file is left behind.
  int files = 0;
  for (auto& e : std::filesystem::directory_iterator(t.Dir())) (void)e, ++files;
  // These are code.kbf and adir; the iterator itself skips the dot entries.
  EXPECT_EQ(files, 2);
}

TEST(MatchMask, DosMasksWithoutRegardToCase) {
  struct Case { const char* mask; const char* name; bool match; };
  // In "A?C*" the ? takes the b and the * takes "def". "*.*" also accepts a name without a dot,
  // and * may stand for nothing, as in ".KTF".
  const Case cases[] = {
      {"*.KTF", "blink.ktf", true}, {"*.KTF", "blink.ktf.bak", false},
      {"*.KBF", "A.KBF", true},     {"*.*", "Makefile", true},
      {"?.KTF", "ab.KTF", false},   {"A?C*", "abcdef", true},
      {"*.KTF", ".KTF", true},      {"*", "", true},
  };
  for (const Case& c : cases) EXPECT_EQ(MatchMask(c.mask, c.name), c.match) << c.mask << " " << c.name;
}

TEST(SearchDirectory, ListsMatchesAndParentButNotDot) {
  TempDir t;
  t.Write("a.ktf", "1234");
  t.Write("b.KBF", "");
  std::filesystem::create_directory(t.Path("sub"));
  std::vector<DirEntry> entries;
  ASSERT_TRUE(SearchDirectory(t.Dir(), "*.ktf", entries));
  // Stops the test here on a wrong count, before entries[0] is touched.
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].name, "a.ktf");
  EXPECT_EQ(entries[0].size, 4u);
  ASSERT_TRUE(SearchDirectory(t.Dir(), "*.*", entries));
  int dirs = 0, dots = 0;
  for (auto& e : entries) {
    dirs += e.isDir;
    dots += e.name == "." || e.name == "..";
  }
  EXPECT_EQ(dirs, 2);  // sub and ..
  // Were "." listed as well, this would be 2 and the directories 3.
  EXPECT_EQ(dots, 1);
  EXPECT_FALSE(SearchDirectory(t.Path("missing"), "*.*", entries));
}

TEST(DiskSpace, ReportsSizeAndFreeSpace) {
  uint64_t total = 0, free = 0;
  ASSERT_TRUE(DiskSpace("/", total, free));
  EXPECT_GT(total, 0u);
  EXPECT_LE(free, total);
}

}  // namespace
}  // namespace tuko
