// The run's printer channel pointed at a file of a test's own, and closed again after
// the test, so the next test (or the next repetition) starts a listing of its own.
#pragma once

#include <string>

#include "platform/printer.h"

namespace tuko::test {

class PrinterChannel {
 public:
  explicit PrinterChannel(const std::string& path) : before_(ThePrinter().Target()) {
    ThePrinter().Close();
    ThePrinter().SetTarget(path);
  }
  ~PrinterChannel() {
    ThePrinter().Close();
    ThePrinter().SetTarget(before_);
  }
  PrinterChannel(const PrinterChannel&) = delete;
  PrinterChannel& operator=(const PrinterChannel&) = delete;

 private:
  std::string before_;
};

}  // namespace tuko::test
