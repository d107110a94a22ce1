#include <algorithm>

#include "board_fixture.h"
#include "core/frame.h"

namespace tuko::test {
namespace {

const std::string BootFailedTwo = "  Bootdaten konnten nicht \x81" "bertragen werden";
const std::string BootFailedOne = " Bootdaten konnten nicht \x81" "bertragen werden";
const std::string NoReady = "  TUKO-System meldet sich nicht (keine Bereitmeldung $5A)";

std::vector<uint8_t> Slice(const std::vector<uint8_t>& v, size_t from, size_t n) {
  return std::vector<uint8_t>(v.begin() + long(from), v.begin() + long(from + n));
}

TEST_F(BoardTest, BootLoadsBootBlockAndSystem) {
  Start();
  BoardPort port;
  ASSERT_TRUE(BootBoard(screen, port, config, lines)) << lines.Get(3) << lines.Get(5);
  const fake::FakeBoard& b = Stopped();
  EXPECT_EQ(b.bootBlock, bootImage);
  EXPECT_EQ(Slice(b.memory, SysLoad, sysImage.size()), sysImage);
  // The system file's padding stays off the board.
  EXPECT_EQ(b.memory[SysLoad + sysImage.size()], 0xFF);
  EXPECT_EQ(b.systemStarts, 1);
  EXPECT_EQ(b.jumps, std::vector<uint16_t>{SysLoad});
  EXPECT_EQ(b.received[0], 0xFF);  // the speed byte first
}

// The echo check does not depend on how quickly echoes come back.
struct EchoTiming {
  const char* name;
  bool pace;
  int lag;
};
void PrintTo(const EchoTiming& c, std::ostream* os) { *os << c.name; }
class EchoTimingTest : public BoardTest, public ::testing::WithParamInterface<EchoTiming> {};

TEST_P(EchoTimingTest, BootSucceeds) {
  fake::FakeFaults f;
  f.echoLagBytes = GetParam().lag;
  Start(f, GetParam().pace);
  BoardPort port;
  EXPECT_TRUE(BootBoard(screen, port, config, lines)) << lines.Get(3) << lines.Get(5);
  EXPECT_EQ(Stopped().bootBlock, bootImage);
}

INSTANTIATE_TEST_SUITE_P(Timings, EchoTimingTest,
                         ::testing::Values(EchoTiming{"Instant", false, 0},
                                           EchoTiming{"InstantTrailing", false, 2},
                                           EchoTiming{"Paced", true, 0},
                                           EchoTiming{"PacedTrailingTwoBytes", true, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// Faults: each ends with its message, never a success, and within its time-out.
struct Fault {
  const char* name;
  fake::FakeFaults faults;
  int line;
  std::string message;  // a prefix of the line
  int maxMs;
};
void PrintTo(const Fault& c, std::ostream* os) { *os << c.name; }

fake::FakeFaults With(void (*set)(fake::FakeFaults&)) {
  fake::FakeFaults f;
  set(f);
  return f;
}

class FaultTest : public BoardTest, public ::testing::WithParamInterface<Fault> {};

TEST_P(FaultTest, EndsWithItsMessage) {
  const Fault& fault = GetParam();
  Start(fault.faults);
  BoardPort port;
  int64_t t0 = MonotonicMs();
  EXPECT_FALSE(BootBoard(screen, port, config, lines));
  int64_t took = MonotonicMs() - t0;
  EXPECT_EQ(lines.Get(fault.line).substr(0, fault.message.size()), fault.message)
      << "line " << fault.line << ": " << lines.Get(fault.line);
  EXPECT_LT(took, fault.maxMs);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, FaultTest,
    ::testing::Values(
        // Silent: $FF, b[0], b[1] go out, then 5 tries for the echo of b[0].
        Fault{"Silent", With([](auto& f) { f.silent = true; }), 3, BootFailedTwo, 2000},
        Fault{"WrongEcho", With([](auto& f) { f.wrongEchoAt = 7; }), 3, BootFailedTwo, 2000},
        Fault{"WrongLastEcho", With([](auto& f) { f.wrongEchoAt = 255; }), 3, BootFailedTwo, 2000},
        Fault{"NoiseInsteadOfEchoes", With([](auto& f) { f.noiseFrom = 100; }), 3, BootFailedTwo,
              2000},
        Fault{"NoLoaderReport", With([](auto& f) { f.noLoaderReady = true; }), 3, BootFailedOne,
              2500},
        Fault{"NoSystemReport", With([](auto& f) { f.noSystemReady = true; }), 3, NoReady, 2500},
        Fault{"NoiseInsteadOfReport", With([](auto& f) { f.noiseForReady = true; }), 3, NoReady,
              2500},
        Fault{"ClosedInBootBlock", With([](auto& f) { f.closeAfter = 50; }), 5,
              "Verbindung zum TUKO unterbrochen", 2000},
        Fault{"ClosedInSystem", With([](auto& f) { f.closeAfter = 257 + 400; }), 5,
              "Verbindung zum TUKO unterbrochen", 2500}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BoardTest, SilentBoardGetsSpeedByteAndTwoBytes) {
  fake::FakeFaults f;
  f.silent = true;
  Start(f);
  BoardPort port;
  EXPECT_FALSE(BootBoard(screen, port, config, lines));
  std::vector<uint8_t> expect{0xFF, bootImage[0], bootImage[1]};
  EXPECT_EQ(Stopped().received, expect);
}

TEST_F(BoardTest, RunningBoardIsNotBootedAgain) {
  fake::FakeFaults f;
  f.running = true;
  Start(f);
  BoardPort port;
  EXPECT_TRUE(BootBoard(screen, port, config, lines)) << lines.Get(3) << lines.Get(5);
  const fake::FakeBoard& b = Stopped();
  EXPECT_TRUE(b.bootBlock.empty());
  EXPECT_EQ(b.received.size(), 1u);  // only the speed byte
  EXPECT_EQ(b.systemStarts, 1);
}

TEST_F(BoardTest, SystemInEepromIsStartedAtRuntimeBase) {
  config.MemoryKind = "EEPR256";
  config.RuntimeBase = 0x9000;
  Start();
  BoardPort port;
  EXPECT_TRUE(BootBoard(screen, port, config, lines)) << lines.Get(3) << lines.Get(5);
  const fake::FakeBoard& b = Stopped();
  std::vector<uint8_t> tail(b.received.end() - 4, b.received.end());
  EXPECT_EQ(tail, (std::vector<uint8_t>{0x00, 0x90, 0x00, 0x06}));
  EXPECT_EQ(b.received.size(), 1u + 256 + 4);
}

// The rates follow the crystal; a board with another crystal than configured fails.
class CrystalTest : public BoardTest, public ::testing::WithParamInterface<int> {};

TEST_P(CrystalTest, RatesScaleWithCrystal) {
  // Unpaced: a pty has no real drain, so a paced board at these slow rates would still
  // be taking the system file when the wait for $5A has run out.
  config.CrystalHz = GetParam();
  Start({}, false, GetParam());
  BoardPort port;
  EXPECT_TRUE(BootBoard(screen, port, config, lines)) << lines.Get(3) << lines.Get(5);
}

// 4 MHz: 600 and 4800 baud; 4.9152 MHz: 737 and 5898 baud, rates without a constant.
INSTANTIATE_TEST_SUITE_P(Crystals, CrystalTest, ::testing::Values(4000000, 4915200));

TEST_F(BoardTest, WrongCrystalFails) {
  Start({}, false, 4000000);
  BoardPort port;
  EXPECT_FALSE(BootBoard(screen, port, config, lines));
  EXPECT_EQ(lines.Get(3), BootFailedTwo);
}

TEST_F(BoardTest, StaleBytesBeforeBootAreFlushed) {
  // Two $FF waiting in the queue look like a running board's answer: read, they would
  // skip the boot block and leave the board in its bootstrap ROM.
  fake::FakeFaults f;
  f.greeting = {0xFF, 0xFF};
  Start(f);
  BoardPort port;
  EXPECT_TRUE(BootBoard(screen, port, config, lines)) << lines.Get(3) << lines.Get(5);
  const fake::FakeBoard& b = Stopped();
  EXPECT_EQ(b.bootBlock, bootImage);
  EXPECT_EQ(b.systemStarts, 1);
}

// Refusals before anything is sent: a missing or short target-side file, a port that
// cannot be used. Each row prepares its fault and gives message line 5.
struct Refusal {
  const char* name;
  const char* memory;
  std::string (*prepare)(BoardConfig& config, const TempDir& dir);
};
void PrintTo(const Refusal& c, std::ostream* os) { *os << c.name; }
class RefusalTest : public BoardTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(RefusalTest, NothingIsSent) {
  const Refusal& r = GetParam();
  config.MemoryKind = r.memory;
  Start();
  std::string expected = Cut(r.prepare(config, dir), MessageMax);
  BoardPort port;
  EXPECT_FALSE(BootBoard(screen, port, config, lines));
  EXPECT_EQ(lines.Get(5), expected);
  EXPECT_TRUE(Stopped().received.empty());
}

std::string NoBootFile(BoardConfig& config, const TempDir&) {
  std::filesystem::remove(config.BootFile);
  return "keine Datei " + config.BootFile + " auf Diskette gefunden";
}

INSTANTIATE_TEST_SUITE_P(
    Files, RefusalTest,
    ::testing::Values(
        Refusal{"Boot", "RAM", NoBootFile},
        Refusal{"BootEeprom", "EEPR256", NoBootFile},
        Refusal{"System", "RAM",
                [](BoardConfig& config, const TempDir&) {
                  std::filesystem::remove(config.SysFile);
                  return "keine Monitordatei " + config.SysFile + " vorhanden";
                }},
        Refusal{"ShortBootFile", "RAM",
                [](BoardConfig& config, const TempDir& dir) {
                  dir.Write("Boot6811.KBF", KbfFile(0, Pattern(128, 1)));
                  // A long name is shortened at its start; the end of the message stays.
                  return NamedLine("Datei ", config.BootFile,
                                   " enth\x84lt keinen Boot-Block (256 Bytes)");
                }},
        Refusal{"PortThatCannotBeOpened", "RAM",
                [](BoardConfig& config, const TempDir& dir) {
                  config.PortPath = dir.Path("no-such-tty");
                  return "Schnittstelle " + config.PortPath +
                         " l\x84\xE1t sich nicht \x94" "ffnen";
                }},
        Refusal{"PortThatIsNoTty", "RAM",
                [](BoardConfig& config, const TempDir& dir) {
                  dir.Write("plain", "x");
                  config.PortPath = dir.Path("plain");
                  return config.PortPath + " ist keine serielle Schnittstelle";
                }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tuko::test
