// The fake board's protocol: what a TUKO board answers to each byte, phase by phase.
#include <algorithm>
#include <cstdlib>

#include "fakeboard/fakeboard.h"

namespace tuko::fake {

namespace {

constexpr int BootBlockSize = 256;
constexpr int64_t LoaderSetupUs = 20000;   // the boot block sets up the SCI, then reports
constexpr int64_t SystemSetupUs = 5000;    // the system initialises, then reports
constexpr int64_t IdleReportUs = 30000;    // a running system's report interval

bool SameRate(int a, int b) { return std::abs(a - b) * 100 <= 3 * b; }

void SendWord(FakeBoard& board, uint16_t value, int64_t earliestUs) {
  Send(board, uint8_t(value >> 8), earliestUs);
  Send(board, uint8_t(value), earliestUs);
}

// The system has started (from the loader, or again after the PC probed a running
// board): it reports $5A, then its first report, 0 for "no program runs".
void StartSystem(FakeBoard& board, int64_t nowUs) {
  board.phase = Phase::System;
  board.command.clear();
  ++board.systemStarts;
  if (board.faults.noSystemReady) return;
  Send(board, board.faults.noiseForReady ? 0x3C : 0x5A, nowUs + SystemSetupUs);
  Send(board, 0x00, nowUs);
}

// Bytes a command takes after its command byte, given what has come so far; -1 while
// that is not known yet.
int ArgumentBytes(const std::vector<uint8_t>& c) {
  switch (c[0]) {
    case 0x00: return 2;
    case 0x01: return c.size() < 2 ? -1 : 1 + c[1];
    case 0x02: return 1;
    case 0x03: return 9;
    case 0x07: case 0x08: return 4;
    default: return 0;
  }
}

void RunCommand(FakeBoard& board, int64_t nowUs) {
  const std::vector<uint8_t>& c = board.command;
  bool loader = board.phase == Phase::Loader;
  switch (c[0]) {
    case 0x00:
      board.address = uint16_t(c[1] << 8 | c[2]);
      break;
    case 0x01:
      for (size_t i = 2; i < c.size(); ++i) board.memory[board.address++] = c[i];
      break;
    case 0x02:
      if (loader) break;
      for (int i = 0; i < c[1]; ++i) Send(board, board.memory[board.address++], nowUs);
      break;
    case 0x03:
      if (loader) break;
      for (int r = 0; r < 4; ++r) board.regs[r + 1] = uint16_t(c[1 + 2 * r] << 8 | c[2 + 2 * r]);
      board.ccr = c[9];
      break;
    case 0x04:
      if (loader) break;
      for (uint16_t r : board.regs) SendWord(board, r, nowUs);
      Send(board, board.ccr, nowUs);
      AfterRegisters(board, nowUs);
      break;
    case 0x05:
      ++board.quits;
      break;
    case 0x06:
      board.jumps.push_back(board.address);
      if (loader) StartSystem(board, nowUs);
      else MonitorCommand(board, nowUs);
      break;
    case 0x07: case 0x08: case 0x09:
      if (!loader) MonitorCommand(board, nowUs);
      break;
    default:
      break;
  }
}

void CommandByte(FakeBoard& board, uint8_t byte, int64_t nowUs) {
  board.command.push_back(byte);
  int need = ArgumentBytes(board.command);
  if (need < 0 || int(board.command.size()) < 1 + need) return;
  RunCommand(board, nowUs);
  board.command.clear();
}

void BootBlockByte(FakeBoard& board, uint8_t byte, int64_t nowUs) {
  int k = int(board.bootBlock.size());
  board.bootBlock.push_back(byte);
  board.memory[k] = byte;  // the boot ROM stores the block from $0000
  uint8_t echo = byte;
  if (k == board.faults.wrongEchoAt) echo = byte ^ 0x01;
  if (board.faults.noiseFrom >= 0 && k >= board.faults.noiseFrom) echo = uint8_t(byte ^ 0x3C);
  int64_t lag = board.faults.echoLagBytes * ByteTimeUs(board, BoardBaud(board));
  Send(board, echo, nowUs + lag);
  if (k + 1 < BootBlockSize) return;
  if (board.blockRole != BlockRole::Loader) {
    StartProgrammer(board, board.txFreeUs);
    return;
  }
  // The boot ROM jumps to the block, whose loader runs at 9600 baud and reports $00.
  board.phase = Phase::Loader;
  board.command.clear();
  if (!board.faults.noLoaderReady) Send(board, 0x00, board.txFreeUs + LoaderSetupUs);
}

}  // namespace

void Send(FakeBoard& board, uint8_t byte, int64_t earliestUs) {
  if (board.faults.silent || board.closed) return;
  if (board.faults.muteAfter >= 0 && board.monitorBytes > board.faults.muteAfter) return;
  int baud = BoardBaud(board);
  int64_t start = std::max(earliestUs, board.txFreeUs);
  board.txFreeUs = start + ByteTimeUs(board, baud);
  board.out.push_back({board.txFreeUs, byte, baud});
}

int BoardBaud(const FakeBoard& board) {
  int nominal = board.phase == Phase::Bootstrap || board.phase == Phase::BootBlock ? 1200 : 9600;
  return int((int64_t(nominal) * board.crystalHz + 4000000) / 8000000);
}

int64_t ByteTimeUs(const FakeBoard& board, int baud) {
  return board.pace && baud > 0 ? 10000000 / baud : 0;
}

uint8_t AsReceived(uint8_t byte, int sentBaud, int receiverBaud) {
  if (SameRate(sentBaud, receiverBaud)) return byte;
  return sentBaud > receiverBaud ? 0xFF : 0x00;
}

void ReceiveByte(FakeBoard& board, uint8_t byte, int pcBaud, int64_t nowUs) {
  if (board.closed) return;
  bool rateMatches = SameRate(pcBaud, BoardBaud(board));
  byte = AsReceived(byte, pcBaud, BoardBaud(board));
  board.received.push_back(byte);
  board.lastRxUs = nowUs;
  if (board.faults.closeAfter >= 0 && int(board.received.size()) >= board.faults.closeAfter) {
    board.closed = true;
    return;
  }
  if (int(board.received.size()) == board.faults.resetAfter) {
    // The chip restarts its boot ROM, which sends a break: $00 as any receiver reads it.
    board.phase = Phase::Bootstrap;
    board.command.clear();
    board.bootBlock.clear();
    ++board.resets;
    Send(board, 0x00, nowUs);
    return;
  }
  switch (board.phase) {
    case Phase::Bootstrap:
      if (rateMatches && byte == 0xFF) board.phase = Phase::BootBlock;
      break;
    case Phase::BootBlock:
      BootBlockByte(board, byte, nowUs);
      break;
    case Phase::Loader:
      CommandByte(board, byte, nowUs);
      break;
    case Phase::System:
    case Phase::Program:
      // A byte at the boot rate is the PC probing a board that runs: the system
      // reports ready again once the PC listens at its rate.
      ++board.monitorBytes;
      if (!rateMatches) StartSystem(board, nowUs + LoaderSetupUs);
      else if (!MonitorByte(board, byte, nowUs) && board.phase == Phase::System)
        CommandByte(board, byte, nowUs);
      break;
    case Phase::Programmer:
      ProgrammerByte(board, byte, nowUs);
      break;
    case Phase::Halted:
      break;
  }
}

void Idle(FakeBoard& board, int pcBaud, int64_t nowUs) {
  bool running = board.phase == Phase::System || board.phase == Phase::Program;
  if (!running || SameRate(pcBaud, BoardBaud(board))) return;
  if (nowUs - board.lastIdleUs < IdleReportUs || !board.out.empty()) return;
  board.lastIdleUs = nowUs;
  Send(board, 0x00, nowUs);
}

}  // namespace tuko::fake
