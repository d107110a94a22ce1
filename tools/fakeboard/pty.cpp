// The fake board's end of the line: a pseudo terminal, paced at the rate the PC has set
// on its end. This is the one file of the fake board that uses POSIX.
#include <asm/termbits.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "fakeboard/fakeboard.h"

namespace tuko::fake {

namespace {

int64_t NowUs() {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return int64_t(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}

struct RateCode {
  unsigned code;
  int baud;
};
const RateCode Rates[] = {{B300, 300},     {B600, 600},     {B1200, 1200},  {B1800, 1800},
                          {B2400, 2400},   {B4800, 4800},   {B9600, 9600},  {B19200, 19200},
                          {B38400, 38400}, {B57600, 57600}, {B115200, 115200}};

// The rate the PC has set on its end of the pty (termios belongs to the tty, so any
// descriptor of it reads it).
int PcBaud(int slave) {
  struct termios2 t;
  if (ioctl(slave, TCGETS2, &t) != 0) return 0;
  unsigned code = t.c_cflag & CBAUD;
  if (code == BOTHER) return int(t.c_ospeed);
  for (const RateCode& r : Rates)
    if (r.code == code) return r.baud;
  return 0;
}

void MakeRaw(int fd) {
  struct termios2 t;
  if (ioctl(fd, TCGETS2, &t) != 0) return;
  t.c_iflag = 0;
  t.c_oflag = 0;
  t.c_lflag = 0;
  t.c_cflag = (t.c_cflag & ~(CSIZE | PARENB | CSTOPB)) | CS8 | CREAD | CLOCAL;
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 0;
  ioctl(fd, TCSETS2, &t);
}

}  // namespace

FakeBoardRunner::FakeBoardRunner(FakeBoard board) : board_(std::move(board)) {
  if (board_.faults.running) board_.phase = Phase::System;
  master_ = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
  const char* name = ptsname(master_);
  if (!name) return;
  slave_ = open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (slave_ < 0) return;
  MakeRaw(slave_);
  // Stale bytes already wait at the PC's end when it opens the line.
  const std::vector<uint8_t>& stale = board_.faults.greeting;
  if (!stale.empty() && write(master_, stale.data(), stale.size()) != ssize_t(stale.size()))
    return;
  slavePath_ = name;

  thread_ = std::thread([this] { Run(); });
}

FakeBoardRunner::~FakeBoardRunner() {
  Stop();
  if (slave_ >= 0) close(slave_);
  if (master_ >= 0) close(master_);
}

void FakeBoardRunner::Stop() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
}

void FakeBoardRunner::Run() {
  FakeBoard& b = board_;
  int64_t rxFreeUs = 0;  // the board's receiver is busy with a byte until then
  int pcBefore = PcBaud(slave_);
  while (!stop_) {
    int64_t now = NowUs();
    int pc = PcBaud(slave_);
    // A byte read now was written while the board waited, so at the rate the PC had
    // then, not at one it may have set since (it switches right after its last byte).
    int sentAt = pcBefore;
    pcBefore = pc;
    while (!b.out.empty() && b.out.front().dueUs <= now) {
      const Answer& a = b.out.front();
      uint8_t byte = a.baud == 0 ? a.byte : AsReceived(a.byte, a.baud, pc);
      if (write(master_, &byte, 1) != 1) break;
      b.out.pop_front();
    }
    if (b.closed) {
      // Gone mid-transfer: the PC's end sees the line hang up.
      close(master_);
      master_ = -1;
      return;
    }
    if (rxFreeUs <= now) {
      uint8_t in[16];
      ssize_t n = read(master_, in, b.pace ? sizeof in : 1);
      for (ssize_t i = 0; i < n; ++i) {
        rxFreeUs = std::max(rxFreeUs, now) + ByteTimeUs(b, sentAt);
        ReceiveByte(b, in[i], sentAt, rxFreeUs);
      }
      receivedCount_ = b.received.size();
      if (n > 0) continue;
    }
    Idle(b, pc, now);
    // Sleep until an answer is due, the receiver is free again, or input comes.
    int64_t wake = now + 5000;
    if (!b.out.empty()) wake = std::min(wake, b.out.front().dueUs);
    if (rxFreeUs > now) wake = std::min(wake, rxFreeUs);
    int64_t waitUs = std::max<int64_t>(0, wake - now);
    struct pollfd p {master_, short(rxFreeUs <= now ? POLLIN : 0), 0};
    struct timespec t {time_t(waitUs / 1000000), long(waitUs % 1000000) * 1000};
    ppoll(&p, 1, &t, nullptr);
    if (p.revents & POLLHUP) {
      // Nobody has the PC's end open right now; wait for the next open.
      struct timespec pause {0, 2000000};
      nanosleep(&pause, nullptr);
    }
  }
}

}  // namespace tuko::fake
