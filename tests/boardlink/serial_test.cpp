#include <sys/resource.h>

#include "board_fixture.h"

namespace tuko::test {
namespace {

TEST(SerialDevicePath, PortNumbersAndKey) {
  struct Case {
    int port;
    const char* key;
    const char* path;
  } cases[] = {{1, "", "/dev/ttyS0"},    {4, "", "/dev/ttyS3"},      {5, "", "/dev/ttyUSB0"},
               {7, "", "/dev/ttyUSB2"},  {1, "/dev/ttyACM0", "/dev/ttyACM0"}};
  for (const Case& c : cases) EXPECT_EQ(SerialDevicePath(c.port, c.key), c.path) << c.port;
}

TEST(SerialLine, RefusesACrystalOfZero) {
  fake::FakeBoardRunner runner(fake::FakeBoard{});
  std::string error;
  auto line = OpenSerialDevice(runner.Path(), error);
  ASSERT_TRUE(line) << error;
  EXPECT_FALSE(line->SetRate(1200, 0, error));
  EXPECT_NE(error.find("Quarzfrequenz"), std::string::npos);
}

TEST(SerialLine, HangUpIsReportedAtOnce) {
  fake::FakeBoard b;
  b.faults.closeAfter = 1;
  fake::FakeBoardRunner runner(b);
  std::string error;
  auto line = OpenSerialDevice(runner.Path(), error);
  ASSERT_TRUE(line) << error;
  ASSERT_TRUE(line->SetRate(9600, 8000000, error));
  ASSERT_TRUE(line->Send(0x42));
  // The hang-up wakes the wait: a line that noticed it only when its minute had run out
  // would still be waiting long after half of it.
  int64_t t0 = MonotonicMs();
  EXPECT_EQ(line->Receive(60000), SerialGone);
  EXPECT_LT(MonotonicMs() - t0, 30000);
  EXPECT_FALSE(line->Send(0x43));
  EXPECT_FALSE(line->Drain());
}

class WaitTest : public BoardTest {};

// A time-out sleeps in poll(): almost no CPU while the board is silent.
TEST_F(WaitTest, TimeOutUsesNoCpu) {
  fake::FakeFaults f;
  f.silent = true;
  Start(f);
  BoardPort port;
  ASSERT_TRUE(SerialOpen(port, config, &screen) && SerialInit(port, SpeedSystem)) << port.error;
  struct rusage before, after;
  getrusage(RUSAGE_THREAD, &before);
  int64_t t0 = MonotonicMs();
  EXPECT_FALSE(WaitForEcho(port, 18, 0x5A));
  int64_t wall = MonotonicMs() - t0;
  getrusage(RUSAGE_THREAD, &after);
  auto us = [](const rusage& r) {
    return (r.ru_utime.tv_sec + r.ru_stime.tv_sec) * 1000000L + r.ru_utime.tv_usec + r.ru_stime.tv_usec;
  };
  EXPECT_GE(wall, 18 * EchoTryMs);
  EXPECT_LT(double(us(after) - us(before)) / 1000.0, 0.05 * double(wall));
  EXPECT_FALSE(port.failed);
}

// A line that hands over noise bytes, each after a pause of its own, then waits out
// every time-out; it adds up how long it was asked to wait after the noise.
class NoisyLine : public SerialLine {
 public:
  NoisyLine(int bytes, int& askedAfter) : bytes_(bytes), askedAfter_(askedAfter) {}
  bool SetRate(int, int64_t, std::string&) override { return true; }
  bool Send(uint8_t) override { return true; }
  bool Drain() override { return true; }
  int Receive(int timeoutMs) override {
    if (bytes_ > 0) {
      --bytes_;
      PauseMs(NoisePauseMs);
      return 0x33;
    }
    askedAfter_ += timeoutMs;
    PauseMs(timeoutMs);
    return SerialTimeout;
  }
  bool ByteReady() override { return bytes_ > 0; }
  void DiscardInput() override {}
  static constexpr int NoisePauseMs = 40;

 private:
  int bytes_;
  int& askedAfter_;
};

// The time-out counts from the start of the wait: bytes dropped on the way do not start
// it afresh. Three noise bytes take at least 120 of the 220 ms, so at most 100 are left
// to wait for (less when the machine is slow, never more).
TEST(WaitForEcho, DroppedBytesDoNotExtendTheTimeOut) {
  int askedAfter = 0;
  BoardPort port;
  port.line = std::make_unique<NoisyLine>(3, askedAfter);
  EXPECT_FALSE(WaitForEcho(port, 2, 0x5A));
  EXPECT_LE(askedAfter, 2 * EchoTryMs - 3 * NoisyLine::NoisePauseMs);
  EXPECT_FALSE(port.failed);
}

TEST_F(WaitTest, EscapeLeavesAWaitWithoutTimeOut) {
  fake::FakeFaults f;
  f.silent = true;
  Start(f);
  BoardPort port;
  ASSERT_TRUE(SerialOpen(port, config, &screen) && SerialInit(port, SpeedSystem));
  keys.Type("a");
  keys.Key(27);
  EXPECT_EQ(SerialReceiveByte(port), -1);
  EXPECT_TRUE(port.failed);
  EXPECT_TRUE(keys.ScriptDone());  // "a" did not end the wait, Esc did
  EXPECT_EQ(port.error, "Warten auf den TUKO mit ESC abgebrochen");
}

// WaitForByte judges the first byte; WaitForEcho drops others until its byte comes.
TEST_F(WaitTest, WaitsTakeTheirBytes) {
  fake::FakeFaults f;
  f.running = true;  // the system answers $04 with PC, D, X, Y, S, CCR
  Start(f);
  BoardPort port;
  ASSERT_TRUE(SerialOpen(port, config, &screen) && SerialInit(port, SpeedSystem));
  SerialSendByte(port, 0x04);
  EXPECT_FALSE(WaitForByte(port, 200, 0xD0));  // the first byte is the PC's high byte
  PauseMs(50);
  SerialFlushInput(port);
  SerialSendByte(port, 0x04);
  EXPECT_TRUE(WaitForEcho(port, 2, 0xD0));     // the CCR, after ten other bytes
  SerialSendByte(port, 0x04);
  EXPECT_EQ(SerialReceiveWord(port), 0x0000);  // PC
  EXPECT_EQ(SerialReceiveWord(port), 0x0000);  // D
}

}  // namespace
}  // namespace tuko::test
