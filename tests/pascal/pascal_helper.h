// Compiles Pascal fragments and programs from a temporary file, for the compiler tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "assembler/asm_helper.h"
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
  r.bytes = HexBytes(code);
  if (!r.ok) {
    r.message = source.Messages.Get(6);
    r.line = source.ErrorLine;
  }
  return r;
}

}  // namespace tuko::test

namespace tuko::test {

struct Program {
  bool ok = false;
  std::string bytes;      // the code file's image, ByteCount bytes
  MessageLines lines;
  FileSelection files;
};

// Compiles a whole program as the menu's P key does, into P.KBF beside P.PAS; lines
// are joined as written. Code from $A000, run-time entries from $8000.
inline Program CompileProgram(const std::string& text) {
  TempDir dir;
  dir.Write("P.PAS", text);
  Program r;
  r.files.TextName = "P.PAS";
  r.files.TextPath = dir.Path("P.PAS");
  r.files.TextChosen = true;
  r.files.CodeName = "OLD.KBF";
  r.files.CodeChosen = true;
  MemoryBackend memory;
  Screen screen(memory);
  BoardConfig config;
  AsmFileReport report;
  report.WarningsToMessages = true;
  r.ok = CompilePascal(screen, r.files, r.lines, config, EntriesAt(0x8000), &report);
  const std::string kbf = dir.Read("P.KBF");
  if (r.ok && kbf.size() >= 128) {
    const size_t count = uint8_t(kbf[2]) | uint8_t(kbf[3]) << 8;
    char b[4];
    for (size_t i = 0; i < count && 128 + i < kbf.size(); ++i) {
      snprintf(b, sizeof b, "%02X", uint8_t(kbf[128 + i]));
      if (!r.bytes.empty()) r.bytes += ' ';
      r.bytes += b;
    }
  }
  return r;
}

}  // namespace tuko::test
