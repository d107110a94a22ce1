// fakeboard: a fake TUKO board on a pseudo terminal, for trying TUKO without a board.
//
//   fakeboard [options]
//     --link PATH         also make PATH a symbolic link to the pty (for PORT = PATH)
//     --log FILE          write every byte received to FILE when stopped
//     --stop-after N      stop taking bytes once N have come, and write the log then;
//                         the line stays open until the signal
//     --no-pace           answer at once instead of at the line rate
//     --crystal HZ        the board's crystal (default 8000000)
//     --silent | --running | --no-loader-ready | --no-system-ready
//     --wrong-echo K | --noise-from K | --close-after N | --reset-after N | --echo-lag N
//     --programmer eeprom|config  the bootstrap block is that programmer, not the boot block
//     --wrong-sum K | --no-sum K  the EEPROM programmer's faults at chunk K
//     --eeprom-out FILE   write the 28C256's 32 KiB to FILE when stopped
//
// Prints the pty's path and runs until SIGINT or SIGTERM (or --stop-after).
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include <unistd.h>

#include "fakeboard/fakeboard.h"

namespace {

volatile std::sig_atomic_t stopRequested = 0;
void OnSignal(int) { stopRequested = 1; }

// Written whole under another name and renamed, so a script that waits for the log
// never reads half of it.
void WriteLog(const std::string& log, const std::vector<uint8_t>& bytes) {
  if (log.empty()) return;
  std::string part = log + ".part";
  {
    std::ofstream out(part, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  std::rename(part.c_str(), log.c_str());
}

int Usage() {
  std::fprintf(stderr, "usage: fakeboard [--link PATH] [--log FILE] [--stop-after N]\n"
                       "  [--no-pace] [--crystal HZ]\n"
                       "  [--silent] [--running] [--no-loader-ready] [--no-system-ready]\n"
                       "  [--wrong-echo K] [--noise-from K] [--close-after N] [--reset-after N]\n"
                       "  [--echo-lag N] [--programmer eeprom|config] [--wrong-sum K] [--no-sum K]\n"
                       "  [--eeprom-out FILE]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace tuko::fake;
  FakeBoard board;
  std::string link, log, eepromOut;
  long stopAfter = -1;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    bool hasValue = i + 1 < argc;
    auto value = [&] { return std::atoi(argv[++i]); };
    if (a == "--link" && hasValue) link = argv[++i];
    else if (a == "--log" && hasValue) log = argv[++i];
    else if (a == "--stop-after" && hasValue) stopAfter = value();
    else if (a == "--no-pace") board.pace = false;
    else if (a == "--crystal" && hasValue) board.crystalHz = std::atoll(argv[++i]);
    else if (a == "--silent") board.faults.silent = true;
    else if (a == "--running") board.faults.running = true;
    else if (a == "--no-loader-ready") board.faults.noLoaderReady = true;
    else if (a == "--no-system-ready") board.faults.noSystemReady = true;
    else if (a == "--wrong-echo" && hasValue) board.faults.wrongEchoAt = value();
    else if (a == "--noise-from" && hasValue) board.faults.noiseFrom = value();
    else if (a == "--close-after" && hasValue) board.faults.closeAfter = value();
    else if (a == "--reset-after" && hasValue) board.faults.resetAfter = value();
    else if (a == "--echo-lag" && hasValue) board.faults.echoLagBytes = value();
    else if (a == "--programmer" && hasValue) {
      std::string kind = argv[++i];
      if (kind == "eeprom") board.blockRole = BlockRole::EepromProgrammer;
      else if (kind == "config") board.blockRole = BlockRole::ConfigProgrammer;
      else return Usage();
    }
    else if (a == "--wrong-sum" && hasValue) board.faults.wrongSumAt = value();
    else if (a == "--no-sum" && hasValue) board.faults.noSumAt = value();
    else if (a == "--eeprom-out" && hasValue) eepromOut = argv[++i];
    else return Usage();
  }
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  FakeBoardRunner runner(board);
  if (runner.Path().empty()) {
    std::fprintf(stderr, "fakeboard: no pseudo terminal: %s\n", std::strerror(errno));
    return 1;
  }
  if (!link.empty()) {
    unlink(link.c_str());
    if (symlink(runner.Path().c_str(), link.c_str()) != 0) {
      std::fprintf(stderr, "fakeboard: cannot link %s: %s\n", link.c_str(), std::strerror(errno));
      return 1;
    }
  }
  std::printf("%s\n", runner.Path().c_str());
  std::fflush(stdout);
  if (stopAfter >= 0) {
    while (!stopRequested && runner.ReceivedCount() < size_t(stopAfter)) usleep(10000);
    runner.Stop();
    WriteLog(log, runner.Board().received);
  }
  // A short sleep, not pause(): a signal that comes just before it is not missed.
  while (!stopRequested) usleep(10000);
  runner.Stop();
  if (!link.empty()) unlink(link.c_str());
  WriteLog(log, runner.Board().received);
  WriteLog(eepromOut, runner.Board().eeprom);
  return 0;
}
