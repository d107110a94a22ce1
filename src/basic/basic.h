// The Basic compiler: a Basic text into 68HC11 code in one pass.
#pragma once

#include <cstdint>
#include <string>

#include "assembler/assembler.h"
#include "codefile/code_buffer.h"
#include "codefile/runtime_entries.h"
#include "core/records.h"
#include "platform/screen.h"

namespace tuko {

// The outcome of a translation for a caller without a screen.
struct BasicReport {
  bool ok = false;
  MessageLines messages;  // the error report, or line 5 of a failed fixup resolution
  int32_t errorLine = 0;  // the main-file line of the first error; 0 when none
  uint16_t VariableCounter = 0;  // the first byte behind the variables
};

// A translation's report for a caller without a screen, as the assembler gives it.
using BasicFileReport = AsmFileReport;

// The main menu's B action with TextName chosen: compiles it at CodeStart into the KBF
// file named after it. The result is left in the message lines. True on success.
bool CompileBasic(Screen& screen, FileSelection& files, MessageLines& lines,
                  const BoardConfig& config, const RuntimeEntries& entries,
                  BasicFileReport* report = nullptr);

// Compiles the statements of the text at `path` into `code` from `start` on, without
// the program frame, places the DATA area behind them and resolves the references.
// The code buffer is reset first. For tests of the code the statements compile to.
bool CompileBasicBody(const std::string& path, const RuntimeEntries& entries, uint16_t start,
                      CodeBuffer& code, BasicReport& report);

}  // namespace tuko
