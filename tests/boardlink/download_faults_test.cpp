// X against boards that fail while the code goes out, users who press Esc, and code
// files that cannot be sent: no failure is ever reported as a success, and nothing is
// sent that should not be.
#include "fake_line.h"

namespace tuko::test {
namespace {

const std::string Lost = "Verbindung zum TUKO unterbrochen";
const std::string EscapeInTransfer = "\x9A" "bertragung zum TUKO mit ESC abgebrochen";
const std::string Started = "Programm gestartet...";
const std::string Question = "Programm im RAM starten?";

// Bytes of a good boot over the line: speed byte, boot block, the system's download
// with its jump.
size_t BootBytes(size_t sysImage) {
  size_t records = (sysImage + 127) / 128;
  return 1 + 256 + 3 + records * 2 + sysImage + 4;
}

bool ScreenShows(const Screen& screen, const std::string& text) {
  for (int row = 1; row <= ScreenRows; ++row)
    if (screen.RowText(row).find(text) != std::string::npos) return true;
  return false;
}

class RunFaultTest : public LineBoardTest {
 protected:
  void Choose(const std::string& bytes) {
    dir.Write("CODE.KBF", bytes);
    files.CodeName = "CODE.KBF";
    files.CodePath = dir.Path("CODE.KBF");
    files.CodeChosen = true;
  }
  // Bytes before the code file's records: the boot, then the load address.
  size_t BeforeRecords() const { return BootBytes(sysImage.size()) + 3; }
  FileSelection files;
};

// The board goes away or resets into bootstrap mode while the records go out. The PC
// has put every byte into the port by then; the fault shows only when it waits for them
// to leave and looks at the line, which it must do before it asks to start.
struct DownloadFault {
  const char* name;
  bool reset;   // else the board goes away
  int atByte;   // of the code download, after the load address
  std::string message;
};
void PrintTo(const DownloadFault& c, std::ostream* os) { *os << c.name; }
class DownloadFaultTest : public RunFaultTest,
                          public ::testing::WithParamInterface<DownloadFault> {};

TEST_P(DownloadFaultTest, IsReportedAndNothingIsStarted) {
  const DownloadFault& c = GetParam();
  Choose(KbfFile(0x2000, Pattern(300, 5)));
  fake::FakeFaults f;
  int at = int(BeforeRecords()) + c.atByte;
  if (c.reset) f.resetAfter = at;
  else f.closeAfter = at;
  StartOnLine(f);
  keys.Answer("S");
  RunInRam(screen, files, config, lines);
  EXPECT_EQ(lines.Get(5).substr(0, c.message.size()), c.message);
  EXPECT_NE(lines.Get(3), Started);
  EXPECT_FALSE(ScreenShows(screen, Question)) << "asked to start a program that is not there";
  EXPECT_FALSE(keys.ScriptDone());
  EXPECT_EQ(board.programStart, -1);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, DownloadFaultTest,
    ::testing::Values(
        DownloadFault{"GoneInFirstRecord", false, 10, Lost},
        DownloadFault{"GoneAtLastByte", false, 2 * 130 + 46, Lost},
        DownloadFault{"ResetInSecondRecord", true, 200, DownloadDisturbed},
        DownloadFault{"ResetAtLastByte", true, 2 * 130 + 46, DownloadDisturbed}),
    [](const auto& info) { return std::string(info.param.name); });

// Gone while the start command goes out: the failure stands alone.
TEST_F(RunFaultTest, HangUpAfterTheStartCommandReplacesTheSuccessLine) {
  Choose(KbfFile(0x2000, Pattern(300, 5)));
  fake::FakeFaults f;
  f.closeAfter = int(BeforeRecords()) + 2 * 130 + 46 + 2;
  StartOnLine(f);
  keys.Answer("S");
  RunInRam(screen, files, config, lines);
  EXPECT_TRUE(keys.ScriptDone());
  EXPECT_EQ(lines.Get(5).substr(0, Lost.size()), Lost);
  EXPECT_EQ(lines.Get(3), "");
}

// Keys pressed while the board link works answer nothing: the question waits for a key
// pressed after it was asked. This back end has a key typed ahead the moment the
// question is drawn, as a user who pressed one during the download would.
class TypedJustBefore : public MemoryBackend {
 public:
  void Present(const Screen& screen) override {
    MemoryBackend::Present(screen);
    if (!typed && ScreenShows(screen, Question)) {
      typed = true;
      Key('N');
      Answer("S");
    }
  }
  bool typed = false;
};

TEST_F(RunFaultTest, TypeAheadDoesNotAnswerTheStartQuestion) {
  Choose(KbfFile(0x2000, Pattern(300, 5)));
  StartOnLine();
  TypedJustBefore typing;
  Screen typingScreen(typing);
  typing.Type("xn");  // during the boot
  RunInRam(typingScreen, files, config, lines);
  EXPECT_TRUE(typing.typed);
  EXPECT_TRUE(typing.ScriptDone());
  EXPECT_EQ(lines.Get(3), Started);
  EXPECT_EQ(board.programStart, 0x2000);
  EXPECT_EQ(board.quits, 0);
}

// Esc ends the boot block and the download at the byte it comes; a screen back end
// that presses Esc once the PC has sent a given number of bytes.
class EscapeAt : public MemoryBackend {
 public:
  EscapeAt(const size_t& sent, size_t at) : sent_(sent), at_(at) {}
  int NextKey(const Screen& screen, int timeoutMs) override {
    if (!pressed_ && sent_ >= at_) {
      pressed_ = true;
      return 27;
    }
    return MemoryBackend::NextKey(screen, timeoutMs);
  }
  bool pressed_ = false;

 private:
  const size_t& sent_;
  size_t at_;
};

struct EscapeCase {
  const char* name;
  size_t at;      // bytes sent when Esc is pressed
  size_t bootBlockAtMost;
};
void PrintTo(const EscapeCase& c, std::ostream* os) { *os << c.name; }
class EscapeTest : public RunFaultTest, public ::testing::WithParamInterface<EscapeCase> {};

TEST_P(EscapeTest, EndsTheTransferAtOnce) {
  const EscapeCase& c = GetParam();
  Choose(KbfFile(0x2000, Pattern(300, 5)));
  StartOnLine();
  EscapeAt esc(sent, c.at);
  Screen escScreen(esc);
  esc.Answer("S");
  RunInRam(escScreen, files, config, lines);
  EXPECT_TRUE(esc.pressed_);
  EXPECT_EQ(lines.Get(5), EscapeInTransfer);
  EXPECT_FALSE(ScreenShows(escScreen, Question));
  EXPECT_FALSE(esc.ScriptDone()) << "the answer key was taken";
  EXPECT_LE(sent, c.at + 1) << "went on sending after Esc";
  EXPECT_LE(board.bootBlock.size(), c.bootBlockAtMost);
  EXPECT_EQ(board.programStart, -1);
}

INSTANTIATE_TEST_SUITE_P(
    Moments, EscapeTest,
    ::testing::Values(EscapeCase{"BootBlockByte10", 1 + 10, 12},
                      EscapeCase{"BootBlockLastByte", 1 + 255, 256},
                      EscapeCase{"CodeRecord", BootBytes(600) + 3 + 140, 256}),
    [](const auto& info) { return std::string(info.param.name); });

// Files that are no code file, or hold more than the board can address, are refused
// before the board is touched. A file with only its header is an empty program.
struct FileCase {
  const char* name;
  std::string bytes;
  bool sent;
};
void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }
class CodeFileTest : public RunFaultTest, public ::testing::WithParamInterface<FileCase> {};

TEST_P(CodeFileTest, IsCheckedBeforeTheBoot) {
  const FileCase& c = GetParam();
  Choose(c.bytes);
  StartOnLine();
  int opens = 0;
  SetSimulatedBoard([&] {
    ++opens;
    return std::make_unique<FakeLine>(board, sent);
  });
  keys.Answer("S");
  RunInRam(screen, files, config, lines);
  if (c.sent) {
    EXPECT_EQ(lines.Get(3), Started) << lines.Get(5);
    auto expect = std::vector<uint8_t>{0x00, 0x90, 0x00, 0x00, 0x90, 0x00, 0x06};
    ASSERT_GE(board.received.size(), expect.size());
    EXPECT_EQ(std::vector<uint8_t>(board.received.end() - 7, board.received.end()), expect);
  } else {
    EXPECT_EQ(lines.Get(5), "Fehler beim Einlesen von CODE.KBF");
    EXPECT_EQ(opens, 0) << "the port was opened";
    EXPECT_TRUE(board.received.empty());
    EXPECT_FALSE(keys.ScriptDone());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, CodeFileTest,
    ::testing::Values(FileCase{"Empty", "", false},
                      FileCase{"ShorterThanItsHeader", std::string(100, 'x'), false},
                      FileCase{"MoreThan64KiB", KbfFile(0x0000, Pattern(65536 + 128, 3)), false},
                      FileCase{"HeaderOnly", KbfFile(0x9000, {}), true}),
    [](const auto& info) { return std::string(info.param.name); });

// A code file in a deep directory: its own name stays in view in the message line, and
// nothing is printed outside the frame's inner columns.
TEST_F(RunFaultTest, AMissingFileInADeepDirectoryKeepsItsNameInView) {
  files.CodeName = "E:\\" + std::string(40, 'D') + "\\" + std::string(40, 'E') + "\\WEG.KBF";
  files.CodePath = dir.Path(std::string(40, 'D') + "/" + std::string(40, 'E') + "/WEG.KBF");
  files.CodeChosen = true;
  StartOnLine();
  screen.GotoXY(78, 2);
  RunInRam(screen, files, config, lines);
  EXPECT_EQ(lines.Get(5).substr(lines.Get(5).size() - 8), "\\WEG.KBF");
  for (int row = 1; row <= ScreenRows; ++row) {
    EXPECT_EQ(screen.At(1, row).ch, ' ') << row;
    EXPECT_EQ(screen.At(79, row).ch, ' ') << row;
    EXPECT_EQ(screen.At(80, row).ch, ' ') << row;
  }
  EXPECT_NE(screen.RowText(2).find("WEG.KBF nicht vorhanden"), std::string::npos);
}

}  // namespace
}  // namespace tuko::test
