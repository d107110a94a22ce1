// The board's serial device: a port that is TUKO's own terminal is refused, as its
// settings would fight the screen's.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/serial.h"

namespace tuko {
namespace {

TEST(SerialDevice, TheControllingTerminalIsRefused) {
  std::string error;
  EXPECT_EQ(OpenSerialDevice("/dev/tty", error), nullptr);
  EXPECT_EQ(error, "Schnittstelle /dev/tty ist das Terminal von TUKO selbst");
}

// A pty stands in for the terminal TUKO runs on: standard input is made its slave for
// the test's time. Another pty is a port like any other.
TEST(SerialDevice, TheTerminalOnStandardInputIsRefused) {
  int own = posix_openpt(O_RDWR | O_NOCTTY);
  int other = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(own, 0);
  ASSERT_GE(other, 0);
  ASSERT_EQ(grantpt(own) | unlockpt(own) | grantpt(other) | unlockpt(other), 0);
  std::string ownPath = ptsname(own), otherPath = ptsname(other);
  int slave = open(ownPath.c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(slave, 0);
  int savedInput = dup(STDIN_FILENO);
  ASSERT_GE(savedInput, 0);
  dup2(slave, STDIN_FILENO);

  std::string error;
  auto refused = OpenSerialDevice(ownPath, error);
  std::string refusedError = error;
  auto taken = OpenSerialDevice(otherPath, error);

  dup2(savedInput, STDIN_FILENO);
  close(savedInput);
  close(slave);
  EXPECT_EQ(refused, nullptr);
  EXPECT_EQ(refusedError, "Schnittstelle " + ownPath + " ist das Terminal von TUKO selbst");
  EXPECT_NE(taken, nullptr) << error;
  taken.reset();
  close(own);
  close(other);
}

}  // namespace
}  // namespace tuko
