// target-check: run by the build after the board's own programs are assembled. It
// fails the build when SYS6811's entry table does not lie where RuntimeEntries says
// (entry n at RuntimeBase + 3n, each a JMP or JSR extended), when SYS6811 runs into
// CodeStart, where the default configuration loads the user's programs, or when a
// bootstrap block is not exactly the 256 bytes the 68HC11's bootstrap ROM takes in at
// $0000.
//
//   target-check --system SYS6811.KBF --bootstrap Boot6811.KBF [--bootstrap ...]
#include <cstdio>
#include <string>
#include <vector>

#include "codefile/code_buffer.h"
#include "codefile/runtime_entries.h"

using namespace tuko;

namespace {

constexpr uint8_t OpJmpExtended = 0x7E, OpJsrExtended = 0xBD;
constexpr uint32_t BootstrapBytes = 256;

bool Read(CodeBuffer& code, const std::string& path) {
  std::string error;
  if (ReadCodeFile(code, path, path, error)) return true;
  std::fprintf(stderr, "target-check: %s\n", error.c_str());
  return false;
}

bool CheckSystem(const std::string& path) {
  CodeBuffer code;
  if (!Read(code, path)) return false;
  BoardConfig defaults;
  RuntimeEntries entries;
  ComputeRuntimeEntries(defaults, entries);
  if (code.LoadAddress != entries[0]) {
    std::fprintf(stderr, "target-check: %s is loaded at $%04X, RuntimeBase is $%04X\n",
                 path.c_str(), code.LoadAddress, entries[0]);
    return false;
  }
  uint32_t end = code.LoadAddress + code.ByteCount;
  if (end > defaults.CodeStart) {
    std::fprintf(stderr,
                 "target-check: %s takes %u bytes from $%04X, %u more than fit below "
                 "CodeStart $%04X\n",
                 path.c_str(), unsigned(code.ByteCount), code.LoadAddress,
                 unsigned(end - defaults.CodeStart), defaults.CodeStart);
    std::fprintf(stderr, "target-check: what each part of it takes: target/RUNTIME.md, "
                         "\"Size\"\n");
    return false;
  }
  uint32_t held = HeldBytes(code);
  for (int n = 0; n < RuntimeEntryCount; ++n) {
    uint32_t at = uint16_t(entries[n] - code.LoadAddress);
    uint8_t op = at < held ? ImageByte(code, at) : 0;
    if (at + 3 > held || (op != OpJmpExtended && op != OpJsrExtended)) {
      std::fprintf(stderr, "target-check: %s: entry %d at $%04X is no JMP or JSR\n",
                   path.c_str(), n, entries[n]);
      return false;
    }
  }
  return true;
}

bool CheckBootstrap(const std::string& path) {
  CodeBuffer code;
  if (!Read(code, path)) return false;
  if (code.LoadAddress != 0 || (code.ByteCount & 0xFFFF) != BootstrapBytes) {
    std::fprintf(stderr, "target-check: %s must be 256 bytes from $0000 (is %u from $%04X)\n",
                 path.c_str(), unsigned(code.ByteCount & 0xFFFF), code.LoadAddress);
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  bool ok = argc > 1;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string option = argv[i];
    if (option == "--system") ok = CheckSystem(argv[i + 1]) && ok;
    else if (option == "--bootstrap") ok = CheckBootstrap(argv[i + 1]) && ok;
    else ok = false;
  }
  if (argc % 2 == 0) ok = false;
  return ok ? 0 : 1;
}
