// The filer's places and directory lists, on a temporary directory.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "filer/filer.h"
#include "filer/lists.h"
#include "platform/files.h"
#include "support/temp_dir.h"

namespace tuko {
namespace {

namespace fs = std::filesystem;

// The table pairs each place with its shown text, the text of its parent and its root flag. Stored
// paths end in "/", but the text drops it and turns the rest to "\". Drive E: starts at
// StartDirectory(), so that path shows as a bare "E:". The parent of a root is the root itself, as
// the first and fifth cases check.
TEST(PlaceTest, DirectoryTextAndWayUp) {
  struct Case { Place place; const char* text; const char* parentText; bool root; } cases[] = {
      {{'C', "/"}, "C:", "C:", true},
      {{'C', "/WORK/"}, "C:\\WORK", "C:", false},
      {{'C', "/WORK/SRC/"}, "C:\\WORK\\SRC", "C:\\WORK", false},
      {{'C', "/work.d/src/"}, "C:\\work.d\\src", "C:\\work.d", false},
      {{'E', StartDirectory()}, "E:", "E:", true},
      {{'E', StartDirectory() + "sub/"}, "E:\\sub", "E:", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DirectoryText(c.place), c.text);
    EXPECT_EQ(DirectoryText(Parent(c.place)), c.parentText) << c.text;
    EXPECT_EQ(AtRoot(c.place), c.root) << c.text;
  }
}

TEST(PlaceTest, PathsFindTheirDrive) {
  // Both drives match when the start directory is "/" itself, and E: wins then. That keeps the
  // test valid wherever it is run.
  EXPECT_EQ(PlaceOf("/").drive, StartDirectory() == "/" ? 'E' : 'C');
  // Nothing creates "x" here: the place is worked out from the path alone and gets the closing "/"
  // that a Place carries.
  Place below = PlaceOf(StartDirectory() + "x");
  EXPECT_EQ(below.drive, 'E');
  EXPECT_EQ(below.dir, StartDirectory() + "x/");
}

// A closing "/" survives only if the input had one, so "/a/b/.." gives "/a" without it. ".." at
// the root stays there.
TEST(PlaceTest, NormalizedWorksOutDots) {
  struct Case { const char* in; const char* out; } cases[] = {
      {"/", "/"}, {"/a/b", "/a/b"}, {"/a/b/", "/a/b/"}, {"/a/./b", "/a/b"},
      {"/a/../b", "/b"}, {"/..", "/"}, {"/a/b/..", "/a"}, {"//a//b", "/a/b"},
  };
  for (const Case& c : cases) EXPECT_EQ(Normalized(c.in), c.out) << c.in;
}

// The width counts shown characters, not bytes: the six bytes of two unmappable characters become
// two "?". A name of exactly 13 stays whole, while one of 14 keeps 12 and ends in "~".
TEST(ShownNameTest, NamesBecomeSafeCodePage437) {
  struct Case { const char* raw; size_t width; const char* shown; } cases[] = {
      {"prog.ktf", 13, "prog.ktf"},
      {"exactly13.ktf", 13, "exactly13.ktf"},
      {"fourteen14.ktf", 13, "fourteen14.k~"},
      {"m\xC3\xBCll.ktf", 13, "m\x81ll.ktf"},          // ü is in code page 437
      {"\xE6\x97\xA5\xE6\x9C\xAC.ktf", 13, "??.ktf"},  // 日本 is not
      {"bad\xFF.ktf", 13, "bad?.ktf"},                 // not UTF-8
      {"a\nb\x07.ktf", 13, "a?b?.ktf"},                // control codes never reach the screen
  };
  for (const Case& c : cases) EXPECT_EQ(ShownName(c.raw, c.width), c.shown) << c.raw;
}

// GoogleTest builds a new fixture for each test, so no files carry over from one test to the next.
struct ListsTest : ::testing::Test {
  test::TempDir tmp;
  Place Here() const { return PlaceOf(tmp.Dir()); }
  void Dir(const std::string& name) const { fs::create_directories(tmp.Path(name)); }
};

TEST_F(ListsTest, MasksByKind) {
  // "PROG.PAS" and ".hidden.ktf" are the telling names: the first is listed just under KindAny,
  // the second under no kind. "sub/inner.ktf" shows that the lists do not descend, as only "sub"
  // appears.
  for (const char* f : {"prog.ktf", "PROG.PAS", "blink.kbf", "Zeta.KTF", "notes.txt", "README",
                        ".hidden.ktf", "sub/inner.ktf"})
    tmp.Write(f, "x");
  // A directory with a text extension must land in dirs, never in files.
  Dir("data.ktf");
  // The target does not exist, so this link is left out, while the link to prog.ktf below counts
  // as a file.
  fs::create_symlink(tmp.Path("gone.ktf"), tmp.Path("dangling.ktf"));
  fs::create_symlink(tmp.Path("prog.ktf"), tmp.Path("link.ktf"));

  // The order is by byte value, so upper-case names come before lower-case ones.
  struct Case { int kind; std::vector<std::string> files; } cases[] = {
      {KindText, {"Zeta.KTF", "link.ktf", "prog.ktf"}},
      {KindCode, {"blink.kbf"}},
      {KindAny, {"PROG.PAS", "README", "Zeta.KTF", "blink.kbf", "link.ktf", "notes.txt", "prog.ktf"}},
  };
  for (const Case& c : cases) {
    DirLists lists = ReadLists(Here(), c.kind);
    EXPECT_TRUE(lists.readable);
    EXPECT_EQ(lists.files, c.files) << "kind " << c.kind;
    EXPECT_EQ(lists.dirs, (std::vector<std::string>{"..", "data.ktf", "sub"})) << "kind " << c.kind;
  }
}

TEST_F(ListsTest, SortedBeforeTheCap) {
  // Created in falling order, so the directory's own order is not the sorted one.
  for (int i = 199; i >= 0; --i) tmp.Write(std::string("f") + std::to_string(1000 + i) + ".kbf", "");
  for (int i = 44; i >= 0; --i) Dir(std::string("d") + std::to_string(10 + i));
  Dir("-first");  // sorts before "..", which still leads the list
  DirLists lists = ReadLists(Here(), KindCode);
  // Of the 200 files f1000 to f1199 the first 151 remain, which makes f1150 the last. Cutting
  // before sorting would keep whichever names the directory gave first.
  ASSERT_EQ(lists.files.size(), FileListMax);
  EXPECT_EQ(lists.files.front(), "f1000.kbf");
  EXPECT_EQ(lists.files.back(), "f1150.kbf");
  EXPECT_TRUE(std::is_sorted(lists.files.begin(), lists.files.end()));
  ASSERT_EQ(lists.dirs.size(), DirListMax);
  EXPECT_EQ(lists.dirs[0], "..");
  EXPECT_EQ(lists.dirs[1], "-first");
  // "..", "-first" and d10 to d48 make 41 entries, so ".." takes one of the places under the cap.
  EXPECT_EQ(lists.dirs.back(), "d48");
}

TEST_F(ListsTest, EmptyDirectoryAndMaskWithoutMatch) {
  EXPECT_TRUE(ReadLists(Here(), KindAny).files.empty());
  tmp.Write("notes.txt", "");
  DirLists lists = ReadLists(Here(), KindText);
  EXPECT_TRUE(lists.files.empty());
  EXPECT_EQ(lists.dirs, std::vector<std::string>{".."});
}

TEST_F(ListsTest, NoWayUpAtARoot) {
  DirLists lists = ReadLists({'C', "/"}, KindAny);
  EXPECT_EQ(std::count(lists.dirs.begin(), lists.dirs.end(), ".."), 0);
}

TEST_F(ListsTest, UnreadableDirectoryStillOffersTheWayUp) {
  if (geteuid() == 0) GTEST_SKIP() << "root reads every directory";
  Dir("locked");
  tmp.Write("locked/a.ktf", "");
  // With the execute right alone the directory can be entered but not listed.
  fs::permissions(tmp.Path("locked"), fs::perms::owner_exec);
  DirLists lists = ReadLists(PlaceOf(tmp.Path("locked")), KindAny);
  // The rights return before the expectations, so a failed one cannot leave the directory locked.
  fs::permissions(tmp.Path("locked"), fs::perms::owner_all);
  EXPECT_FALSE(lists.readable);
  EXPECT_TRUE(lists.files.empty());
  EXPECT_EQ(lists.dirs, std::vector<std::string>{".."});
}

}  // namespace
}  // namespace tuko
