// The fake board's monitor side: programs it starts, the reports they make, and the
// commands that start, continue, move and compare.
#include <algorithm>

#include "fakeboard/fakeboard.h"

namespace tuko::fake {

namespace {

constexpr uint8_t ReportEnd = 0, ReportTrace = 3, ReportIllegal = 4, ReportInterrupt = 5,
                  ReportBreakpoint = 6, RequestKeyPressed = 1, RequestReadKey = 2,
                  RequestCursor = 30;
constexpr uint8_t TraceStop = 0xFE, TraceMonitor = 0xFD, TraceGoOn = 0xFF;
constexpr uint8_t SwiInterrupt = 13;

// The program stops and the monitor serves the PC's commands, with the PC at `at`.
void EnterMonitor(FakeBoard& board, uint16_t at) {
  board.program.running = false;
  board.regs[0] = at;
  board.phase = Phase::System;
  board.command.clear();
}

void SendNextRequest(FakeBoard& board, int64_t nowUs) {
  FakeProgram& p = board.program;
  Send(board, p.requests.front(), nowUs);
  p.requests.pop_front();
  p.awaiting = true;
}

// Runs the program until it needs an answer from the PC or stops.
void Run(FakeBoard& board, int64_t nowUs) {
  FakeProgram& p = board.program;
  const std::vector<uint8_t>& m = board.memory;
  while (p.running && !p.awaiting && !p.traceWait) {
    if (!p.requests.empty()) {
      SendNextRequest(board, nowUs);
      return;
    }
    uint16_t at = p.pc;
    uint8_t code = m[at];
    if (p.trace && !p.reported && code != 0xC7) {
      // The trace report comes before the code runs; meanwhile the monitor serves the
      // PC's commands (it reads the registers and disassembles).
      board.regs[0] = at;
      Send(board, ReportTrace, nowUs);
      p.reported = true;
      p.traceWait = true;
      board.phase = Phase::System;
      return;
    }
    p.reported = false;
    switch (code) {
      case 0x4B:
        Send(board, ReportBreakpoint, nowUs);
        Send(board, m[uint16_t(at + 1)], nowUs);
        EnterMonitor(board, at);
        return;
      case 0x87: p.trace = true; p.pc = uint16_t(at + 1); break;
      case 0xC7: p.trace = false; p.pc = uint16_t(at + 1); break;
      case 0x41:
        Send(board, ReportIllegal, nowUs);
        p.illegalCode = code;
        EnterMonitor(board, at);
        return;
      case 0x3F:
        for (uint8_t b : {ReportInterrupt, SwiInterrupt, uint8_t(0x11), uint8_t(0x22), uint8_t(0)})
          Send(board, b, nowUs);
        EnterMonitor(board, at);
        return;
      case 0x39:
        Send(board, ReportEnd, nowUs);
        EnterMonitor(board, at);
        return;
      case 0x01:
        p.requests.push_back(m[uint16_t(at + 1)]);
        p.pc = uint16_t(at + 2);
        break;
      case 0x1E:
        p.requests.insert(p.requests.end(), {RequestCursor, m[uint16_t(at + 1)], m[uint16_t(at + 2)]});
        p.pc = uint16_t(at + 3);
        break;
      case 0x02:
        p.requests.push_back(RequestKeyPressed);
        p.pc = uint16_t(at + 1);
        break;
      case 0x03:
        p.requests.push_back(RequestReadKey);
        p.showAnswer = true;
        p.pc = uint16_t(at + 1);
        break;
      default:
        p.pc = uint16_t(at + 1);
        break;
    }
  }
}

void StartAt(FakeBoard& board, uint16_t at, int64_t nowUs) {
  FakeProgram& p = board.program;
  p.running = true;
  p.pc = at;
  p.awaiting = false;
  p.traceWait = false;
  p.reported = false;
  p.requests.clear();
  board.phase = Phase::Program;
  Run(board, nowUs);
}

void StartCompare(FakeBoard& board, int64_t nowUs) {
  const std::vector<uint8_t>& c = board.command;
  uint16_t end = uint16_t(c[1] << 8 | c[2]);
  uint16_t other = uint16_t(c[3] << 8 | c[4]);
  FakeProgram& p = board.program;
  p.differences.clear();
  for (uint32_t a = board.address; a <= end; ++a, ++other) {
    uint8_t x = board.memory[a], y = board.memory[other];
    if (x != y)
      p.differences.push_back({uint8_t(a >> 8), uint8_t(a), x, uint8_t(other >> 8),
                               uint8_t(other), y});
  }
  // Each difference is announced with 1; the PC goes on ($01) or stops ($00).
  Send(board, p.differences.empty() ? 0 : 1, nowUs);
  p.compareWait = !p.differences.empty();
}

void CompareAnswer(FakeBoard& board, uint8_t byte, int64_t nowUs) {
  FakeProgram& p = board.program;
  if (byte != 0x01) {
    p.differences.clear();
    p.compareWait = false;
    Send(board, 0, nowUs);
    return;
  }
  for (uint8_t b : p.differences.front()) Send(board, b, nowUs);
  p.differences.pop_front();
  p.compareWait = !p.differences.empty();
  Send(board, p.compareWait ? 1 : 0, nowUs);
}

}  // namespace

bool MonitorByte(FakeBoard& board, uint8_t byte, int64_t nowUs) {
  FakeProgram& p = board.program;
  if (p.compareWait) {
    CompareAnswer(board, byte, nowUs);
    return true;
  }
  if (board.phase == Phase::Program && p.awaiting) {
    p.answers.push_back(byte);
    p.awaiting = false;
    if (p.showAnswer && p.requests.empty()) {
      // The key read is shown: it goes out as a character and comes back.
      p.showAnswer = false;
      p.requests.push_back(byte);
    }
    Run(board, nowUs);
    return true;
  }
  // A trace report's answer; a monitor command in progress comes first.
  if (p.traceWait && board.command.empty() &&
      (byte == TraceStop || byte == TraceMonitor || byte == TraceGoOn)) {
    p.traceWait = false;
    if (byte == TraceMonitor) {
      Send(board, 0, nowUs);
      EnterMonitor(board, p.pc);
      return true;
    }
    if (byte == TraceStop) p.trace = false;
    board.phase = Phase::Program;
    Run(board, nowUs);  // the reported code runs, the next one is reported
    return true;
  }
  return false;
}

void MonitorCommand(FakeBoard& board, int64_t nowUs) {
  const std::vector<uint8_t>& c = board.command;
  switch (c[0]) {
    case 0x06:
      board.programStart = board.address;
      board.program.trace = false;
      StartAt(board, board.address, nowUs);
      break;
    case 0x07: {
      uint16_t end = uint16_t(c[1] << 8 | c[2]);
      uint16_t to = uint16_t(c[3] << 8 | c[4]);
      std::vector<uint8_t> moved(board.memory.begin() + board.address,
                                 board.memory.begin() + std::max<int>(end + 1, board.address));
      for (uint8_t b : moved) board.memory[to++] = b;
      Send(board, ReportEnd, nowUs);  // the move reports back as a program's end
      break;
    }
    case 0x08:
      StartCompare(board, nowUs);
      break;
    case 0x09:
      StartAt(board, board.address, nowUs);
      break;
    default:
      break;
  }
}

void AfterRegisters(FakeBoard& board, int64_t nowUs) {
  FakeProgram& p = board.program;
  if (p.illegalCode < 0) return;
  Send(board, uint8_t(p.illegalCode), nowUs);
  p.illegalCode = -1;
}

}  // namespace tuko::fake
