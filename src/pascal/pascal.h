// The Pascal compiler: a one-pass translation of the board's Pascal dialect into 68HC11
// code for a stack machine that calls the board's run-time system.
#pragma once

#include <cstdint>
#include <string>

#include "codefile/code_buffer.h"
#include "codefile/runtime_entries.h"
#include "frontend/source.h"

namespace tuko {

// Compiles a fragment for tests and tools: declaration sections (CONST, TYPE, VAR,
// LABEL) of a main program, then BEGIN and one expression up to the end of the text.
// The code starts at `start`; `typeName` receives the name of the expression's type
// when it is a predefined one, else its kind ("ARRAY", "SET", ...). False after an
// error, which the source's messages hold.
bool CompileExpressionFragment(SourceState& source, CodeBuffer& code,
                               const RuntimeEntries& entries, uint16_t start,
                               std::string* typeName = nullptr);

}  // namespace tuko
