// tuko-board as a program: the pty it prints answers like a board in bootstrap mode.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/serial.h"
#include "support/temp_dir.h"

namespace tuko {
namespace {

// Starts tuko-board with its options and reads the pty path from the first line it
// prints; later lines (answers to commands) are read with Answer. Standard error goes
// to `errorFile` when one is named. Its standard input stays open for the test's time:
// the board ends when it closes.
struct BoardProcess {
  pid_t pid = -1;
  int input = -1;
  int output = -1;
  std::string path;

  explicit BoardProcess(std::vector<std::string> args = {}, const std::string& errorFile = "") {
    int out[2], in[2];
    if (pipe(out) != 0 || pipe(in) != 0) return;
    pid = fork();
    if (pid == 0) {
      dup2(out[1], STDOUT_FILENO);
      dup2(in[0], STDIN_FILENO);
      if (!errorFile.empty()) {
        int err = open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (err >= 0) dup2(err, STDERR_FILENO);
      }
      close(out[0]);
      close(out[1]);
      close(in[0]);
      close(in[1]);
      std::vector<char*> argv{const_cast<char*>("tuko-board")};
      for (std::string& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(TUKO_BOARD_PATH, argv.data());
      _exit(127);
    }
    close(out[1]);
    close(in[0]);
    input = in[1];
    output = out[0];
    path = Answer();
  }
  // The next line on the board's standard output; empty when none comes (after a
  // generous wait, so a board that never answers fails the test instead of hanging it).
  std::string Answer() {
    std::string line;
    char c;
    struct pollfd p {output, POLLIN, 0};
    while (poll(&p, 1, 10000) == 1 && read(output, &c, 1) == 1 && c != '\n') line += c;
    return line;
  }
  void Command(const std::string& line) {
    std::string text = line + "\n";
    EXPECT_EQ(write(input, text.data(), text.size()), ssize_t(text.size()));
  }
  // Ends the board as a user does, by closing its standard input; its exit status.
  int End() {
    close(input);
    input = -1;
    int status = -1;
    waitpid(pid, &status, 0);
    pid = -1;
    return status;
  }
  ~BoardProcess() {
    if (input >= 0) close(input);
    if (output >= 0) close(output);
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

// --link makes a symbolic link to the pty, replacing what was there, and removes it
// when the board ends.
TEST(TukoBoard, LinkNamesThePtyWhileTheBoardRuns) {
  test::TempDir dir;
  std::string link = dir.Path("board");
  dir.Write("board", "an old file in the way");
  BoardProcess board({"--link", link});
  ASSERT_FALSE(board.path.empty());
  EXPECT_EQ(std::filesystem::read_symlink(link).string(), board.path);
  std::string error;
  auto line = OpenSerialDevice(link, error);
  EXPECT_TRUE(line) << error;
  line.reset();
  EXPECT_EQ(board.End(), 0);
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(link)));
}

// Each command line is answered with one line.
TEST(TukoBoard, AnswersEveryCommand) {
  BoardProcess board;
  ASSERT_FALSE(board.path.empty());
  board.Command("r");
  EXPECT_EQ(board.Answer(), "reset: bootstrap mode");
  board.Command("n");
  EXPECT_EQ(board.Answer(), "reset: normal mode");
  board.Command("hello");
  EXPECT_EQ(board.Answer(),
            "unknown command \"hello\" (r: reset into bootstrap mode, n: into normal mode)");
  board.Command("r");
  EXPECT_EQ(board.Answer(), "reset: bootstrap mode");
}

// --verbose logs the board's start and resets, the rates the PC sets and the bytes both
// ways.
TEST(TukoBoard, VerboseLogsResetsRatesAndBytes) {
  test::TempDir dir;
  std::string log = dir.Path("log");
  BoardProcess board({"--verbose"}, log);
  ASSERT_FALSE(board.path.empty());
  {
    std::string error;
    auto line = OpenSerialDevice(board.path, error);
    ASSERT_TRUE(line) << error;
    ASSERT_TRUE(line->SetRate(1200, 8000000, error)) << error;
    line->Receive(1000);  // the boot ROM's break
    line->Send(0xFF);
    line->Send(0x86);
    EXPECT_EQ(line->Receive(1000), 0x86);
  }
  board.Command("r");
  EXPECT_EQ(board.Answer(), "reset: bootstrap mode");  // the log is written by now
  std::ifstream in(log);
  std::string text((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(text.find("power on: bootstrap mode"), 0u) << text;
  EXPECT_NE(text.find("rate: 1200 baud"), std::string::npos) << text;
  EXPECT_NE(text.find("pc->board"), std::string::npos) << text;
  EXPECT_NE(text.find(" 86"), std::string::npos) << text;
  EXPECT_NE(text.find("board->pc"), std::string::npos) << text;
  EXPECT_NE(text.find("reset: bootstrap mode (command)"), std::string::npos) << text;
}

}  // namespace
}  // namespace tuko
