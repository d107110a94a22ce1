// tuko-board: the virtual TUKO board on a pseudo terminal, for PORT = the path it
// prints. The board runs paced by the wall clock, since the program at the other end
// times out in real time. Opening the port resets the board into bootstrap mode, as a
// reset before each board action does; memory stays for the run. On standard input a
// line "r" resets into bootstrap mode, "n" into normal mode (start through $FFFE).
//
// With --run FILE.KBF it runs headless instead: the board boots with TUKO's own board
// system (the KBF files beside this program), the code file is loaded and started with
// the PC as host, its terminal output goes to standard output and standard input is its
// keyboard. Exit 0 when the program reports its end, 1 when it stops (breakpoint, an
// error report), 2 when the board or the file fails, 3 after --max-seconds of emulated
// time (default 10).
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/files.h"
#include "pty.h"
#include "run.h"
#include "vboard/board.h"

using namespace tuko::vboard;

namespace {

volatile sig_atomic_t stopRequested = 0;
void OnSignal(int) { stopRequested = 1; }

int Usage() {
  std::fprintf(stderr,
               "usage: tuko-board [--crystal HZ] [--memory RAM|EEPR256|EEPR256S]\n"
               "       tuko-board [--crystal HZ] --run FILE.KBF [--max-seconds N]\n");
  return 2;
}

double Seconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

int main(int argc, char** argv) {
  BoardSetup setup;
  std::string runFile;
  double maxSeconds = 10;
  for (int i = 1; i < argc; i++) {
    std::string arg = argv[i];
    if (arg == "--run" && i + 1 < argc) {
      runFile = argv[++i];
    } else if (arg == "--max-seconds" && i + 1 < argc) {
      char* end = nullptr;
      maxSeconds = std::strtod(argv[++i], &end);
      if (*end != '\0' || !(maxSeconds > 0) || maxSeconds > 1e6) return Usage();
    } else if (arg == "--crystal" && i + 1 < argc) {
      setup.crystalHz = std::atoll(argv[++i]);
      if (setup.crystalHz < 100000 || setup.crystalHz > 40000000) return Usage();
    } else if (arg == "--memory" && i + 1 < argc) {
      setup.memoryKind = argv[++i];
      if (setup.memoryKind != "RAM" && setup.memoryKind != "EEPR256" &&
          setup.memoryKind != "EEPR256S")
        return Usage();
    } else {
      return Usage();
    }
  }

  if (!runFile.empty()) {
    if (setup.memoryKind != "RAM") return Usage();
    return RunHeadless(runFile, tuko::ProgramDirectory(), maxSeconds, setup.crystalHz);
  }

  std::string path, error;
  int master = OpenBoardPty(path, error);
  if (master < 0) {
    std::fprintf(stderr, "tuko-board: %s\n", error.c_str());
    return 1;
  }
  static Board board;
  InitBoard(board, setup);
  std::printf("%s\n", path.c_str());
  std::fflush(stdout);

  signal(SIGINT, OnSignal);
  signal(SIGTERM, OnSignal);
  signal(SIGPIPE, SIG_IGN);

  const double start = Seconds();
  double wallOffset = 0;  // emulated seconds skipped while nobody was connected
  bool hungUp = PtyHungUp(master);
  bool stdinOpen = true;
  double rate = 0;
  while (!stopRequested) {
    pollfd fds[2] = {{master, POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
    poll(fds, stdinOpen ? 2 : 1, 1);

    if (stdinOpen && (fds[1].revents & (POLLIN | POLLHUP))) {
      char line[64];
      ssize_t n = read(STDIN_FILENO, line, sizeof line);
      if (n <= 0) break;  // standard input closed: end
      if (line[0] == 'r') ResetBoard(board, true);
      if (line[0] == 'n') ResetBoard(board, false);
    }

    bool nowHungUp = (fds[0].revents & POLLHUP) != 0;
    if (hungUp && !nowHungUp) ResetBoard(board, true);  // the port was opened
    hungUp = nowHungUp;

    double r = PtyBitRate(master);
    if (r > 0 && r != rate) {
      rate = r;
      HostSetRate(board, rate);
    }
    if (fds[0].revents & POLLIN) {
      uint8_t buf[256];
      ssize_t n = read(master, buf, sizeof buf);
      for (ssize_t i = 0; i < n; i++) HostSend(board, buf[i]);
    }

    // Keep emulated time with the wall clock; a gap (the host was stopped) is skipped.
    double target = (Seconds() - start - wallOffset) * board.eHz;
    if (target > double(board.cycles) + 0.1 * board.eHz) {
      wallOffset += (target - double(board.cycles)) / board.eHz;
      target = double(board.cycles);
    }
    if (target > double(board.cycles)) RunBoard(board, uint64_t(target), false);

    while (!board.hostReceived.empty() && !hungUp) {
      uint8_t byte = board.hostReceived.front();
      if (write(master, &byte, 1) != 1) break;
      board.hostReceived.pop_front();
    }
    if (hungUp) board.hostReceived.clear();
  }
  close(master);
  return 0;
}
