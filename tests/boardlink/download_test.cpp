#include "board_fixture.h"

namespace tuko::test {
namespace {

// The bytes SendCodeBuffer puts on the line: the load address, the records (the last
// one cut at the image's end when `trim`), and with `start` the jump.
std::vector<uint8_t> Download(uint16_t load, const std::vector<uint8_t>& image, bool start,
                              bool trim = true, uint8_t pad = 0xEE) {
  std::vector<uint8_t> out{0x00, uint8_t(load >> 8), uint8_t(load)};
  for (size_t at = 0; at < image.size(); at += 128) {
    size_t n = std::min<size_t>(128, image.size() - at);
    out.push_back(0x01);
    out.push_back(uint8_t(trim ? n : 128));
    for (size_t i = 0; i < 128; ++i) {
      if (i < n) out.push_back(image[at + i]);
      else if (!trim) out.push_back(pad);
    }
  }
  if (start) out.insert(out.end(), {0x00, uint8_t(load >> 8), uint8_t(load), 0x06});
  return out;
}

class RunTest : public BoardTest {
 protected:
  void Choose(uint16_t load, const std::vector<uint8_t>& image, int count = -1) {
    dir.Write("CODE.KBF", KbfFile(load, image, count));
    files.CodeName = "CODE.KBF";
    files.CodePath = dir.Path("CODE.KBF");
    files.CodeChosen = true;
  }
  // What a good boot puts on the line before the code file.
  std::vector<uint8_t> BootBytes() const {
    std::vector<uint8_t> out{0xFF};
    out.insert(out.end(), bootImage.begin(), bootImage.end());
    auto sys = Download(SysLoad, sysImage, true);
    out.insert(out.end(), sys.begin(), sys.end());
    return out;
  }
  // Waits until the board has taken `count` bytes. The pty queues bytes, and the fake
  // board tells their rate from the line's setting when it reads them, so bytes still
  // queued when the PC changes its rate would be read at the wrong one. A board that
  // never gets them all ends the wait after half a minute; the comparison then fails.
  void TakenAll(size_t count) {
    for (int i = 0; i < 600 && runner->ReceivedCount() < count; ++i) PauseMs(50);
  }
  // Stops the board once it has taken `count` bytes.
  const fake::FakeBoard& Settled(size_t count) {
    TakenAll(count);
    return Stopped();
  }
  FileSelection files;
};

class SizeTest : public RunTest, public ::testing::WithParamInterface<int> {};

TEST_P(SizeTest, DeliversExactlyTheImage) {
  const uint16_t load = 0x2000;
  auto image = Pattern(size_t(GetParam()), 0x77);
  Choose(load, image);
  Start();
  keys.Answer("s");
  RunInRam(screen, files, config, lines);
  EXPECT_EQ(lines.Get(3), "Programm gestartet...") << lines.Get(5);
  auto expect = BootBytes();
  auto code = Download(load, image, true);
  expect.insert(expect.end(), code.begin(), code.end());
  const fake::FakeBoard& b = Settled(expect.size());
  EXPECT_EQ(b.received, expect);
  EXPECT_EQ(std::vector<uint8_t>(b.memory.begin() + load, b.memory.begin() + load + long(image.size())),
            image);
  EXPECT_EQ(b.memory[load + image.size()], 0xFF) << "padding written behind the program";
  EXPECT_EQ(b.programStart, load);
}

INSTANTIATE_TEST_SUITE_P(Sizes, SizeTest, ::testing::Values(0, 1, 128, 129, 32767));

TEST_F(RunTest, FileWhoseCountDoesNotFitIsSentWhole) {
  auto image = Pattern(256, 0x33);
  Choose(0x3000, image, 1000);
  Start();
  keys.Answer("S");
  RunInRam(screen, files, config, lines);
  auto code = Download(0x3000, image, true, false);
  const fake::FakeBoard& b = Settled(BootBytes().size() + code.size());
  ASSERT_GE(b.received.size(), code.size());
  EXPECT_EQ(std::vector<uint8_t>(b.received.end() - long(code.size()), b.received.end()), code);
}

struct StartKey {
  const char* name;
  char key;
  std::vector<uint8_t> after;  // the bytes after the download
  std::string line3;
};
void PrintTo(const StartKey& c, std::ostream* os) { *os << c.name; }
class StartKeyTest : public RunTest, public ::testing::WithParamInterface<StartKey> {};

TEST_P(StartKeyTest, SendsItsCommand) {
  auto image = Pattern(10, 1);
  Choose(0xA000, image);
  Start();
  keys.Answer(std::string(1, GetParam().key));
  RunInRam(screen, files, config, lines);
  EXPECT_EQ(lines.Get(3), GetParam().line3);
  auto expect = BootBytes();
  auto code = Download(0xA000, image, false);
  expect.insert(expect.end(), code.begin(), code.end());
  expect.insert(expect.end(), GetParam().after.begin(), GetParam().after.end());
  const fake::FakeBoard& b = Settled(expect.size());
  EXPECT_EQ(b.received, expect);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, StartKeyTest,
    ::testing::Values(StartKey{"S", 'S', {0x00, 0xA0, 0x00, 0x06}, "Programm gestartet..."},
                      StartKey{"H", 'h', {0x00, 0xA0, 0x00, 0x06}, "Programm gestartet..."},
                      StartKey{"N", 'n', {0x05}, ""},
                      StartKey{"Other", 'x', {}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RunTest, HostSessionEndSendsQuit) {
  Choose(0xA000, Pattern(10, 1));
  Start();
  keys.Answer("H");
  bool ran = false;
  RunInRam(screen, files, config, lines, [&](Screen&, BoardPort&) { return ran = true; });
  EXPECT_TRUE(ran);
  const fake::FakeBoard& b = Settled(BootBytes().size() + Download(0xA000, Pattern(10, 1), true).size() + 1);
  EXPECT_EQ(b.received.back(), 0x05);
  EXPECT_EQ(b.programStart, 0xA000);
}

TEST_F(RunTest, MissingCodeFile) {
  files.CodeName = "WEG.KBF";
  files.CodePath = dir.Path("WEG.KBF");
  Start();
  RunInRam(screen, files, config, lines);
  EXPECT_EQ(lines.Get(5), "Fehler beim Einlesen von WEG.KBF");
}

TEST_F(RunTest, BoardGoneDuringDownload) {
  Choose(0x2000, Pattern(4000, 5));
  fake::FakeFaults f;
  f.closeAfter = int(BootBytes().size()) + 1000;
  Start(f);
  keys.Answer("S");
  RunInRam(screen, files, config, lines);
  EXPECT_EQ(lines.Get(5).substr(0, 32), "Verbindung zum TUKO unterbrochen");
  EXPECT_NE(lines.Get(3), "Programm gestartet...");
}

TEST_F(RunTest, SecondRunFindsTheBoardRunning) {
  auto image = Pattern(300, 9);
  Choose(0x2000, image);
  Start();
  keys.Answer("SS");
  RunInRam(screen, files, config, lines);
  EXPECT_EQ(lines.Get(3), "Programm gestartet...");
  lines.Clear();
  auto expect = BootBytes();
  auto code = Download(0x2000, image, true);
  expect.insert(expect.end(), code.begin(), code.end());
  TakenAll(expect.size());
  RunInRam(screen, files, config, lines);
  EXPECT_EQ(lines.Get(3), "Programm gestartet...") << lines.Get(5);
  // The second run: the speed byte, sent at 1200 baud, reaches the running system at
  // 9600 as a long low run, $00; then the code.
  expect.push_back(0x00);
  expect.insert(expect.end(), code.begin(), code.end());
  const fake::FakeBoard& b = Settled(expect.size());
  EXPECT_EQ(b.received, expect);
  EXPECT_EQ(b.bootBlock.size(), 256u);  // booted once only
  EXPECT_EQ(b.systemStarts, 2);
}

}  // namespace
}  // namespace tuko::test
