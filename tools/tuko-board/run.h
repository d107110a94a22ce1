// tuko-board --run: the virtual board booted with TUKO's own board system, a code file
// loaded and started with the PC as its host, served headless.
#pragma once

#include <cstdint>
#include <string>

namespace tuko::vboard {

// Exit codes: the program reported its end; it stopped (breakpoint, trace step,
// illegal opcode, uninitialised interrupt, a run-time error, its keyboard
// input ended); the board could not be booted or the file not loaded; the emulated
// time ran out.
enum RunResult { RunEnded = 0, RunStopped = 1, RunFailed = 2, RunTimeUp = 3 };

// The program's terminal output goes to standard output as UTF-8, standard input is its
// keyboard. The board system's files are taken from `systemDir`. With `portB`, lines
// "Port B: 01 02 ..." follow the program's text, with each new value written to port B
// in turn (16 a line), so that a test sees what a program without terminal output did.
RunResult RunHeadless(const std::string& codeFile, const std::string& systemDir,
                      double maxSeconds, int64_t crystalHz, bool portB = false);

}  // namespace tuko::vboard
