// The 68HC11 assembler: AssembleSource serves the menu's A action and the ASSEMBLER
// blocks of the Pascal and Basic compilers.
#pragma once

#include <cstdint>
#include <string>

#include "assembler/asm_state.h"
#include "platform/screen.h"
#include "core/records.h"

namespace tuko {

// Assembles lines until the first error, the end of the text or END (in a file), or
// ENDASS (in a block). Starts by reading a character; returns at the end of a line.
// Does not resolve the fixups. A printer failure of the listing is left in
// `printerError` when given; the assembly goes on regardless.
void AssembleSource(AsmMode mode, bool& SourceEnded, bool& Listing, SourceState& source,
                    NameTable& names, FixupList& fixups, CodeBuffer& code,
                    uint16_t& LocationCounter, uint16_t& VariableCounter,
                    std::string* printerError = nullptr);

// What a caller without a screen wants to know about an assembly.
struct AsmFileReport {
  bool WarningsToMessages = false;  // the EEPROM-area warning as a message line
  bool Failed = false;
  bool FileError = false;           // the source could not be read or the code file written
  std::string ErrorPath;            // the file that holds the first error
  int32_t ErrorFileLine = 0;        // its line there; 0 when none is known
  std::string ErrorMessage;
  uint32_t ByteCount = 0;
};

// After a translation stopped at an error: the error report to the shell (the six
// lines, ErrorLine, no code file chosen) and to the report.
void HandOverTranslationError(const SourceState& source, MessageLines& lines,
                              FileSelection& files, AsmFileReport& report);

// The main menu's A action with TextName chosen: assembles it into the KBF file named
// after it. The result is left in the message lines. True on success.
bool AssembleFile(Screen& screen, FileSelection& files, MessageLines& lines,
                  AsmFileReport* report = nullptr);

}  // namespace tuko
