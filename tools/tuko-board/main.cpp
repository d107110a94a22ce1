// tuko-board: the virtual TUKO board on a pseudo terminal, for PORT = the path it
// prints. The board runs paced by the wall clock, since the program at the other end
// times out in real time. Opening the port resets the board into bootstrap mode, as a
// reset before each board action does; memory stays for the run. On standard input a
// line "r" resets into bootstrap mode, "n" into normal mode (start through $FFFE); each
// line is answered with one line on standard output.
//
//   --link PATH   PATH becomes a symbolic link to the pty (replacing one there), so the
//                 configuration can name PORT = PATH once; removed again on exit
//   --verbose     resets, rate changes and the bytes on the line go to standard error
//
// With --run FILE.KBF it runs headless instead: the board boots with TUKO's own board
// system (the KBF files beside this program), the code file is loaded and started with
// the PC as host, its terminal output goes to standard output and standard input is its
// keyboard. Exit 0 when the program reports its end, 1 when it stops (breakpoint, an
// error report), 2 when the board or the file fails, 3 after --max-seconds of emulated
// time (default 10). FILE may also be S19 or HEX, read as tukoc kbf reads it. --port-b
// lists after the program's text each value it wrote to port B.
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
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
               "usage: tuko-board [--crystal HZ] [--memory RAM|EEPR256|EEPR256S] [--link PATH]\n"
               "                  [--verbose]\n"
               "       tuko-board [--crystal HZ] --run FILE.KBF|FILE.S19|FILE.HEX [--max-seconds N]\n"
               "                  [--port-b]\n");
  return 2;
}

bool verbose = false;

// The bytes of one read or write on the line, in hex, for --verbose.
void LogBytes(const char* direction, const uint8_t* bytes, size_t n) {
  if (!verbose || n == 0) return;
  std::string line = direction;
  char hex[4];
  for (size_t i = 0; i < n; i++) {
    std::snprintf(hex, sizeof hex, " %02x", bytes[i]);
    line += hex;
  }
  std::fprintf(stderr, "%s\n", line.c_str());
}

void Log(const char* what) {
  if (verbose) std::fprintf(stderr, "%s\n", what);
}

// A command line from standard input: carried out, and answered with one line.
void RunCommand(Board& board, const std::string& command) {
  if (command == "r") {
    ResetBoard(board, true);
    Log("reset: bootstrap mode (command)");
    std::printf("reset: bootstrap mode\n");
  } else if (command == "n") {
    ResetBoard(board, false);
    Log("reset: normal mode (command)");
    std::printf("reset: normal mode\n");
  } else {
    std::printf("unknown command \"%s\" (r: reset into bootstrap mode, n: into normal mode)\n",
                command.c_str());
  }
  std::fflush(stdout);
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
  std::string link;
  bool portB = false;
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
    } else if (arg == "--link" && i + 1 < argc) {
      link = argv[++i];
    } else if (arg == "--port-b") {
      portB = true;
    } else if (arg == "--verbose") {
      verbose = true;
    } else {
      return Usage();
    }
  }

  if (!runFile.empty()) {
    if (setup.memoryKind != "RAM") return Usage();
    return RunHeadless(runFile, tuko::ProgramDirectory(), maxSeconds, setup.crystalHz, portB);
  }

  std::string path, error;
  int master = OpenBoardPty(path, error);
  if (master < 0) {
    std::fprintf(stderr, "tuko-board: %s\n", error.c_str());
    return 1;
  }
  if (!link.empty()) {
    unlink(link.c_str());
    if (symlink(path.c_str(), link.c_str()) != 0) {
      std::fprintf(stderr, "tuko-board: cannot link %s: %s\n", link.c_str(), std::strerror(errno));
      close(master);
      return 1;
    }
  }
  static Board board;
  InitBoard(board, setup);
  Log("power on: bootstrap mode");
  std::printf("%s\n", path.c_str());
  std::fflush(stdout);

  signal(SIGINT, OnSignal);
  signal(SIGTERM, OnSignal);
  signal(SIGPIPE, SIG_IGN);

  const double start = Seconds();
  double wallOffset = 0;  // emulated seconds skipped while nobody was connected
  bool hungUp = PtyHungUp(master);
  bool stdinOpen = true;
  std::string command;  // the standard-input line read so far
  double rate = 0;
  while (!stopRequested) {
    pollfd fds[2] = {{master, POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
    poll(fds, stdinOpen ? 2 : 1, 1);

    if (stdinOpen && (fds[1].revents & (POLLIN | POLLHUP))) {
      char chunk[256];
      ssize_t n = read(STDIN_FILENO, chunk, sizeof chunk);
      if (n <= 0) break;  // standard input closed: end
      for (ssize_t i = 0; i < n; i++) {
        if (chunk[i] != '\n') {
          if (command.size() < 64) command += chunk[i];
          continue;
        }
        if (!command.empty() && command.back() == '\r') command.pop_back();
        if (!command.empty()) RunCommand(board, command);
        command.clear();
      }
    }

    bool nowHungUp = (fds[0].revents & POLLHUP) != 0;
    if (hungUp && !nowHungUp) {  // the port was opened
      ResetBoard(board, true);
      Log("reset: bootstrap mode (port opened)");
    }
    hungUp = nowHungUp;

    double r = PtyBitRate(master);
    if (r > 0 && r != rate) {
      rate = r;
      HostSetRate(board, rate);
      if (verbose) std::fprintf(stderr, "rate: %.0f baud\n", rate);
    }
    if (fds[0].revents & POLLIN) {
      uint8_t buf[256];
      ssize_t n = read(master, buf, sizeof buf);
      for (ssize_t i = 0; i < n; i++) HostSend(board, buf[i]);
      if (n > 0) LogBytes("pc->board", buf, size_t(n));
    }

    // Keep emulated time with the wall clock; a gap (the host was stopped) is skipped.
    double target = (Seconds() - start - wallOffset) * board.eHz;
    if (target > double(board.cycles) + 0.1 * board.eHz) {
      wallOffset += (target - double(board.cycles)) / board.eHz;
      target = double(board.cycles);
    }
    if (target > double(board.cycles)) RunBoard(board, uint64_t(target), false);

    uint8_t sent[256];
    size_t count = 0;
    while (!board.hostReceived.empty() && !hungUp && count < sizeof sent) {
      uint8_t byte = board.hostReceived.front();
      if (write(master, &byte, 1) != 1) break;
      board.hostReceived.pop_front();
      sent[count++] = byte;
    }
    LogBytes("board->pc", sent, count);
    if (hungUp) board.hostReceived.clear();
  }
  close(master);
  // The link goes with the board, unless something else has taken its place meanwhile.
  char target[4096];
  ssize_t n = link.empty() ? -1 : readlink(link.c_str(), target, sizeof target - 1);
  if (n > 0 && std::string(target, size_t(n)) == path) unlink(link.c_str());
  return 0;
}
