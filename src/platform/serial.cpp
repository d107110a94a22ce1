// The serial line on a Linux tty: raw 8N1 through the kernel's termios2, so any rate can
// be set (BOTHER) and read back. The port is opened non-blocking and every wait sleeps
// in poll(); nothing spins.
#include "platform/serial.h"

#include <asm/termbits.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/clock.h"
#include "platform/files.h"

namespace tuko {

namespace {

// Rates with a termios constant; any other goes through BOTHER.
struct RateCode {
  int baud;
  unsigned code;
};
const RateCode RateTable[] = {
    {300, B300},     {600, B600},     {1200, B1200},   {1800, B1800},
    {2400, B2400},   {4800, B4800},   {9600, B9600},   {19200, B19200},
    {38400, B38400}, {57600, B57600}, {115200, B115200},
};

// How far the rate the driver took may lie from the one asked for; the UARTs at both
// ends tolerate about this much together.
constexpr double RateTolerance = 0.02;

// A full output queue frees up at the line rate; longer than this without room means the
// line is stuck.
constexpr int SendStallMs = 10000;

std::string PortText(const std::string& path) { return "Schnittstelle " + path; }

class TtyLine : public SerialLine {
 public:
  TtyLine(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  ~TtyLine() override { close(fd_); }

  bool SetRate(int nominalBaud, int64_t crystalHz, std::string& error) override {
    if (crystalHz <= 0) {
      error = "Quarzfrequenz " + std::to_string(crystalHz) + " Hz ung\x81ltig";
      return false;
    }
    // The board's rate follows its crystal, as the UART divisor does.
    int64_t baud = (int64_t(nominalBaud) * crystalHz + 4000000) / 8000000;
    if (baud < 50 || baud > 4000000) {
      error = std::to_string(baud) + " Baud sind nicht einstellbar";
      return false;
    }
    struct termios2 t;
    if (ioctl(fd_, TCGETS2, &t) != 0) return Lost(error);
    unsigned code = BOTHER;
    for (const RateCode& r : RateTable)
      if (r.baud == baud) code = r.code;
    t.c_cflag &= ~(CBAUD | (CBAUD << IBSHIFT));
    t.c_cflag |= code | (code << IBSHIFT);
    t.c_ispeed = t.c_ospeed = speed_t(baud);
    if (ioctl(fd_, TCSETS2, &t) != 0) {
      if (errno == EIO || errno == ENODEV || errno == ENXIO) return Lost(error);
      error = PortText(path_) + " nimmt " + std::to_string(baud) + " Baud nicht an";
      return false;
    }
    // Read the rate back: an adapter may round it or refuse it silently.
    struct termios2 back;
    if (ioctl(fd_, TCGETS2, &back) != 0) return Lost(error);
    int64_t got = -1;
    unsigned gotCode = back.c_cflag & CBAUD;
    if (gotCode == BOTHER) got = back.c_ospeed;
    for (const RateCode& r : RateTable)
      if (r.code == gotCode) got = r.baud;
    if (got <= 0 || std::abs(double(got - baud)) > RateTolerance * double(baud)) {
      error = PortText(path_) + " nimmt " + std::to_string(baud) + " Baud nicht an";
      if (got > 0) error += " (" + std::to_string(got) + ")";
      return false;
    }
    return true;
  }

  bool Send(uint8_t byte) override {
    if (gone_) return false;
    int64_t since = MonotonicMs();
    for (;;) {
      ssize_t n = write(fd_, &byte, 1);
      if (n == 1) return true;
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && errno != EAGAIN) return Gone();
      int left = int(since + SendStallMs - MonotonicMs());
      if (left <= 0) return Gone();
      struct pollfd p {fd_, POLLOUT, 0};
      if (poll(&p, 1, left) < 0 && errno != EINTR) return Gone();
      if (p.revents & (POLLHUP | POLLERR | POLLNVAL)) return Gone();
    }
  }

  bool Drain() override {
    if (gone_) return false;
    // TCSBRK with a non-zero argument is tcdrain: back when the last byte has left.
    while (ioctl(fd_, TCSBRK, 1) != 0) {
      if (errno != EINTR) return Gone();
    }
    return true;
  }

  int QueuedBytes() override {
    int queued = 0;
    if (gone_ || ioctl(fd_, TIOCOUTQ, &queued) != 0) return 0;
    return queued;
  }

  int Receive(int timeoutMs) override {
    if (head_ < fill_) return buffer_[head_++];
    int64_t until = MonotonicMs() + (timeoutMs < 0 ? 0 : timeoutMs);
    for (;;) {
      if (gone_) return SerialGone;
      int left = int(until - MonotonicMs());
      if (Fill(left < 0 ? 0 : left) > 0) return buffer_[head_++];
      if (gone_) return SerialGone;
      if (left <= 0) return SerialTimeout;
    }
  }

  bool ByteReady() override {
    if (head_ < fill_) return true;
    return Fill(0) > 0;
  }

  void DiscardInput() override {
    head_ = fill_ = 0;
    if (gone_) return;
    ioctl(fd_, TCFLSH, TCIFLUSH);
    // Whatever the kernel had already handed on is read and dropped as well.
    while (Fill(0) > 0) head_ = fill_ = 0;
  }

 private:
  // Waits up to timeoutMs for input and reads what has arrived into the empty buffer:
  // the count, or 0 for nothing (gone_ tells whether the line has gone away).
  int Fill(int timeoutMs) {
    head_ = fill_ = 0;
    if (gone_) return 0;
    struct pollfd p {fd_, POLLIN, 0};
    int r = poll(&p, 1, timeoutMs);
    if (r < 0) {
      if (errno != EINTR) Gone();
      return 0;
    }
    if (r == 0) return 0;
    if (p.revents & POLLIN) {
      ssize_t n = read(fd_, buffer_, sizeof buffer_);
      if (n > 0) return fill_ = int(n);
      // An error, or end of file on a hung-up tty, means the line went away.
      if (n < 0 && errno != EAGAIN && errno != EINTR) Gone();
      if (n == 0 && (p.revents & (POLLHUP | POLLERR))) Gone();
      return 0;
    }
    // Hang-up without data: the other end closed or the device was unplugged.
    if (p.revents & (POLLHUP | POLLERR | POLLNVAL)) Gone();
    return 0;
  }
  bool Gone() {
    gone_ = true;
    return false;
  }
  bool Lost(std::string& error) {
    Gone();
    error = PortText(path_) + " ist nicht mehr erreichbar";
    return false;
  }

  int fd_;
  std::string path_;
  bool gone_ = false;
  uint8_t buffer_[256];
  int head_ = 0, fill_ = 0;
};

// The terminal TUKO itself runs on: /dev/tty, or the device of standard input, output
// or error. Opened as the board's port, its settings would fight the screen's.
bool IsOwnTerminal(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0 || !S_ISCHR(st.st_mode)) return false;
  if (st.st_rdev == makedev(5, 0)) return true;  // /dev/tty, the controlling terminal
  for (int fd = 0; fd <= 2; ++fd) {
    struct stat own;
    if (isatty(fd) && fstat(fd, &own) == 0 && S_ISCHR(own.st_mode) && own.st_rdev == st.st_rdev)
      return true;
  }
  return false;
}

SimulatedLineMaker& Simulated() {
  static SimulatedLineMaker maker;
  return maker;
}

}  // namespace

std::unique_ptr<SerialLine> OpenSerialDevice(const std::string& path, std::string& error) {
  if (IsOwnTerminal(path)) {
    error = PortText(path) + " ist das Terminal von TUKO selbst";
    return nullptr;
  }
  int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = PortText(path) + " l\x84\xE1t sich nicht \x94" "ffnen";
    return nullptr;
  }
  struct termios2 t;
  if (!isatty(fd) || ioctl(fd, TCGETS2, &t) != 0) {
    close(fd);
    error = path + " ist keine serielle Schnittstelle";
    return nullptr;
  }
  // Raw 8N1, no flow control; HUPCL off so closing the port does not drop DTR and reset
  // a board that runs on.
  t.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF |
                 IXANY | INPCK | IUCLC | IMAXBEL);
  t.c_oflag &= ~OPOST;
  t.c_lflag &= ~(ECHO | ECHOE | ECHOK | ECHONL | ICANON | ISIG | IEXTEN);
  t.c_cflag &= ~(CSIZE | PARENB | CSTOPB | CRTSCTS | HUPCL);
  t.c_cflag |= CS8 | CREAD | CLOCAL;
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 0;
  if (ioctl(fd, TCSETS2, &t) != 0) {
    close(fd);
    error = PortText(path) + " l\x84\xE1t sich nicht einstellen";
    return nullptr;
  }
  // DTR and RTS on, as the board's level converter may draw its supply from them; a
  // pseudo terminal has no modem lines, which is fine.
  int lines = TIOCM_DTR | TIOCM_RTS;
  ioctl(fd, TIOCMBIS, &lines);
  ioctl(fd, TCFLSH, TCIOFLUSH);
  return std::make_unique<TtyLine>(fd, path);
}

std::string SerialDevicePath(int comPort, const std::string& portKey) {
  if (!portKey.empty()) return ResolvePath(portKey);
  if (comPort >= 1 && comPort <= 4) return "/dev/ttyS" + std::to_string(comPort - 1);
  return "/dev/ttyUSB" + std::to_string(comPort - 5);
}

void SetSimulatedBoard(SimulatedLineMaker maker) { Simulated() = std::move(maker); }

std::unique_ptr<SerialLine> OpenBoardLine(int comPort, const std::string& portKey,
                                          std::string& error) {
  if (comPort == 0 && portKey.empty()) {
    if (!Simulated()) {
      error = "COM 0: kein simulierter TUKO vorhanden";
      return nullptr;
    }
    auto line = Simulated()();
    if (!line) error = "COM 0: simulierter TUKO nicht verf\x81gbar";
    return line;
  }
  return OpenSerialDevice(SerialDevicePath(comPort, portKey), error);
}

}  // namespace tuko
