#include "platform/printer.h"

#include <fcntl.h>
#include <unistd.h>

#include "platform/files.h"

namespace tuko {

Printer::~Printer() { Close(); }

void Printer::Close() {
  if (file_) fclose(file_);
  file_ = nullptr;
  error_.clear();
}

bool Printer::Ready() {
  if (file_) return true;
  std::string path = target_.empty() ? StartDirectory() + "TUKO.LST" : ResolvePath(target_);
  // Started afresh at the first use of the run; later listings follow it. The open does
  // not wait: a FIFO nobody reads, or a device that does not answer, is not ready.
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd >= 0) {
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    file_ = fdopen(fd, "wb");
    if (!file_) close(fd);
  }
  if (!file_) {
    // A message line holds 76 characters: the device's own name stays in view.
    const std::string before = "Drucker (", after = ") nicht bereit";
    error_ = before + FitName(path, 76 - before.size() - after.size()) + after;
    return false;
  }
  return true;
}

bool Printer::Write(std::string_view text) {
  if (!Ready()) return false;
  if (fwrite(text.data(), 1, text.size(), file_) != text.size()) {
    error_ = "Druckerfehler";
    return false;
  }
  return true;
}

bool Printer::Flush() {
  if (!file_) return true;
  if (fflush(file_) != 0) {
    error_ = "Druckerfehler";
    return false;
  }
  return true;
}

bool Printer::WriteLine(std::string_view line) {
  if (!Write(line) || !Write("\r\n")) return false;
  if (fflush(file_) != 0) {
    error_ = "Druckerfehler";
    return false;
  }
  return true;
}

Printer& ThePrinter() {
  static Printer printer;
  return printer;
}

}  // namespace tuko
