/*
 * Drives the menu against an in-memory screen and keyboard, with a temporary directory in place of
 * the program's own. A test writes TUKOINFO.KTF, starts the session from it, scripts the keys and
 * then runs either one menu key or the whole loop. Results are read from two places: the screen
 * rows for what was drawn, and the session for messages, settings and entry addresses. Keys have
 * to be scripted before the call that reads them, because a wait with nothing left to read ends in
 * an exception.
 */
#include "shell/menu.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/files.h"
#include "support/temp_dir.h"

namespace tuko {
namespace {

using test::TempDir;

uint16_t Fixed18() { return 18; }

// Members are built in the order they are declared: the screen needs the keys and the session
// needs the screen, so this order must stay.
struct MenuTest : ::testing::Test {
  TempDir dir;
  MemoryBackend keys;
  Screen screen{keys};
  Session session{screen};

  // The file has to be there before StartUp reads it. A second Start in the same test overwrites
  // the file, which lets the table tests go through several memory kinds.
  void Start(const std::string& config = "") {
    dir.Write("TUKOINFO.KTF", config);
    session.programDir = dir.Dir();
    session.calibrate = Fixed18;
    StartUp(session);
  }
  void Draw() { DrawMainScreen(screen, session.files, session.messages); }
  // Rows count from 1 but the string from 0, so index 0 is the left frame and substr(1) starts
  // just inside it.
  std::string Row(int row) { return screen.RowText(row); }
};

TEST_F(MenuTest, FirstScreen) {
  Start();
  Draw();
  EXPECT_EQ(Row(1).substr(0, 2), "\xDA\xC4");
  EXPECT_EQ(Row(2).substr(1, 72),
            " TUKO: Edit  Pascal  Basic  Ass  Mon  eXec  Speichern  File  Quit [2.2d]");
  EXPECT_EQ(Row(4).substr(1, 15), "[Text : <leer>]");
  EXPECT_EQ(Row(5).substr(1, 15), "[Code : <leer>]");
  EXPECT_EQ(Row(6).substr(0, 1), "\xC0");
  EXPECT_EQ(Row(10).substr(0, 1), "\xDA");  // the empty message box
  EXPECT_EQ(Row(17).substr(0, 1), "\xC0");
  EXPECT_TRUE(screen.At(3, 2).bright);
  EXPECT_EQ(screen.WhereX(), 78);
  EXPECT_EQ(screen.WhereY(), 2);
}

TEST_F(MenuTest, ChosenFilesAreShownInTheStatusLines) {
  Start();
  session.files.TextName = "BLINK.KTF";
  session.files.TextChosen = true;
  Draw();
  EXPECT_EQ(Row(4).substr(1, 18), "[Text : BLINK.KTF]");
  EXPECT_EQ(Row(5).substr(1, 15), "[Code : <leer>]");
}

TEST_F(MenuTest, ALongNameStaysInsideTheFrame) {
  Start();
  // The name has 76 characters; with "[Code : " and "]" that makes 85, more than the 77 columns
  // inside the frame, so its front gives way to "...".
  session.files.CodeName = "E:\\" + std::string(60, 'D') + "\\LONGNAME.KBF";
  session.files.CodeChosen = true;
  Draw();
  EXPECT_EQ(Row(5).substr(1, 11), "[Code : ...");
  EXPECT_EQ(Row(5).substr(64, 15), "\\LONGNAME.KBF]\xB3");
  EXPECT_EQ(Row(6).substr(0, 3), "\xC0\xC4\xC4");  // the frame below is whole
}

TEST_F(MenuTest, AMessageIsShownOnExactlyOneRedraw) {
  Start();
  session.messages.Set(3, "Hallo");
  Draw();
  EXPECT_EQ(Row(13).substr(2, 5), "Hallo");
  Draw();
  EXPECT_EQ(Row(13).substr(2, 5), "     ");
}

TEST_F(MenuTest, ExecAndStoreFollowTheMemoryKind) {
  struct Case {
    const char* memory;
    const char* afterS;  // message line 2 after S ("" none)
    const char* afterX;
  };
  const Case cases[] = {
      {"RAM", " <S> nur mit EEprom 28C256 m\x94glich", ""},
      {"EEPR256", "", "  <X> nur mit RAM m\x94glich"},
      {"EEPR256S", "", "  <X> nur mit RAM m\x94glich"},
      {"ROM", " <S> nur mit EEprom 28C256 m\x94glich", "  <X> nur mit RAM m\x94glich"},
  };
  for (const Case& c : cases) {
    Start(std::string("MEMORY = ") + c.memory + "\r\n");
    // A code file is chosen, so neither key asks for one.
    session.files.CodeName = "X.KBF";
    session.files.CodeChosen = true;
    // An empty expectation means the key is accepted and goes on to read input. An answer is
    // scripted only then, so ScriptDone also proves that a refused key asked for nothing.
    if (!*c.afterS) keys.Answer("\x1b");  // S asks to reset the board; Esc leaves
    RunMenuKey(session, 'S');
    EXPECT_EQ(session.messages.Get(2), c.afterS) << c.memory;
    session.messages.Clear();
    if (!*c.afterX) keys.Answer(" ");  // X ends with "Taste ..." and a key
    RunMenuKey(session, 'X');
    EXPECT_EQ(session.messages.Get(2), c.afterX) << c.memory;
    EXPECT_TRUE(keys.ScriptDone()) << c.memory;
  }
}

TEST_F(MenuTest, StoreAndConfigAskForTheBoardFirst) {
  struct Case {
    const char* memory;
    int key;
    const char* line2;  // shown while waiting for Return or Esc
    const char* afterEsc;
  };
  const Case cases[] = {
      {"EEPR256", 'S', "EEPROM-Programmierung", "EEprom wird nicht programmiert"},
      {"RAM", 'C', "CONFIG-Programmierung", "Config-Register wird nicht programmiert"},
  };
  for (const Case& c : cases) {
    Start(std::string("MEMORY = ") + c.memory + "\r\n");
    session.files.CodeName = "X.KBF";
    session.files.CodeChosen = true;
    keys.Answer("\x1b");
    RunMenuKey(session, c.key);
    // The prompt is read from the screen, the outcome from the message list, where it waits for
    // the next redraw.
    EXPECT_EQ(Row(12).substr(2, std::string(c.line2).size()), c.line2);
    EXPECT_EQ(session.messages.Get(3), c.afterEsc);
  }
}

TEST_F(MenuTest, QuitLeavesTheCursorAtRow18) {
  dir.Write("TUKOINFO.KTF", "");
  session.programDir = dir.Dir();
  session.calibrate = Fixed18;
  keys.Type("zq");  // an unknown key only redraws; q works in lower case
  RunTuko(session);
  EXPECT_TRUE(session.quit);
  // The message box ends on row 17, so this is the first row below it.
  EXPECT_EQ(screen.WhereX(), 1);
  EXPECT_EQ(screen.WhereY(), 18);
}

// On a terminal of 60x20 a key is not acted on unseen: Q quits only once the terminal
// has grown to 80x25.
TEST_F(MenuTest, KeysWaitForATerminalLargeEnough) {
  dir.Write("TUKOINFO.KTF", "");
  session.programDir = dir.Dir();
  session.calibrate = Fixed18;
  keys.SetSize(60, 20);
  keys.Type("q");
  EXPECT_THROW(RunTuko(session), MemoryBackend::ScriptEnded);
  EXPECT_FALSE(session.quit);
  keys.Resize(80, 25);
  // Nothing is typed after the resize, so this run can quit only by the q that the first one left
  // unread.
  RunTuko(session);
  EXPECT_TRUE(session.quit);
}

TEST_F(MenuTest, EditingTukoinfoWithAnExternalEditorTakesEffectAtOnce) {
  // Appends to the file it is given, so the EDITOR line stays in front of the two new ones.
  dir.Write("editor.sh", "#!/bin/sh\nprintf 'COM = 3\\r\\nRUNTIME = $9000\\r\\n' >> \"$1\"\n");
  chmod(dir.Path("editor.sh").c_str(), 0755);
  Start("EDITOR = " + dir.Path("editor.sh") + "\r\n");
  // Entries lie three bytes apart from the runtime base: $8000 + 10 * 3 = $801E, and $901E once
  // RUNTIME is $9000.
  EXPECT_EQ(session.entries[10], 0x801E);
  session.files.TextName = UpperCase(dir.Path("TUKOINFO.KTF"));
  // The path keeps its real case, since the upper-case name need not exist on a file system that
  // tells case apart.
  session.files.TextPath = dir.Path("TUKOINFO.KTF");
  session.files.TextChosen = true;
  RunMenuKey(session, 'E');
  EXPECT_EQ(session.config.ComPort, 3);
  EXPECT_EQ(session.entries[10], 0x901E);
  EXPECT_EQ(keys.suspends, 1);
  EXPECT_EQ(Row(1).substr(0, 5), "Rufe ");
}

TEST_F(MenuTest, EditingTukoinfoWithTheBuiltInEditorTakesEffectAtOnce) {
  Start("; leer\r\n");
  EXPECT_EQ(session.entries[10], 0x801E);
  session.files.TextName = UpperCase(dir.Path("TUKOINFO.KTF"));
  session.files.TextPath = dir.Path("TUKOINFO.KTF");
  session.files.TextChosen = true;
  // The text goes in ahead of "; leer". Behind it COM would be lost, since a line without "="
  // takes the value of the line that follows.
  keys.Type("COM = 3\rRUNTIME = $9000\r");
  keys.Press(Scan::F2);
  RunMenuKey(session, 'E');
  EXPECT_EQ(dir.Read("TUKOINFO.KTF"), "COM = 3\r\nRUNTIME = $9000\r\n; leer\r\n");
  EXPECT_EQ(session.config.ComPort, 3);
  EXPECT_EQ(session.entries[10], 0x901E);
  EXPECT_EQ(session.files.ErrorLine, 1);
}

TEST_F(MenuTest, AnEditorThatCannotStartIsReported) {
  Start("EDITOR = no-such-editor-tuko\r\n");
  session.files.TextName = "A.KTF";
  session.files.TextPath = dir.Path("A.KTF");
  session.files.TextChosen = true;
  RunMenuKey(session, 'E');
  EXPECT_NE(session.messages.Get(2).find("no-such-editor-tuko"), std::string::npos);
}

}  // namespace
}  // namespace tuko
