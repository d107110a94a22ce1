// tukoc: the translators without the screen, for scripts, make files and tests.
//
//   tukoc asm    FILE.KTF      assemble
//   tukoc pascal FILE.KTF      compile Pascal
//   tukoc basic  FILE.KTF      compile Basic
//   tukoc dis    FILE.KBF [ADDR [COUNT]]
//   tukoc srec   FILE.KBF [OUT]        the code as S-records (default FILE.S19)
//   tukoc ihex   FILE.KBF [OUT]        the code as Intel HEX (default FILE.HEX)
//   tukoc kbf    FILE.S19|FILE.HEX [OUT.KBF]   S-records or Intel HEX as a code file
//   tukoc --help
//
// A source named without an extension is looked for with .KTF (pascal also .PAS).
// Diagnostics go to standard error, the success line to standard output. Exit code 0 on
// success, 1 on a translation error, 2 on a usage or file error.
#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "assembler/assembler.h"
#include "basic/basic.h"
#include "codefile/code_buffer.h"
#include "codefile/interchange.h"
#include "codefile/runtime_entries.h"
#include "monitor/disassembler.h"
#include "pascal/pascal.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/printer.h"
#include "platform/screen.h"
#include "shell/config.h"

namespace tuko {
namespace {

constexpr int ExitOk = 0, ExitTranslation = 1, ExitUsage = 2;

void Usage(FILE* out = stderr) {
  std::fputs(
      "usage: tukoc asm FILE.KTF\n"
      "       tukoc pascal FILE.KTF\n"
      "       tukoc basic FILE.KTF\n"
      "       tukoc dis FILE.KBF [ADDR [COUNT]]\n"
      "       tukoc srec FILE.KBF [OUT]\n"
      "       tukoc ihex FILE.KBF [OUT]\n"
      "       tukoc kbf FILE.S19|FILE.HEX [OUT.KBF]\n"
      "exit code: 0 done, 1 translation error, 2 usage or file error\n",
      out);
}

void PrintMessages(const MessageLines& lines, FILE* out) {
  for (const std::string& line : lines.line)
    if (!line.empty()) std::fprintf(out, "%s\n", Cp437ToUtf8(line).c_str());
}

// The delay count is only used on the serial line; tukoc does not measure it.
uint16_t NoCalibration() { return 18; }

// The configuration as TUKO reads it, from the program's own directory; its messages
// go to the error stream, ahead of the translation's own.
void Configure(BoardConfig& config) {
  MessageLines lines;
  LoadConfiguration(config, lines, ProgramDirectory(), NoCalibration);
  for (const std::string& line : lines.line)
    if (!line.empty()) std::fprintf(stderr, "%s\n", Cp437ToUtf8(line).c_str());
  ThePrinter().SetTarget(config.PrinterPath);
}

// The chosen source text: the name as TUKO shows it (upper case) and the real path. A
// name without an extension is tried as written, then with each of `extensions`.
bool ChooseSource(const char* given, FileSelection& files,
                  std::initializer_list<const char*> extensions = {".KTF"}) {
  std::string name = given;
  std::string path = ResolvePath(name);
  size_t slash = name.find_last_of("/\\");
  bool bare = name.find('.', slash == std::string::npos ? 0 : slash + 1) == std::string::npos;
  for (const char* extension : extensions) {
    if (IsRegularFile(path) || !bare) break;
    if (IsRegularFile(ResolvePath(name + extension))) {
      name += extension;
      path = ResolvePath(name);
    }
  }
  if (!IsRegularFile(path)) {
    std::fprintf(stderr, "tukoc: Datei %s existiert nicht\n", given);
    return false;
  }
  files.TextName = Cut(UpperCase(name), FileNameMax);
  files.TextPath = path;
  files.TextChosen = true;
  return true;
}

// A translator as tukoc runs it: the chosen source, the configuration, the report.
using Translator = bool (*)(Screen&, FileSelection&, MessageLines&, const BoardConfig&,
                            AsmFileReport&);

bool Assembler(Screen& screen, FileSelection& files, MessageLines& lines, const BoardConfig&,
               AsmFileReport& report) {
  return AssembleFile(screen, files, lines, &report);
}

bool BasicTranslator(Screen& screen, FileSelection& files, MessageLines& lines,
                     const BoardConfig& config, AsmFileReport& report) {
  RuntimeEntries entries;
  ComputeRuntimeEntries(config, entries);
  return CompileBasic(screen, files, lines, config, entries, &report);
}

bool PascalTranslator(Screen& screen, FileSelection& files, MessageLines& lines,
                      const BoardConfig& config, AsmFileReport& report) {
  RuntimeEntries entries;
  ComputeRuntimeEntries(config, entries);
  return CompilePascal(screen, files, lines, config, entries, &report);
}

// Translates a source: on an error first the line editors jump to, then the messages.
int Translate(const char* name, Translator translate,
              std::initializer_list<const char*> extensions = {".KTF"}) {
  BoardConfig config;
  Configure(config);
  FileSelection files;
  if (!ChooseSource(name, files, extensions)) return ExitUsage;
  MemoryBackend memory;
  Screen screen(memory);
  MessageLines lines;
  AsmFileReport report;
  report.WarningsToMessages = true;
  bool ok = translate(screen, files, lines, config, report);
  if (!ok && report.ErrorFileLine > 0) {
    std::fprintf(stderr, "%s:%d: %s\n", Cp437ToUtf8(report.ErrorPath).c_str(),
                 report.ErrorFileLine, Cp437ToUtf8(report.ErrorMessage).c_str());
  } else if (!ok) {
    std::fprintf(stderr, "%s: %s\n", Cp437ToUtf8(report.ErrorPath).c_str(),
                 Cp437ToUtf8(report.ErrorMessage).c_str());
  }
  PrintMessages(lines, ok ? stdout : stderr);
  if (ok) return ExitOk;
  return report.FileError ? ExitUsage : ExitTranslation;
}

// A hexadecimal address, with or without "$"; false when it is not one.
bool ParseAddress(std::string_view text, uint32_t& value) {
  if (!text.empty() && text[0] == '$') text.remove_prefix(1);
  if (text.empty() || text.size() > 4) return false;
  value = 0;
  for (char c : text) {
    int digit = c >= '0' && c <= '9' ? c - '0'
                : c >= 'A' && c <= 'F' ? c - 'A' + 10
                : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    if (digit < 0) return false;
    value = value * 16 + uint32_t(digit);
  }
  return true;
}

bool ParseCount(std::string_view text, long& value) {
  if (text.empty() || text.size() > 9) return false;
  value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return true;
}

// tukoc dis: the monitor's disassembler over the image of a code file, from ADDR (the
// load address by default) for COUNT instructions (up to the image's end by default).
int Disassemble(const char* name, const char* addressArg, const char* countArg) {
  uint32_t address = 0;
  long count = -1;
  if ((addressArg && !ParseAddress(addressArg, address)) || (countArg && !ParseCount(countArg, count))) {
    Usage();
    return ExitUsage;
  }
  std::string path = ResolvePath(name);
  if (!IsRegularFile(path)) {
    std::fprintf(stderr, "tukoc: Datei %s existiert nicht\n", name);
    return ExitUsage;
  }
  CodeBuffer code;
  std::string error;
  bool read = ReadCodeFile(code, path, name, error);
  uint32_t held = read ? HeldBytes(code) : 0;
  // The image ends at the header's byte count; a count of 0 means whole records. A count
  // beyond the records, or more than 64 KiB, is a damaged file.
  uint32_t size = read && code.ByteCount != 0 ? code.ByteCount : held;
  if (!read || size > held || size > 0x10000) {
    std::fprintf(stderr, "tukoc: %s ist keine g\xC3\xBCltige Codedatei%s%s\n", name,
                 read ? "" : ": ", read ? "" : Cp437ToUtf8(error).c_str());
    return ExitUsage;
  }
  std::vector<uint8_t> image(size);
  for (uint32_t i = 0; i < size; ++i) image[i] = ImageByte(code, i);
  uint32_t start = addressArg ? (address - code.LoadAddress) & 0xFFFF : 0;
  if (start >= size) {
    std::fprintf(stderr, "tukoc: Adresse $%04X liegt nicht im Code von %s ($%04X bis $%04X)\n",
                 unsigned(address), name, unsigned(code.LoadAddress),
                 unsigned((code.LoadAddress + size - 1) & 0xFFFF));
    return ExitUsage;
  }
  uint32_t position = start;
  uint16_t at = uint16_t(code.LoadAddress + start);
  ByteSource source = MemoryByteSource(image.data(), size, position);
  for (long n = 0; position < size && (count < 0 || n < count); ++n) {
    DisassemblyLine line;
    DisassembleLine(line, at, source);
    std::string text = FormatDisassemblyLine(line);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    std::printf("%s\n", Cp437ToUtf8(text).c_str());
  }
  return ExitOk;
}

// The name with its extension replaced, or given one when it has none.
std::string WithExtension(const std::string& name, const char* extension) {
  size_t slash = name.find_last_of("/\\"), dot = name.rfind('.');
  bool hasDot = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  return (hasDot ? name.substr(0, dot) : name) + extension;
}

void Report(const std::string& out, const CodeImage& image) {
  std::printf("%s: %zu Bytes ab $%04X\n", out.c_str(), image.bytes.size(),
              unsigned(image.LoadAddress));
}

// tukoc srec / ihex: the header's count of a code file's bytes at its load address.
int ExportCode(const char* name, const char* outName, bool srec) {
  CodeBuffer buffer;
  CodeImage image;
  std::string error;
  if (!ReadCodeFile(buffer, ResolvePath(name), name, error) ||
      !ImageOfCodeFile(buffer, image, error)) {
    std::fprintf(stderr, "tukoc: %s: %s\n", name, Cp437ToUtf8(error).c_str());
    return ExitUsage;
  }
  std::string text = srec ? SRecordText(image) : IntelHexText(image);
  std::string out = outName ? outName : WithExtension(name, srec ? ".S19" : ".HEX");
  if (!WriteFileAtomic(ResolvePath(out), std::vector<uint8_t>(text.begin(), text.end()))) {
    std::fprintf(stderr, "tukoc: %s kann nicht geschrieben werden\n", out.c_str());
    return ExitUsage;
  }
  Report(out, image);
  return ExitOk;
}

// tukoc kbf: S-records or Intel HEX as a code file; an error names the line as a
// compiler's does, and no file is written.
int ImportCode(const char* name, const char* outName) {
  CodeImage image;
  std::vector<std::string> notes;
  std::string error;
  if (!ReadInterchangeFile(ResolvePath(name), name, "tukoc", image, notes, error)) {
    std::fprintf(stderr, "%s\n", Cp437ToUtf8(error).c_str());
    return ExitUsage;
  }
  CodeBuffer buffer;
  CodeBufferOfImage(image, buffer);
  std::string out = outName ? outName : WithExtension(name, ".KBF");
  std::string writeError;
  if (!WriteCodeFile(buffer, ResolvePath(out), writeError)) {
    std::fprintf(stderr, "tukoc: %s: %s\n", out.c_str(), Cp437ToUtf8(writeError).c_str());
    return ExitUsage;
  }
  for (const std::string& note : notes) std::printf("%s\n", Cp437ToUtf8(note).c_str());
  Report(out, image);
  return ExitOk;
}

}  // namespace
}  // namespace tuko

int main(int argc, char** argv) {
  using namespace tuko;
  KeepHeapMemory();
  IgnoreFileSizeLimitSignal();
  if (argc < 2) {
    Usage();
    return ExitUsage;
  }
  std::string_view command = argv[1];
  if (command == "--help" || command == "-h") {
    Usage(stdout);
    return ExitOk;
  }
  if (command == "asm") {
    if (argc != 3) {
      Usage();
      return ExitUsage;
    }
    return Translate(argv[2], Assembler);
  }
  if (command == "basic") {
    if (argc != 3) {
      Usage();
      return ExitUsage;
    }
    return Translate(argv[2], BasicTranslator);
  }
  if (command == "pascal") {
    if (argc != 3) {
      Usage();
      return ExitUsage;
    }
    return Translate(argv[2], PascalTranslator, {".KTF", ".PAS"});
  }
  if (command == "dis") {
    if (argc < 3 || argc > 5) {
      Usage();
      return ExitUsage;
    }
    return Disassemble(argv[2], argc > 3 ? argv[3] : nullptr, argc > 4 ? argv[4] : nullptr);
  }
  if (command == "srec" || command == "ihex" || command == "kbf") {
    if (argc < 3 || argc > 4) {
      Usage();
      return ExitUsage;
    }
    const char* out = argc > 3 ? argv[3] : nullptr;
    if (command == "kbf") return ImportCode(argv[2], out);
    return ExportCode(argv[2], out, command == "srec");
  }
  Usage();
  return ExitUsage;
}
