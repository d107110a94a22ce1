// ChooseFile driven by keys on the in-memory screen, in a temporary directory.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>

#include "filer/filer.h"
#include "filer/lists.h"
#include "platform/files.h"
#include "support/temp_dir.h"

namespace tuko {
namespace {

namespace fs = std::filesystem;

// The key script, also noting the directory line (the cells from column 3 on) as it
// stood when each key was taken.
struct WatchedKeys : MemoryBackend {
  int NextKey(const Screen& screen, int timeoutMs) override {
    std::string row = Cp437ToUtf8(screen.RowText(4).substr(2));
    int key = MemoryBackend::NextKey(screen, timeoutMs);
    if (key != KeyNone) seen.push_back({key, row});
    return key;
  }
  // The directory line when `key` was taken, or "" when it never was.
  std::string LineAt(int key) const {
    for (const auto& s : seen)
      if (s.first == key) return s.second;
    return "";
  }
  std::vector<std::pair<int, std::string>> seen;
};

struct ChooseTest : ::testing::Test {
  void SetUp() override {
    home = CurrentDirectory();
    ResetDrives();
    ASSERT_TRUE(ChangeDirectory(tmp.Dir()));
  }
  void TearDown() override { ChangeDirectory(home); }

  bool Choose(int kind = KindAny) {
    bool chosen = ChooseFile(screen, "Welche Datei ausw\x84hlen ?", kind, files);
    EXPECT_TRUE(keys.ScriptDone()) << "keys left over";
    return chosen;
  }
  std::string Cells(int col, int row, int len) {
    return Cp437ToUtf8(screen.RowText(row).substr(col - 1, len));
  }
  // The directory line as the window shows it for a directory of the temporary one.
  std::string Shown(const std::string& below = "") {
    return DirectoryText(PlaceOf(tmp.Dir() + below));
  }

  std::string home;
  test::TempDir tmp;
  WatchedKeys keys;
  Screen screen{keys};
  FileSelection files;
};

TEST_F(ChooseTest, LetterChoosesAFileWithItsDirectory) {
  tmp.Write("blink.ktf", "x");
  tmp.Write("other.ktf", "x");
  keys.Type("b");
  EXPECT_TRUE(Choose(KindText));
  EXPECT_TRUE(files.TextChosen);
  EXPECT_FALSE(files.CodeChosen);
  EXPECT_EQ(files.TextName, UpperCase(Shown()) + "\\OTHER.KTF");
  EXPECT_EQ(files.TextPath, tmp.Path("other.ktf"));
  // The upper-case name still finds the lower-case file.
  EXPECT_EQ(ResolvePath(files.TextName), files.TextPath);
}

TEST_F(ChooseTest, WindowShowsDirectoryListsAndSizes) {
  tmp.Write("blink.kbf", "x");
  tmp.Write("blink.ktf", "x");
  fs::create_directory(tmp.Path("sub"));
  keys.Type("\x1b");
  EXPECT_FALSE(Choose(KindCode));
  EXPECT_EQ(Cells(3, 4, 68), (Shown() + std::string(68, ' ')).substr(0, 68));
  EXPECT_EQ(Cells(3, 10, 20), "<A>    blink.kbf    ");
  EXPECT_EQ(Cells(3, 11, 20), std::string(20, ' '));
  EXPECT_EQ(Cells(50, 10, 16), "<0>   ..        ");
  EXPECT_EQ(Cells(50, 11, 16), "<1>   sub       ");
  // Total and free space: digits right-aligned at column 68, then the unit.
  for (int row : {19, 22}) {
    EXPECT_TRUE(isdigit(static_cast<unsigned char>(screen.RowText(row)[72]))) << "row " << row;
    EXPECT_NE(std::string("kB MB GB TB").find(Cells(75, row, 2)), std::string::npos);
    EXPECT_EQ(Cells(78, row, 1), "║");
  }
  EXPECT_EQ(screen.WhereX(), 77);
  EXPECT_EQ(screen.WhereY(), 2);
}

// The directory line and the shown name are cut; the path behind the choice is not.
TEST_F(ChooseTest, DeepDirectoryKeepsTheWholePath) {
  std::string deep;
  for (int i = 0; i < 8; ++i) deep += std::string("directory") + std::to_string(i) + "/";
  fs::create_directories(tmp.Path(deep));
  tmp.Write(deep + "prog.kbf", "x");
  ASSERT_TRUE(ChangeDirectory(tmp.Path(deep)));
  keys.Type("a");
  EXPECT_TRUE(Choose(KindCode));
  EXPECT_EQ(files.CodePath, tmp.Path(deep + "prog.kbf"));
  EXPECT_TRUE(IsRegularFile(files.CodePath));
  EXPECT_EQ(files.CodeName.size(), FileNameMax);
  EXPECT_EQ(Cells(57, 4, 22), std::string(21, ' ') + "║");
}

TEST_F(ChooseTest, PagingAtTheWindowBorder) {
  for (int i = 0; i < 30; ++i) tmp.Write(std::string("f") + std::to_string(100 + i) + ".kbf", "");
  keys.Press(Scan::PgUp);  // nothing before the first page
  keys.Press(Scan::PgDn);
  keys.Press(Scan::PgDn);  // nothing after the last one
  keys.Type("e");          // no fifth file on this page
  keys.Type("d");
  EXPECT_TRUE(Choose(KindCode));
  EXPECT_EQ(Cells(3, 13, 20), "<D>    f129.kbf     ");
  EXPECT_EQ(Cells(3, 14, 20), std::string(20, ' '));
  EXPECT_EQ(Cells(4, 8, 8), "^   PgUp");
  EXPECT_EQ(Cells(27, 22, 8), "        ");
  EXPECT_TRUE(files.CodeChosen);
  EXPECT_EQ(files.CodePath, tmp.Path("f129.kbf"));
}

TEST_F(ChooseTest, PgUpReturnsToTheFirstPage) {
  for (int i = 0; i < 27; ++i) tmp.Write(std::string("f") + std::to_string(100 + i) + ".kbf", "");
  keys.Press(Scan::PgDn);
  keys.Press(Scan::PgUp);
  keys.Type("a");
  EXPECT_TRUE(Choose(KindCode));
  EXPECT_EQ(files.CodePath, tmp.Path("f100.kbf"));
  EXPECT_EQ(Cells(27, 22, 8), "v   PgDn");
}

TEST_F(ChooseTest, DirectoriesAreWalkedByTheirDigits) {
  fs::create_directories(tmp.Path("work/src"));
  tmp.Write("work/src/main.ktf", "");
  keys.Type("1");  // work (0 is "..")
  keys.Type("1");  // src
  keys.Type("a");
  EXPECT_TRUE(Choose(KindText));
  EXPECT_EQ(files.TextPath, tmp.Path("work/src/main.ktf"));
  EXPECT_EQ(files.TextName, UpperCase(Shown("work/src")) + "\\MAIN.KTF");
  // The filer leaves the process where it stood.
  EXPECT_EQ(CurrentDirectory(), tmp.Path("work/src/"));

  keys.Type("0");  // ..
  keys.Type("\x1b");
  EXPECT_FALSE(Choose(KindText));
  EXPECT_EQ(Cells(3, 4, Shown("work").size()), Shown("work"));
  EXPECT_EQ(CurrentDirectory(), tmp.Path("work/"));
}

TEST_F(ChooseTest, DirectoryPagesWithHomeAndEnd) {
  for (int i = 0; i < 12; ++i) fs::create_directory(tmp.Path(std::string("d") + std::to_string(10 + i)));
  keys.Press(Scan::End);
  keys.Press(Scan::End);  // no third page
  keys.Type("1");         // d21
  keys.Press(Scan::Home); // already on the first page: nothing
  keys.Type("\x1b");
  Choose();
  EXPECT_EQ(CurrentDirectory(), tmp.Path("d21/"));
  EXPECT_EQ(Cells(51, 22, 8), "        ");
}

TEST_F(ChooseTest, EscapeLeavesTheChoiceUnchanged) {
  files.TextName = "OLD.KTF";
  files.TextPath = "/old/OLD.KTF";
  files.TextChosen = true;
  tmp.Write("new.ktf", "");
  keys.Type("\x1b");
  EXPECT_FALSE(Choose(KindText));
  EXPECT_TRUE(files.TextChosen);
  EXPECT_EQ(files.TextName, "OLD.KTF");
  EXPECT_EQ(files.TextPath, "/old/OLD.KTF");
}

// Typed names: the choice they make (or keep), each from a choice of "A.KTF" and a
// code file standing before.
TEST_F(ChooseTest, TypedNames) {
  struct Case {
    const char* name;
    const char* keys;
    int kind;
    bool chosen;         // ChooseFile's result
    bool textChosen, codeChosen;
    const char* textName;  // nullptr: the name the window shows, not checked here
    const char* textPath;  // below the temporary directory; "" for the path before
  } cases[] = {
      // Not listed with kind 1, but it can be typed.
      {"with its directory", "\rsub\\PROG.PAS\r", KindText, true, true, true,
       "SUB\\PROG.PAS", "Sub/Prog.pas"},
      {"directory entered", "\rLIB\ra", KindText, true, true, true, nullptr, "lib/util.ktf"},
      {"extension of another kind clears both flags", "\rprog.asm\r", KindAny, false, false,
       false, "A.KTF", ""},
      {"empty name leaves without a choice", "\r\r", KindAny, false, true, true, "A.KTF", ""},
  };
  fs::create_directory(tmp.Path("Sub"));
  tmp.Write("Sub/Prog.pas", "");
  fs::create_directory(tmp.Path("lib"));
  tmp.Write("lib/util.ktf", "");
  for (const Case& c : cases) {
    ASSERT_TRUE(ChangeDirectory(tmp.Dir()));
    files = FileSelection{};
    files.TextChosen = files.CodeChosen = true;
    files.TextName = "A.KTF";
    files.TextPath = "/old/A.KTF";
    keys.Type(c.keys);
    EXPECT_EQ(Choose(c.kind), c.chosen) << c.name;
    EXPECT_EQ(files.TextChosen, c.textChosen) << c.name;
    EXPECT_EQ(files.CodeChosen, c.codeChosen) << c.name;
    if (c.textName) {
      EXPECT_EQ(files.TextName, c.textName) << c.name;
    }
    EXPECT_EQ(files.TextPath, *c.textPath ? tmp.Path(c.textPath) : "/old/A.KTF") << c.name;
  }
  // A later directory change does not point a typed choice at another file.
  ASSERT_TRUE(ChangeDirectory(tmp.Dir()));
  keys.Type("\rsub\\PROG.PAS\r");
  EXPECT_TRUE(Choose(KindText));
  ASSERT_TRUE(ChangeDirectory("/"));
  EXPECT_EQ(files.TextPath, tmp.Path("Sub/Prog.pas"));
}

TEST_F(ChooseTest, TypedNameFieldShowsTheFrameWhole) {
  // 79 characters are taken; Backspace makes room for one more.
  keys.Type("\r" + std::string(75, 'n') + ".ktx\bfzzzz\r");
  EXPECT_TRUE(Choose(KindText));
  EXPECT_EQ(files.TextName, std::string(75, 'N') + ".KTF");
  EXPECT_EQ(Cells(78, 4, 1), "║");
  EXPECT_EQ(Cells(1, 5, 1), "╠");
  EXPECT_EQ(Cells(3, 4, 12), "Dateiname : ");
}

// Names that cannot be a file get a notice on the directory line; after a key the
// window is back and the previous choice still stands.
TEST_F(ChooseTest, BadTypedNamesKeepThePreviousChoice) {
  fs::create_symlink(tmp.Path("gone.ktf"), tmp.Path("dangling.ktf"));
  struct Case { const char* typed; const char* notice; } cases[] = {
      {"nodir\\x.ktf", "Verzeichnis nicht gefunden: nodir\\x.ktf - Taste ..."},
      {"dangling.ktf", "Keine normale Datei: dangling.ktf - Taste ..."},
      {"Q:x.ktf", "Laufwerk Q: nicht bereit - Taste ..."},
  };
  for (const Case& c : cases) {
    files = FileSelection{};
    files.TextName = "KEEP.KTF";
    files.TextPath = "/keep/KEEP.KTF";
    files.TextChosen = true;
    keys.seen.clear();
    keys.Type(std::string("\r") + c.typed + "\r");
    keys.Type(" ");  // the key that ends the notice
    keys.Type("\x1b");
    EXPECT_FALSE(Choose(KindText)) << c.typed;
    // The notice stood on the directory line while its key was read.
    std::string notice = c.notice;
    EXPECT_EQ(keys.LineAt(' ').substr(0, notice.size() + 1), notice + " ") << c.typed;
    EXPECT_EQ(keys.LineAt(27).substr(0, Shown().size()), Shown()) << c.typed;
    EXPECT_TRUE(files.TextChosen) << c.typed;
    EXPECT_EQ(files.TextPath, "/keep/KEEP.KTF") << c.typed;
    EXPECT_EQ(Cells(3, 4, Shown().size()), Shown()) << c.typed;
  }
}

// A typed name too long for the notice is shortened at its start: its end and the key
// prompt stay in view, inside the frame.
TEST_F(ChooseTest, ANoticeKeepsTheEndOfALongName) {
  std::string typed = "nodir\\" + std::string(60, 'v') + "\\letzte.ktf";
  keys.Type("\r" + typed + "\r");
  EXPECT_THROW(ChooseFile(screen, "p", KindText, files), MemoryBackend::ScriptEnded);
  std::string notice = Cells(3, 4, 75);
  EXPECT_EQ(notice.substr(0, 31), "Verzeichnis nicht gefunden: ...");
  const std::string tail = "v\\letzte.ktf - Taste ...";
  EXPECT_EQ(notice.substr(notice.size() - tail.size()), tail);
  EXPECT_EQ(Cells(78, 4, 1), "║");
}

TEST_F(ChooseTest, NoticeIsShownUntilAKey) {
  keys.Type("\rnodir\\x.ktf\r");
  // No key after the notice: the script ends while the notice waits.
  EXPECT_THROW(ChooseFile(screen, "p", KindText, files), MemoryBackend::ScriptEnded);
  EXPECT_EQ(Cells(3, 4, 51), "Verzeichnis nicht gefunden: nodir\\x.ktf - Taste ...");
  EXPECT_EQ(Cells(78, 4, 1), "║");
}

TEST_F(ChooseTest, DriveKeyChangesDriveAndMeasures) {
  keys.Press(Scan::F3);
  keys.Type("\x1b");
  Choose();
  EXPECT_EQ(Cells(3, 4, 3), "C: ");
  EXPECT_EQ(CurrentDirectory(), "/");
  // No ".." at the root of a drive.
  EXPECT_NE(Cells(50, 10, 8), "<0>   ..");
  EXPECT_NE(Cells(68, 22, 6), "      ");
}

TEST_F(ChooseTest, DriveKeepsItsOwnCurrentDirectory) {
  fs::create_directory(tmp.Path("deep"));
  keys.Type("1");          // into deep, on the drive the temporary directory is on
  keys.Press(Scan::F5);    // E:
  keys.Press(Scan::F1 + (PlaceOf(tmp.Dir()).drive - 'A'));  // back to that drive
  keys.Type("\x1b");
  Choose();
  EXPECT_EQ(CurrentDirectory(), tmp.Path("deep/"));
}

TEST_F(ChooseTest, UnreadableDirectoryCanBeLeft) {
  if (geteuid() == 0) GTEST_SKIP() << "root reads every directory";
  fs::create_directory(tmp.Path("locked"));
  fs::permissions(tmp.Path("locked"), fs::perms::owner_exec);
  keys.Type("1\x1b");
  Choose();
  EXPECT_EQ(CurrentDirectory(), tmp.Path("locked/"));
  EXPECT_EQ(Cells(3, 10, 20), "... nicht lesbar ...");
  EXPECT_EQ(Cells(50, 10, 16), "<0>   ..        ");
  keys.Type("0\x1b");
  Choose();
  fs::permissions(tmp.Path("locked"), fs::perms::owner_all);
  EXPECT_EQ(CurrentDirectory(), tmp.Dir());
}

TEST(StoreChosenFileTest, ExtensionDecidesTheKind) {
  const std::string longName = "C:\\" + std::string(90, 'D') + "\\PROG.KTF";
  struct Case { const char* name; int text, code; } cases[] = {  // 1 set, 0 cleared, -1 kept
      {"prog.ktf", 1, -1},
      {"C:\\WORK\\PROG.PAS", 1, -1},
      {"blink.kbf", -1, 1},
      {"prog.v2.kbf", -1, 1},           // the last dot of the last component
      {"C:\\WORK.KTF\\PROG", -1, -1},   // a dot in a directory only: no extension
      {"C:\\WORK.KTF\\PROG.ASM", 0, 0},
      {"prog.ktfx", 0, 0},
      {"", -1, -1},
  };
  for (const Case& c : cases) {
    FileSelection files;
    files.TextChosen = files.CodeChosen = true;
    files.TextName = files.CodeName = "OLD";
    StoreChosenFile(c.name, std::string("/real/") + c.name, files);
    EXPECT_EQ(files.TextChosen, c.text != 0) << c.name;
    EXPECT_EQ(files.CodeChosen, c.code != 0) << c.name;
    if (c.text == 1) {
      EXPECT_EQ(files.TextName, UpperCase(c.name));
      EXPECT_EQ(files.TextPath, std::string("/real/") + c.name);
    } else {
      EXPECT_EQ(files.TextName, "OLD") << c.name;
    }
    if (c.code == 1) {
      EXPECT_EQ(files.CodeName, UpperCase(c.name));
    }
  }
  FileSelection files;
  EXPECT_TRUE(StoreChosenFile(longName, "/real/long/prog.ktf", files));
  EXPECT_EQ(files.TextName, longName.substr(0, FileNameMax));
  EXPECT_EQ(files.TextPath, "/real/long/prog.ktf");
}

}  // namespace
}  // namespace tuko
