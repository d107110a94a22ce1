// Compiles Pascal fragments and programs from a temporary file, for the compiler tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "pascal/pascal.h"
#include "support/temp_dir.h"

namespace tuko::test {

struct Compiled {
  bool ok = false;
  std::string bytes;      // the image as "86 12 ..."
  std::string type;       // the expression's type
  std::string message;    // message line 6 of a failed run
  int32_t line = 0;       // the line of the first error
};

inline std::string HexImage(const CodeBuffer& code) {
  std::string out;
  char b[4];
  for (uint32_t i = 0; i < HeldBytes(code); ++i) {
    snprintf(b, sizeof b, "%02X", ImageByte(code, i));
    if (!out.empty()) out += ' ';
    out += b;
  }
  return out;
}

inline RuntimeEntries EntriesAt(uint16_t base) {
  BoardConfig config;
  config.RuntimeBase = base;
  RuntimeEntries entries;
  ComputeRuntimeEntries(config, entries);
  return entries;
}

// Declarations, BEGIN and one expression; code from $A000, run-time entries from $8000.
inline Compiled CompileFragment(const std::string& text, uint16_t runtimeBase = 0x8000) {
  TempDir dir;
  dir.Write("F.PAS", text);
  Compiled r;
  SourceState source;
  if (!OpenSource(source, dir.Path("F.PAS"))) return r;
  CodeBuffer code;
  const RuntimeEntries entries = EntriesAt(runtimeBase);
  r.ok = CompileExpressionFragment(source, code, entries, 0xA000, &r.type);
  CloseSource(source);
  r.bytes = HexImage(code);
  if (!r.ok) {
    r.message = source.Messages.Get(6);
    r.line = source.ErrorLine;
  }
  return r;
}

}  // namespace tuko::test
