// A coverage-guided fuzz target for the assembler (libFuzzer). Every input is assembled
// twice: once as a plain run, where words, names and expressions are taken from the
// reader's buffer in blocks, and once with the listing on, which reads every operand
// character by character. Both must end alike: the same message at the same line, or
// the same image and the same result of the fixups. The sanitizers catch any read
// past a buffer on the way.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "assembler/assembler.h"
#include "frontend/fixups.h"
#include "platform/printer.h"
#include "support/temp_dir.h"

namespace {

using namespace tuko;

// The target's work directory, removed when the fuzzer ends (scripts/fuzz.sh also
// points the temporary directory into a folder of its own, which it removes whatever
// way the run ends).
std::unique_ptr<tuko::test::TempDir> Work;
std::string WorkDir;

struct Outcome {
  bool noError = false;
  int32_t errorLine = 0;
  std::string messages;
  uint16_t load = 0, locationCounter = 0, variableCounter = 0;
  std::string image;
  bool resolved = false;
  std::string fixupMessage;

  bool operator==(const Outcome&) const = default;
};

Outcome AssembleOnce(const std::string& path, bool listing) {
  Outcome o;
  SourceState source;
  if (!OpenSource(source, path)) return o;
  NameTable names;
  FixupList fixups;
  CodeBuffer code;
  ResetCodeBuffer(code);
  bool ended = false;
  AssembleSource(AsmModeFile, ended, listing, source, names, fixups, code, o.locationCounter,
                 o.variableCounter);
  CloseSource(source);
  o.noError = source.NoError;
  o.errorLine = source.ErrorLine;
  for (const std::string& line : source.Messages.line) o.messages += line + '|';
  if (!o.noError) return o;
  o.resolved = true;
  ResolveFixups(names, fixups, code, o.fixupMessage, o.resolved);
  o.load = code.LoadAddress;
  for (uint32_t i = 0; i < HeldBytes(code); ++i) o.image += char(ImageByte(code, i));
  return o;
}

// An INCL name may only reach the include file beside the source: a line that holds
// INCL (in any case) and a path separator, a drive's colon or ".." is not taken. Other
// lines keep their "/" and ":", so division and the rest are fuzzed too.
bool LeavesTheWorkDir(const uint8_t* data, size_t size) {
  size_t start = 0;
  for (size_t i = 0; i <= size; ++i) {
    if (i < size && data[i] != '\r' && data[i] != '\n') continue;
    std::string line;
    for (size_t k = start; k < i; ++k) line += char(std::toupper(data[k]));
    start = i + 1;
    if (line.find("INCL") == std::string::npos) continue;
    if (line.find_first_of("/\\:") != std::string::npos || line.find("..") != std::string::npos)
      return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Work = std::make_unique<tuko::test::TempDir>();
  WorkDir = Work->Dir();
  ThePrinter().SetTarget("/dev/null");
  FILE* include = std::fopen((WorkDir + "INC.KTF").c_str(), "wb");
  std::fputs("INCLAB   NOP\r\n         LDAA #INCLAB\r\n", include);
  std::fclose(include);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (LeavesTheWorkDir(data, size)) return 0;
  const std::string path = WorkDir + "T.KTF";
  FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  const Outcome plain = AssembleOnce(path, false);
  const Outcome listed = AssembleOnce(path, true);
  if (plain != listed) {
    std::fprintf(stderr, "plain and listed runs differ:\n  %d line %d %s\n  %d line %d %s\n",
                 plain.noError, plain.errorLine, plain.messages.c_str(), listed.noError,
                 listed.errorLine, listed.messages.c_str());
    std::abort();
  }
  return 0;
}
