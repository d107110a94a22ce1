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

// The end of a translation: on an error the line editors jump to, then the messages.
int Finish(bool ok, bool fileError, const std::string& errorPath, int32_t errorLine,
           const std::string& errorMessage, const MessageLines& lines) {
  if (!ok && errorLine > 0) {
    std::printf("%s:%d: %s\n", Cp437ToUtf8(errorPath).c_str(), errorLine,
                Cp437ToUtf8(errorMessage).c_str());
  } else if (!ok) {
    std::printf("%s: %s\n", Cp437ToUtf8(errorPath).c_str(), Cp437ToUtf8(errorMessage).c_str());
  }
  PrintMessages(lines);
  if (ok) return ExitOk;
  return fileError ? ExitUsage : ExitTranslation;
}

int Assemble(const char* name) {
  BoardConfig config;
  Configure(config);
  FileSelection files;
  if (!ChooseSource(name, files)) return ExitUsage;
  MemoryBackend memory;
  Screen screen(memory);
  MessageLines lines;
  AsmFileReport report;
  report.WarningsToMessages = true;
  bool ok = AssembleFile(screen, files, lines, &report);
  return Finish(ok, report.FileError, report.ErrorPath, report.ErrorFileLine,
                report.ErrorMessage, lines);
}

int Basic(const char* name) {
  BoardConfig config;
  Configure(config);
  RuntimeEntries entries;
  ComputeRuntimeEntries(config, entries);
  FileSelection files;
  if (!ChooseSource(name, files)) return ExitUsage;
  MemoryBackend memory;
  Screen screen(memory);
  MessageLines lines;
  BasicFileReport report;
  report.WarningsToMessages = true;
  bool ok = CompileBasic(screen, files, lines, config, entries, &report);
  return Finish(ok, report.FileError, report.ErrorPath, report.ErrorFileLine,
                report.ErrorMessage, lines);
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
    return Assemble(argv[2]);
  }
  if (command == "basic") {
    if (argc != 3) {
      Usage();
      return ExitUsage;
    }
    return Basic(argv[2]);
  }
  if (command == "pascal" || command == "dis") return NotBuilt(command);
  Usage();
  return ExitUsage;
}
