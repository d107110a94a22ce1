// The Pascal compiler: a one-pass translation of the board's Pascal dialect into 68HC11
// code for a stack machine that calls the board's run-time system.
#pragma once

#include <cstdint>
#include <string>

#include "codefile/code_buffer.h"
#include "codefile/runtime_entries.h"
#include "assembler/assembler.h"
#include "frontend/source.h"
#include "platform/screen.h"
#include "core/records.h"

namespace tuko {

// The main menu's P action with TextName chosen: compiles it into the KBF file named
// after it and leaves the report in the message lines; on an error ErrorLine is set and
// no code file is chosen. `report` (as for the assembler) tells a caller without a
// screen where the first error lies. True on success.
bool CompilePascal(Screen& screen, FileSelection& files, MessageLines& lines,
                   const BoardConfig& config, const RuntimeEntries& entries,
                   AsmFileReport* report = nullptr);

// The translation itself, without messages or a code file: compiles the opened source
// into `code` from `codeStart`. False after an error, which `source` holds.
bool TranslatePascal(SourceState& source, CodeBuffer& code, const RuntimeEntries& entries,
                     uint16_t codeStart);

// Compiles a fragment for tests and tools: declaration sections (CONST, TYPE, VAR,
// LABEL) of a main program, then BEGIN and one expression up to the end of the text.
// The code starts at `start`; `typeName` receives the name of the expression's type
// when it is a predefined one, else its kind ("ARRAY", "SET", ...). False after an
// error, which the source's messages hold.
bool CompileExpressionFragment(SourceState& source, CodeBuffer& code,
                               const RuntimeEntries& entries, uint16_t start,
                               std::string* typeName = nullptr);

}  // namespace tuko
