// The compile driver: one translation from the source text to the KBF code file.
#include <memory>
#include <string>

#include "pascal/compiler.h"
#include "pascal/pascal.h"
#include "core/frame.h"
#include "platform/files.h"

namespace tuko {

// Runs a compilation from source text to saved code file. CompilePascal opens the source, lets
// TranslatePascal fill the code buffer, closes the source and then either hands over the error or
// saves the code. The outcome goes both to the message lines and to the report.
bool TranslatePascal(SourceState& source, CodeBuffer& code, const RuntimeEntries& entries,
                     uint16_t codeStart) {
  PascalCompiler c(source);
  StartTranslation(c, code, entries, codeStart);
  // A blank as the current character gives the first Next something defined to start from.
  source.CurChar = ' ';
  Next(c);
  ExpectToken(c, PasProgram, "PROGRAM");
  if (Ok(c)) MainProgram(c);
  // Asked only at the end, since a forward routine may be completed anywhere before it.
  if (Ok(c) && !c.Forwards.empty()) Error(c, "Forward-Prozedur fehlt");
  return Ok(c);
}

bool CompilePascal(Screen& screen, FileSelection& files, MessageLines& lines,
                   const BoardConfig& config, const RuntimeEntries& entries,
                   AsmFileReport* report) {
  AsmFileReport local;
  // Without a report from the caller a local one is filled, so no later line needs a null test.
  // WarningsToMessages is an input and must be set beforehand.
  AsmFileReport& rep = report ? *report : local;
  lines.Set(3, NamedLine("          Pascal-Compiler: ", files.TextName, " "));
  ShowMessages(screen, lines);

  CodeBuffer code;
  code.OnEepromWarning =
      rep.WarningsToMessages ? EepromWarningToMessages(lines) : EepromWarningAtScreen(screen);
  auto source = std::make_unique<SourceState>();
  source->ProgressScreen = rep.WarningsToMessages ? nullptr : &screen;
  const std::string path = files.TextPath.empty() ? ResolvePath(files.TextName) : files.TextPath;
  if (!OpenSource(*source, path)) {
    lines.Set(3, " Textdatei nicht gefunden");
    files.CodeChosen = false;
    rep.Failed = rep.FileError = true;
    rep.ErrorPath = path;
    rep.ErrorMessage = lines.Get(3);
    return false;
  }
  const bool ok = TranslatePascal(*source, code, entries, config.CodeStart);
  CloseSource(*source);

  if (!ok) {
    // FileError is not set here, which lets the caller tell a faulty program from a file problem.
    // The row is read back only after HandOverError has run.
    HandOverError(*source, lines, files);
    rep.Failed = true;
    rep.ErrorPath = source->ErrorPath;
    rep.ErrorFileLine = source->ErrorFileLine;
    rep.ErrorMessage = lines.Get(6);
    return false;
  }
  // LocationCounter - CodeStart: the code is one piece from CodeStart.
  const uint16_t size = uint16_t(code.ByteCount);
  rep.ByteCount = code.ByteCount;
  if (!SaveCodeFile(&screen, files, lines, code)) {
    rep.Failed = rep.FileError = true;
    rep.ErrorPath = CodePathFor(files);
    rep.ErrorMessage = lines.Get(6);
    return false;
  }
  lines.Set(2, std::to_string(size) + " Bytes Code erzeugt");
  lines.Set(4, "0 Fehler, Codedatei gespeichert");
  return true;
}

}  // namespace tuko
