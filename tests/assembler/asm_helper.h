// Assembles a source text the way the menu's A action does, for the assembler tests.
#pragma once

#include <cstdio>
#include <string>

#include "assembler/assembler.h"
#include "support/temp_dir.h"

namespace tuko::test {

struct Assembled {
  bool ok = false;
  std::string bytes;      // the image as "86 12 ..."
  uint16_t load = 0;
  MessageLines lines;     // the messages of a failed run (or line 5 of ResolveFixups)
  int32_t errorLine = 0;  // ErrorLine of the failed run
};

inline std::string HexBytes(const CodeBuffer& code) {
  std::string out;
  char b[4];
  for (uint32_t i = 0; i < HeldBytes(code); ++i) {
    snprintf(b, sizeof b, "%02X", ImageByte(code, i));
    if (!out.empty()) out += ' ';
    out += b;
  }
  return out;
}

// Lines are joined with CR LF. `dir` receives include files when a test needs them.
inline Assembled Assemble(const std::string& text, TempDir* dir = nullptr,
                          AsmMode mode = AsmModeFile) {
  TempDir own;
  TempDir& d = dir ? *dir : own;
  d.Write("T.KTF", text);
  Assembled r;
  SourceState source;
  if (!OpenSource(source, d.Path("T.KTF"))) return r;
  NameTable names;
  FixupList fixups;
  CodeBuffer code;
  ResetCodeBuffer(code);
  bool ended = false, listing = false;
  uint16_t lc = 0, vc = 0;
  AssembleSource(mode, ended, listing, source, names, fixups, code, lc, vc);
  CloseSource(source);
  if (!source.NoError) {
    r.lines = source.Messages;
    r.errorLine = source.ErrorLine;
    return r;
  }
  bool ok = true;
  ResolveFixups(names, fixups, code, r.lines.line[4], ok);
  r.ok = ok;
  r.load = code.LoadAddress;
  r.bytes = HexBytes(code);
  return r;
}

inline std::string Lines(std::initializer_list<std::string> lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\r\n";
  return text;
}

}  // namespace tuko::test
