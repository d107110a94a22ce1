// Compiles a Basic text with the compiler's test entry point, for the Basic tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <string>

#include "basic/basic.h"
#include "support/temp_dir.h"

namespace tuko::test {

struct Compiled {
  bool ok = false;
  std::string bytes;      // the image as "CE 00 05 ..."
  std::string message;    // line 6 of the error report, or line 5 of the fixups
  int32_t errorLine = 0;
  uint16_t variableEnd = 0;
  CodeBuffer code;
};

inline std::string HexImage(const CodeBuffer& code) {
  std::string out;
  char b[4];
  for (uint32_t i = 0; i < HeldBytes(code); ++i) {
    std::snprintf(b, sizeof b, "%02X", ImageByte(code, i));
    if (!out.empty()) out += ' ';
    out += b;
  }
  return out;
}

// The run-time slots at their default place: slot n at $8000 + 3n.
inline RuntimeEntries DefaultEntries() {
  RuntimeEntries e;
  for (int n = 0; n < RuntimeEntryCount; ++n) e[size_t(n)] = uint16_t(0x8000 + 3 * n);
  return e;
}

// The statements of `text` compiled at `start`, without the program frame.
inline void CompileBody(const std::string& text, Compiled& r, uint16_t start = 0xA000,
                        TempDir* files = nullptr) {
  TempDir own;
  TempDir& dir = files ? *files : own;
  dir.Write("T.KTF", text);
  BasicReport report;
  r.ok = CompileBasicBody(dir.Path("T.KTF"), DefaultEntries(), start, r.code, report);
  r.bytes = HexImage(r.code);
  r.message = report.messages.Get(6).empty() ? report.messages.Get(5) : report.messages.Get(6);
  r.errorLine = report.errorLine;
  r.variableEnd = report.VariableCounter;
}

// A program and the bytes worked out for it.
struct ByteRow {
  const char* what;
  std::string source;
  std::string bytes;
};

template <size_t N>
void ExpectBytes(const ByteRow (&rows)[N]) {
  for (const ByteRow& row : rows) {
    Compiled r;
    CompileBody(row.source, r);
    EXPECT_TRUE(r.ok) << row.what << ": " << r.message;
    EXPECT_EQ(r.bytes, row.bytes) << row.what;
  }
}

// Lines joined with CR LF, each one ended.
inline std::string Lines(std::initializer_list<std::string> lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\r\n";
  return text;
}

}  // namespace tuko::test
