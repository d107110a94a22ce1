#include "shell/config.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace tuko {
namespace {

using test::TempDir;

uint16_t Fixed18() { return 18; }

struct Loaded {
  BoardConfig config;
  MessageLines lines;
};

Loaded Load(const std::string& text) {
  TempDir t;
  t.Write("TUKOINFO.KTF", text);
  Loaded l;
  LoadConfiguration(l.config, l.lines, t.Dir(), Fixed18);
  return l;
}

const std::string Unknown(const std::string& key) {
  return "unbekannter Befehl <" + key + "> in TUKOINFO";
}

TEST(Configuration, DefaultsWithoutAFile) {
  TempDir t;
  Loaded l;
  LoadConfiguration(l.config, l.lines, t.Dir(), Fixed18);
  EXPECT_EQ(l.config.ComPort, 1);
  EXPECT_EQ(l.config.CodeStart, 0xA000);
  EXPECT_EQ(l.config.RuntimeBase, 0x8000);
  EXPECT_EQ(l.config.DelayCount, 18);
  EXPECT_EQ(l.config.CrystalHz, 8000000);
  EXPECT_EQ(l.config.MemoryKind, "RAM");
  EXPECT_EQ(l.config.EditorCommand, "");
  EXPECT_EQ(l.config.SysFile, t.Dir() + "SYS6811.KBF");
  EXPECT_EQ(l.config.BootFile, t.Dir() + "Boot6811.KBF");
  EXPECT_EQ(l.config.ConfFile, t.Dir() + "Conf6811.KBF");
  EXPECT_EQ(l.config.EepromProgFile, t.Dir() + "EEPR256.KBF");
  EXPECT_TRUE(l.lines.Empty());
}

// A TUKOINFO.KTF that is a FIFO or a directory is as good as none: no message, and
// the start does not wait for a writer.
TEST(Configuration, ANonRegularFileCountsAsMissing) {
  for (bool fifo : {true, false}) {
    TempDir t;
    std::string path = t.Path("TUKOINFO.KTF");
    ASSERT_EQ(fifo ? mkfifo(path.c_str(), 0600) : mkdir(path.c_str(), 0700), 0);
    Loaded l;
    LoadConfiguration(l.config, l.lines, t.Dir(), Fixed18);
    EXPECT_EQ(l.config.ComPort, 1) << fifo;
    EXPECT_EQ(l.config.MemoryKind, "RAM") << fifo;
    EXPECT_TRUE(l.lines.Empty()) << fifo;
  }
}

TEST(Configuration, LinesAndTheirEffect) {
  struct Case {
    const char* text;
    int com;             // expected ComPort
    const char* message; // expected message line 5 ("" none)
  };
  const Case cases[] = {
      {"COM=2\r\n", 2, ""},
      {"COM = 2\r\n", 2, ""},
      {"com = $2\r\n", 2, ""},
      {"COM = 2 \r\n", 1, "COM"},            // a trailing blank makes it text
      {"COM = 256\r\n", 1, "COM"},           // out of the field's range
      {"COM = -1\r\n", 1, "COM"},
      {"COM = $\r\n", 1, "COM"},
      {"COM = 99999999999\r\n", 1, "COM"},   // past 32 bits: text
      {"MEMORY = 5\r\n", 1, "MEMORY"},       // a number for a text key
      {"FOO = 1\r\nBAR = x\r\n", 1, "BAR"},  // only the last unknown key stays
      {"REM = comment\r\nCOM = 3\r\n", 3, ""},
      {"REM without equals\r\nCOM = 3\r\n", 1, ""},  // COM's value goes to REM
      {"\r\nCOM = 4", 1, ""},                  // the empty line swallows COM's key
      {"COM = 3", 3, ""},                      // no line end at the end
      {"COM = 3\x1A" "COM = 4\r\n", 3, ""},    // Ctrl-Z ends the file
      {"COM", 1, "COM"},                       // no "=" at all: an empty text value
      {"COM =", 1, "COM"},                     // "=" at the very end: empty value
      {"COM = 2\nCODE = $B000\rRUNTIME=$9000\r\n", 2, ""},
  };
  for (const Case& c : cases) {
    Loaded l = Load(c.text);
    EXPECT_EQ(l.config.ComPort, c.com) << c.text;
    EXPECT_EQ(l.lines.Get(5), *c.message ? Unknown(c.message) : "") << c.text;
  }
}

TEST(Configuration, NumbersTextsAndPaths) {
  Loaded l = Load(
      "CODE = $B000\r\nRUNTIME=$9000\r\nDELAY = 20\r\nMEMORY = eepr256s\r\n"
      "EDITOR = /usr/bin/Vi\r\nPORT = /dev/ttyACM0\r\nDRUCKER = /tmp/Liste.LST\r\n");
  EXPECT_EQ(l.config.CodeStart, 0xB000);
  EXPECT_EQ(l.config.RuntimeBase, 0x9000);
  EXPECT_EQ(l.config.DelayCount, 20);
  EXPECT_EQ(l.config.MemoryKind, "EEPR256S");
  EXPECT_EQ(l.config.EditorCommand, "/usr/bin/Vi");  // paths keep their case
  EXPECT_EQ(l.config.PortPath, "/dev/ttyACM0");
  EXPECT_EQ(l.config.PrinterPath, "/tmp/Liste.LST");
  EXPECT_NE(l.config.EepromProgFile.find("EEPR256S.KBF"), std::string::npos);
  EXPECT_TRUE(l.lines.Empty());

  EXPECT_EQ(Load("EDITOR = vi\r\nEDITOR =\r\n").config.EditorCommand, "");
  EXPECT_EQ(Load("CODE = 70000\r\n").lines.Get(5), Unknown("CODE"));
  EXPECT_EQ(Load("CODE = 70000\r\n").config.CodeStart, 0xA000);
}

TEST(Configuration, PfadMovesTheTargetFilesButNotTukoinfo) {
  TempDir target;
  Loaded l = Load("PFAD = " + target.Dir() + "\r\n");
  EXPECT_EQ(l.config.SysFile, target.Dir() + "SYS6811.KBF");
  EXPECT_EQ(l.config.ConfFile, target.Dir() + "Conf6811.KBF");
  // A directory written without its closing separator still names the directory.
  std::string dir = target.Dir();
  dir.pop_back();
  EXPECT_EQ(Load("PATH = " + dir + "\r\n").config.BootFile, target.Dir() + "Boot6811.KBF");
}

TEST(Configuration, CrystalScalesTheDelay) {
  EXPECT_EQ(Load("SPEED = 4000000\r\n").config.DelayCount, 36);
  EXPECT_EQ(Load("SPEED = 16000000\r\nDELAY = 18\r\n").config.DelayCount, 9);
  // 64-bit product; a pause too long for 16 bits stays the longest.
  EXPECT_EQ(Load("SPEED = 1\r\nDELAY = 65535\r\n").config.DelayCount, 65535);
  for (const char* bad : {"SPEED = 0\r\n", "SPEED = -8000000\r\n"}) {
    Loaded l = Load(bad);
    EXPECT_EQ(l.config.CrystalHz, 8000000) << bad;
    EXPECT_EQ(l.config.DelayCount, 18) << bad;
    EXPECT_NE(l.lines.Get(5).find("Quarzfrequenz"), std::string::npos) << bad;
  }
}

TEST(Configuration, OddFilesNeverCrashOrHang) {
  std::string binary;
  for (int i = 0; i < 4096; ++i) binary += char(i * 37 % 256);
  const std::string cases[] = {
      binary,
      std::string(10000, 'K') + " = 1\r\nCOM = 3\r\n",
      "COM = " + std::string(10000, '7') + "\r\nCODE = $B000\r\n",
      std::string(5000, '='),
      std::string(5000, '\r'),
  };
  for (const std::string& text : cases) {
    Loaded l = Load(text);
    EXPECT_LE(l.lines.Get(5).size(), 76u);
  }
  EXPECT_EQ(Load(cases[2]).config.CodeStart, 0xB000);
}

// The calibration over a clock of hundredths that the pause routine moves on: `rate`
// hundredths pass for each 500 ms the routine is asked to pause, from `start`.
TEST(Configuration, CalibrationScalesWithThePauseRoutine) {
  struct Case {
    const char* name;
    int start;  // seconds x 100 + hundredths when the calibration begins
    int passed; // hundredths the 500 ms pause really takes
    uint16_t delay;
  } cases[] = {
      {"honest", 1234, 50, 18},          {"twice as fast", 1234, 25, 36},
      {"twice as slow", 1234, 100, 9},   {"minute changes", 5980, 50, 18},
      {"no tick at all", 1234, 0, 18},   {"one tick", 5999, 1, 900},
  };
  for (const Case& c : cases) {
    int hundredths = c.start;
    CalibrationClock clock{
        [&] { return TimeOfDay{10, 0, hundredths / 100 % 60, hundredths % 100}; },
        [&](int ms) { hundredths += c.passed * ms / 500; }};
    EXPECT_EQ(CalibrateDelayWith(clock), c.delay) << c.name;
  }
}

}  // namespace
}  // namespace tuko
