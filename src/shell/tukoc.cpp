// tukoc: the translators without the screen, for scripts, make files and tests.
//
//   tukoc asm    FILE.KTF      assemble
//   tukoc pascal FILE.KTF      compile Pascal
//   tukoc basic  FILE.KTF      compile Basic
//   tukoc dis    FILE.KBF [ADDR [COUNT]]
//
// Exit code 0 on success, 1 on a translation error, 2 on a usage or file error.
#include <cstdio>
#include <string>
#include <string_view>

#include "assembler/assembler.h"
#include "basic/basic.h"
#include "codefile/runtime_entries.h"
#include "pascal/pascal.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/printer.h"
#include "platform/screen.h"
#include "shell/config.h"

namespace tuko {
namespace {

constexpr int ExitOk = 0, ExitTranslation = 1, ExitUsage = 2;

void Usage() {
  std::fputs(
      "usage: tukoc asm FILE.KTF\n"
      "       tukoc pascal FILE.KTF\n"
      "       tukoc basic FILE.KTF\n"
      "       tukoc dis FILE.KBF [ADDR [COUNT]]\n",
      stderr);
}

void PrintMessages(const MessageLines& lines) {
  for (const std::string& line : lines.line)
    if (!line.empty()) std::printf("%s\n", Cp437ToUtf8(line).c_str());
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

// The chosen source text: the name as TUKO shows it (upper case) and the real path.
bool ChooseSource(const char* name, FileSelection& files) {
  std::string path = ResolvePath(name);
  if (!IsRegularFile(path)) {
    std::fprintf(stderr, "tukoc: Datei %s existiert nicht\n", name);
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
int Translate(const char* name, Translator translate) {
  BoardConfig config;
  Configure(config);
  FileSelection files;
  if (!ChooseSource(name, files)) return ExitUsage;
  MemoryBackend memory;
  Screen screen(memory);
  MessageLines lines;
  AsmFileReport report;
  report.WarningsToMessages = true;
  bool ok = translate(screen, files, lines, config, report);
  if (!ok && report.ErrorFileLine > 0) {
    std::printf("%s:%d: %s\n", Cp437ToUtf8(report.ErrorPath).c_str(), report.ErrorFileLine,
                Cp437ToUtf8(report.ErrorMessage).c_str());
  } else if (!ok) {
    std::printf("%s: %s\n", Cp437ToUtf8(report.ErrorPath).c_str(),
                Cp437ToUtf8(report.ErrorMessage).c_str());
  }
  PrintMessages(lines);
  if (ok) return ExitOk;
  return report.FileError ? ExitUsage : ExitTranslation;
}

int NotBuilt(std::string_view what) {
  std::fprintf(stderr, "tukoc: %.*s ist noch nicht eingebaut\n", int(what.size()), what.data());
  return ExitUsage;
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
    return Translate(argv[2], PascalTranslator);
  }
  if (command == "dis") return NotBuilt(command);
  Usage();
  return ExitUsage;
}
