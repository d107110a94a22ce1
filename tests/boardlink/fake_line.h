// The fake board's protocol behind an in-process serial line, on a clock of its own:
// no thread and no pty, so what the board takes and when it goes away depends on
// nothing but the bytes. Bytes sent wait on the line until time passes for the PC (it
// drains or listens), as they wait in a port's buffer; a board that went away meanwhile
// leaves the bytes untaken, and the line hung up.
#pragma once

#include <memory>

#include "board_fixture.h"
#include "platform/serial.h"

namespace tuko::test {

class FakeLine : public SerialLine {
 public:
  // `sent` counts every byte the PC has put on the line.
  FakeLine(fake::FakeBoard& board, size_t& sent) : board_(board), sent_(sent) {}

  bool SetRate(int nominalBaud, int64_t crystalHz, std::string&) override {
    Deliver();
    baud_ = int((int64_t(nominalBaud) * crystalHz + 4000000) / 8000000);
    return true;
  }
  bool Send(uint8_t byte) override {
    if (board_.closed) return false;
    queued_.push_back(byte);
    ++sent_;
    return true;
  }
  bool Drain() override {
    Deliver();
    return !board_.closed;
  }
  int Receive(int timeoutMs) override {
    Deliver();
    if (board_.out.empty()) {
      nowUs_ += int64_t(timeoutMs < 0 ? 0 : timeoutMs) * 1000;
      fake::Idle(board_, baud_, nowUs_);
    }
    if (!board_.out.empty()) {
      fake::Answer a = board_.out.front();
      board_.out.pop_front();
      return a.baud == 0 ? a.byte : fake::AsReceived(a.byte, a.baud, baud_);
    }
    return board_.closed ? SerialGone : SerialTimeout;
  }
  bool ByteReady() override {
    Deliver();
    return !board_.out.empty();
  }
  void DiscardInput() override {
    Deliver();
    board_.out.clear();
  }

 private:
  // Time passes: the bytes waiting on the line reach the board, a millisecond each.
  void Deliver() {
    for (uint8_t byte : queued_) {
      nowUs_ += 1000;
      fake::ReceiveByte(board_, byte, baud_, nowUs_);
    }
    queued_.clear();
  }

  fake::FakeBoard& board_;
  size_t& sent_;
  std::vector<uint8_t> queued_;
  int baud_ = 9600;
  int64_t nowUs_ = 0;
};

// Board tests over the in-process line: port 0 leads to the fixture's fake board.
class LineBoardTest : public BoardTest {
 protected:
  ~LineBoardTest() override { SetSimulatedBoard({}); }

  fake::FakeBoard& StartOnLine(fake::FakeFaults faults = {}) {
    board.faults = faults;
    board.pace = false;
    if (faults.running) board.phase = fake::Phase::System;
    config.ComPort = 0;
    config.PortPath.clear();
    SetSimulatedBoard([this] { return std::make_unique<FakeLine>(board, sent); });
    return board;
  }

  fake::FakeBoard board;
  size_t sent = 0;
};

}  // namespace tuko::test
