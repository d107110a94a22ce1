/*
 * Hands out a raw pseudo terminal master, then lets the caller poll through that descriptor for
 * the slave's rate and for a hangup.
 */
#include "pty.h"

#include <asm/ioctls.h>
#include <asm/termbits.h>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

// <sys/ioctl.h> clashes with the kernel's termios2 definitions; the prototype is enough.
extern "C" int ioctl(int fd, unsigned long request, ...);

namespace tuko::vboard {

int OpenBoardPty(std::string& slavePath, std::string& error) {
  int fd = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (fd < 0 || grantpt(fd) != 0 || unlockpt(fd) != 0) {
    error = "cannot open a pseudo terminal";
    if (fd >= 0) close(fd);
    return -1;
  }
  termios2 t{};
  if (ioctl(fd, TCGETS2, &t) == 0) {
    // Without these flags cleared, the line discipline would alter binary bytes, for example
    // turning 0x0D into 0x0A or swallowing 0x11 and 0x13.
    t.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
    t.c_oflag &= ~OPOST;
    t.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    t.c_cflag &= ~(CSIZE | PARENB | CSTOPB | CRTSCTS);
    t.c_cflag |= CS8 | CREAD | CLOCAL;
    ioctl(fd, TCSETS2, &t);
  }
  const char* name = ptsname(fd);
  slavePath = name ? name : "";
  return fd;
}

double PtyBitRate(int master) {
  termios2 t{};
  if (ioctl(master, TCGETS2, &t) != 0) return 0;
  // termios2 holds the speed as a plain number, so non-standard rates come through too.
  return double(t.c_ospeed);
}

bool PtyHungUp(int master) {
  pollfd p{master, POLLIN, 0};
  // The zero timeout keeps this from blocking; waiting input also makes poll positive, hence the
  // POLLHUP test.
  return poll(&p, 1, 0) > 0 && (p.revents & POLLHUP);
}

}  // namespace tuko::vboard
