// The terminal back end's key decoding: a child process runs the real ncurses back end
// on a pseudo terminal that says it is an xterm; the test types the escape sequences an
// xterm sends in keypad mode and reads back the keys as TUKO gets them.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/screen.h"

namespace tuko {
namespace {

// The child: the terminal back end on the pty's slave; every key goes to `report` as
// two bytes, the character (0 for an extended key) and the scan code.
[[noreturn]] void RunKeyReader(const char* slave, int report) {
  setsid();
  int fd = open(slave, O_RDWR);
  if (fd < 0) _exit(3);
  dup2(fd, 0), dup2(fd, 1), dup2(fd, 2);
  if (fd > 2) close(fd);
  setenv("TERM", "xterm", 1);
  setenv("ESCDELAY", "25", 1);
  auto backend = OpenTerminal();
  Screen screen(*backend);
  screen.Flush();
  uint8_t ready = 'R';
  if (write(report, &ready, 1) != 1) _exit(4);
  for (;;) {
    int key = screen.ReadKey();
    uint8_t pair[2] = {uint8_t(key), 0};
    if (key == 0) pair[1] = uint8_t(screen.ReadKey());
    if (write(report, pair, 2) != 2) _exit(5);
  }
}

class TerminalKeys : public ::testing::Test {
 protected:
  void SetUp() override {
    master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    struct winsize size {25, 80, 0, 0};
    ioctl(master, TIOCSWINSZ, &size);
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    std::string slave = ptsname(master);
    child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      close(master);
      RunKeyReader(slave.c_str(), fds[1]);
    }
    close(fds[1]);
    report = fds[0];
    // Whatever the child draws is read and dropped, so it never blocks on a full pty.
    drain = fork();
    if (drain == 0) {
      char buf[4096];
      while (read(master, buf, sizeof buf) > 0) {}
      _exit(0);
    }
    uint8_t ready = 0;
    ASSERT_TRUE(ReadReport(&ready, 1)) << "the key reader did not start";
    ASSERT_EQ(ready, 'R');
  }
  void TearDown() override {
    for (pid_t p : {child, drain})
      if (p > 0) {
        kill(p, SIGKILL);
        waitpid(p, nullptr, 0);
      }
    if (report >= 0) close(report);
    if (master >= 0) close(master);
  }
  // Reads n bytes of the report; waits for them up to half a minute, so a key that
  // never comes fails the test instead of hanging it.
  bool ReadReport(uint8_t* out, size_t n) {
    size_t got = 0;
    while (got < n) {
      struct pollfd p {report, POLLIN, 0};
      if (poll(&p, 1, 30000) <= 0) return false;
      ssize_t r = read(report, out + got, n - got);
      if (r <= 0) return false;
      got += size_t(r);
    }
    return true;
  }
  // Types a sequence and returns the key it gave: the character, or 0 and the scan
  // code as 256 + scan.
  int Key(const std::string& typed) {
    if (write(master, typed.data(), typed.size()) != ssize_t(typed.size())) return -1;
    uint8_t pair[2];
    if (!ReadReport(pair, 2)) return -1;
    return pair[0] == 0 ? 256 + pair[1] : pair[0];
  }

  int master = -1, report = -1;
  pid_t child = -1, drain = -1;
};

TEST_F(TerminalKeys, EscapeSequencesGiveThePcKeys) {
  struct Case {
    const char* name;
    std::string typed;
    int key;  // a character, or 256 + the scan code
  } cases[] = {
      {"F1", "\x1bOP", 256 + 59},       {"F2", "\x1bOQ", 256 + 60},
      {"F4", "\x1bOS", 256 + 62},       {"F5", "\x1b[15~", 256 + 63},
      {"F10", "\x1b[21~", 256 + 68},    {"Home", "\x1bOH", 256 + 71},
      {"Up", "\x1bOA", 256 + 72},       {"PgUp", "\x1b[5~", 256 + 73},
      {"Left", "\x1bOD", 256 + 75},     {"Right", "\x1bOC", 256 + 77},
      {"End", "\x1bOF", 256 + 79},      {"Down", "\x1bOB", 256 + 80},
      {"PgDn", "\x1b[6~", 256 + 81},    {"Ins", "\x1b[2~", 256 + 82},
      {"Del", "\x1b[3~", 256 + 83},     {"Ctrl+Left", "\x1b[1;5D", 256 + 115},
      {"Ctrl+Right", "\x1b[1;5C", 256 + 116}, {"Ctrl+PgDn", "\x1b[6;5~", 256 + 118},
      {"Ctrl+PgUp", "\x1b[5;5~", 256 + 132},  {"Shift+Tab", "\x1b[Z", 256 + 15},
      {"Return", "\r", 13},             {"Backspace", "\x7f", 8},
      {"Tab", "\t", 9},                 {"Ctrl+C", "\x03", 3},
      {"a", "a", 'a'},                  {"\xC3\xA4 as code page 437", "\xC3\xA4", 0x84},
      {"Esc alone", "\x1b", 27},
  };
  for (const Case& c : cases) EXPECT_EQ(Key(c.typed), c.key) << c.name;
}

}  // namespace
}  // namespace tuko
