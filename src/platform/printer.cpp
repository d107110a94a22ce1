#include "platform/printer.h"

#include "platform/files.h"

namespace tuko {

Printer::~Printer() {
  if (file_) fclose(file_);
}

bool Printer::Ready() {
  if (file_) return true;
  std::string path = target_.empty() ? StartDirectory() + "TUKO.LST" : ResolvePath(target_);
  // Started afresh at the first use of the run; later listings follow it.
  file_ = fopen(path.c_str(), "wb");
  if (!file_) {
    error_ = "Drucker (" + path + ") nicht bereit";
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
