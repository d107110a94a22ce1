// The printer channel for listings. It writes to the file or device named by the
// configuration (PRINTER or DRUCKER), by default TUKO.LST in the start directory. It is
// opened at its first use in a run, then written on like a printer.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace tuko {

class Printer {
 public:
  ~Printer();
  // The target for this run; takes effect at the next first use.
  void SetTarget(const std::string& path) { target_ = path; }
  const std::string& Target() const { return target_; }
  // Closes the channel; the next use opens the target afresh, as a new run would.
  void Close();
  // Writes a line and CR LF. False, with the reason in `error`, when the channel
  // cannot be opened or written.
  bool WriteLine(std::string_view line);
  bool Write(std::string_view text);
  // Hands what was written to the file or device; false when that fails.
  bool Flush();
  const std::string& Error() const { return error_; }

 private:
  bool Ready();
  std::string target_;
  FILE* file_ = nullptr;
  std::string error_;
};

// The one printer channel of the run.
Printer& ThePrinter();

}  // namespace tuko
