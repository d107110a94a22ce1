// tuko-board as a program: the pty it prints answers like a board in bootstrap mode.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/serial.h"

namespace tuko {
namespace {

// Starts tuko-board and reads the pty path from the first line it prints. Its standard
// input stays open for the test's time: the board ends when it closes.
struct BoardProcess {
  pid_t pid = -1;
  int input = -1;
  std::string path;

  BoardProcess() {
    int out[2], in[2];
    if (pipe(out) != 0 || pipe(in) != 0) return;
    pid = fork();
    if (pid == 0) {
      dup2(out[1], STDOUT_FILENO);
      dup2(in[0], STDIN_FILENO);
      close(out[0]);
      close(out[1]);
      close(in[0]);
      close(in[1]);
      execl(TUKO_BOARD_PATH, "tuko-board", nullptr);
      _exit(127);
    }
    close(out[1]);
    close(in[0]);
    input = in[1];
    char c;
    while (read(out[0], &c, 1) == 1 && c != '\n') path += c;
    close(out[0]);
  }
  ~BoardProcess() {
    if (input >= 0) close(input);
    if (pid > 0) {
      kill(pid, SIGTERM);
      int status;
      waitpid(pid, &status, 0);
    }
  }
};

TEST(TukoBoard, EchoesTheBootstrapDownloadAt1200Baud) {
  BoardProcess board;
  ASSERT_FALSE(board.path.empty());
  std::string error;
  auto line = OpenSerialDevice(board.path, error);
  ASSERT_TRUE(line) << error;
  ASSERT_TRUE(line->SetRate(1200, 8000000, error)) << error;
  // The boot ROM's break, read as $00, unless it came before the port was opened.
  int first = line->Receive(1000);
  EXPECT_TRUE(first == 0x00 || first == SerialTimeout) << first;
  ASSERT_TRUE(line->Send(0xFF));  // the sync byte, not echoed
  for (uint8_t b : {0x86, 0x42, 0x00, 0xFF}) {
    ASSERT_TRUE(line->Send(b));
    EXPECT_EQ(line->Receive(1000), b);
  }
}

// At eight times the boot ROM's rate each byte, alone on the line, reads as $FF at the
// board: $00 passes for the sync byte, and the "echo" of $86 (bit 3 low) is that $FF,
// which reads as $80 at 9600 baud.
TEST(TukoBoard, AWrongRateIsNotUnderstood) {
  BoardProcess board;
  ASSERT_FALSE(board.path.empty());
  std::string error;
  auto line = OpenSerialDevice(board.path, error);
  ASSERT_TRUE(line) << error;
  ASSERT_TRUE(line->SetRate(9600, 8000000, error)) << error;  // the boot program listens at 1200
  // The boot ROM's break reads as $00 at this rate too, unless it came before the open.
  int first = line->Receive(1000);
  EXPECT_TRUE(first == 0x00 || first == SerialTimeout) << first;
  ASSERT_TRUE(line->Send(0x00));
  EXPECT_EQ(line->Receive(1000), SerialTimeout);  // taken as the sync byte: no echo
  ASSERT_TRUE(line->Send(0x86));
  EXPECT_EQ(line->Receive(5000), 0x80);
}

}  // namespace
}  // namespace tuko
