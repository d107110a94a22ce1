#include "vboard/board_line.h"

#include <algorithm>
#include <cmath>

#include "platform/clock.h"

namespace tuko::vboard {

namespace {

// Between calls the board catches up with the wall clock, but never by more than this
// (a board nobody watched for minutes does not run minutes of code at once).
constexpr double MaxCatchUpSeconds = 0.2;
// Waiting for a byte runs flat out, but no further ahead of the wall clock than this;
// beyond it the wait goes on in real time, as a wait without time-out would.
constexpr double MaxLeadSeconds = 10;

class BoardLine : public SerialLine {
 public:
  BoardLine(Board& board, bool paced) : b_(board), paced_(paced) {
    wallMs_ = MonotonicMs();
    wallCycles_ = double(b_.cycles);
  }

  bool SetRate(int nominalBaud, int64_t crystalHz, std::string& error) override {
    if (nominalBaud <= 0 || crystalHz <= 0) {
      error = "Baudrate nicht einstellbar";
      return false;
    }
    CatchUp();
    HostSetRate(b_, double(nominalBaud) * double(crystalHz) / 8000000.0);
    return true;
  }

  bool Send(uint8_t byte) override {
    CatchUp();
    HostSend(b_, byte);
    return true;
  }

  bool Drain() override {
    CatchUp();
    RunBoard(b_, uint64_t(std::ceil(HostSendDone(b_))), false);
    return true;
  }

  int Receive(int timeoutMs) override {
    CatchUp();
    if (b_.hostReceived.empty() && timeoutMs > 0) {
      uint64_t deadline = b_.cycles + uint64_t(double(timeoutMs) * b_.eHz / 1000);
      while (b_.hostReceived.empty() && b_.cycles < deadline) {
        uint64_t lead = uint64_t(MaxLeadSeconds * b_.eHz);
        uint64_t wallNow = uint64_t(std::max(WallCycles(), 0.0));
        if (paced_ && b_.cycles >= wallNow + lead) {
          PauseMs(1);
          continue;
        }
        uint64_t until = paced_ ? std::min(deadline, wallNow + lead) : deadline;
        RunBoard(b_, until, true);
      }
    }
    if (b_.hostReceived.empty()) return SerialTimeout;
    int byte = b_.hostReceived.front();
    b_.hostReceived.pop_front();
    return byte;
  }

  bool ByteReady() override {
    CatchUp();
    return !b_.hostReceived.empty();
  }

  void DiscardInput() override {
    CatchUp();
    b_.hostReceived.clear();
  }

 private:
  double WallCycles() const {
    return wallCycles_ + double(MonotonicMs() - wallMs_) * b_.eHz / 1000;
  }

  void CatchUp() {
    if (!paced_) return;
    double target = WallCycles();
    double limit = double(b_.cycles) + MaxCatchUpSeconds * b_.eHz;
    if (target > limit) {
      wallCycles_ -= target - limit;  // forget the time nobody was watching
      target = limit;
    }
    if (target > double(b_.cycles)) RunBoard(b_, uint64_t(target), false);
  }

  Board& b_;
  bool paced_;
  int64_t wallMs_;
  double wallCycles_;
};

std::unique_ptr<Board> theBoard;
BoardSetup theSetup;

}  // namespace

std::unique_ptr<SerialLine> MakeBoardLine(Board& board, bool pacedByWallClock) {
  return std::make_unique<BoardLine>(board, pacedByWallClock);
}

std::unique_ptr<SerialLine> OpenVirtualBoardLine(const BoardSetup& setup) {
  if (!theBoard || setup.crystalHz != theSetup.crystalHz ||
      setup.memoryKind != theSetup.memoryKind) {
    theBoard = std::make_unique<Board>();
    InitBoard(*theBoard, setup);
    theSetup = setup;
  } else {
    ResetBoard(*theBoard, true);
  }
  return MakeBoardLine(*theBoard, true);
}

Board* VirtualBoard() { return theBoard.get(); }

}  // namespace tuko::vboard
