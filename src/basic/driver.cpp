// One Basic translation: the compiler's record, the error report, the statement loop,
// the DATA area placed behind the code and the resolution of the references.
#include "basic/basic.h"

#include <memory>

#include "basic/compiler.h"
#include "core/frame.h"
#include "platform/files.h"
#include "platform/printer.h"

namespace tuko {

BasicCompiler::BasicCompiler(SourceState& s, CodeBuffer& c, const RuntimeEntries& e)
    : source(s), code(c), entries(e) {
  ResetCodeBuffer(data);
  data.WarningPending = false;  // the DATA counter is an offset, not an address
}

BasicCompiler::~BasicCompiler() {
  FreeNameTable(names);
  FreeNameTable(arrayIndex);
  FreeNameTable(capacities);
  FreeFixups(fixups);
  FreeCodeBuffer(data);
}

void Error(BasicCompiler& c, std::string_view message) { ReportError(c.source, message); }

bool Expect(BasicCompiler& c, uint8_t token, std::string_view message) {
  if (Token(c) == token) {
    Next(c);
    return true;
  }
  Error(c, message);
  return false;
}

Nesting::Nesting(BasicCompiler& compiler) : c(compiler) { ++c.depth; }

bool Nesting::Deep() const {
  if (c.depth <= NestingMax) return false;
  Error(c, "zu tief geschachtelt");
  return true;
}

void PlaceDataArea(BasicCompiler& c, const CodeMark* dataAddress) {
  uint32_t blocks = 0;
  for (const CodeBlock* b = c.data.first.get(); b; b = b->next.get()) ++blocks;
  // Whole blocks are counted: an area that might reach into the EEPROM goes behind it.
  const uint32_t lc = c.LocationCounter;
  if (lc < 0xB600 && lc + 512 * blocks > 0xB5FF) {
    while (c.LocationCounter != 0xB800) Byte(c, 0xFF);
  }
  const uint16_t at = c.LocationCounter;
  if (dataAddress) PatchWord(c.code, *dataAddress, at);
  for (NameEntry& e : c.names.slots)
    if (e.used && e.kind == KindDataLabel) e.value = uint16_t(e.value + at);
  for (const CodeBlock* b = c.data.first.get(); b; b = b->next.get()) {
    const int n = b == c.data.last ? c.data.FillIndex : CodeBlockSize;
    for (int i = 0; i < n; ++i) Byte(c, b->data[i]);
  }
  CheckCodeFits(c);
}

namespace {

// The statements up to the end of the text or the first error.
void BasicBody(BasicCompiler& c) {
  NextChar(c.source);
  Next(c);
  while (Token(c) != BasTextEnd && NoError(c)) BasicStatement(c);
  CheckCodeFits(c);
}

// The program between its frame: the caller's stack pointer kept, every variable
// cleared, the DATA pointer at the DATA area; at the end the return to the caller.
void BasicProgram(BasicCompiler& c) {
  Code(c, {0xBF, 0x14, 0x00});  // STS $1400
  // LDX #end CLRA loop: STAA 0,X DEX CPX #$1402 BNE loop
  Room(c, 12);
  Byte(c, 0xCE);
  const CodeMark variableEnd = MarkPosition(c.code);
  Word(c, 0);
  Bytes(c, {0x4F, 0xA7, 0x00, 0x09, 0x8C, 0x14, 0x02, 0x26, 0xF8});
  Room(c, 6);
  Byte(c, 0xCC);  // LDD #data  STD $1402
  const CodeMark dataAddress = MarkPosition(c.code);
  Word(c, 0);
  Bytes(c, {0xFD, 0x14, 0x02});
  BasicBody(c);
  Code(c, {0xBE, 0x14, 0x00, 0xC7, 0x39});  // LDS $1400, the TROFF marker, RTS
  PatchWord(c.code, variableEnd, c.VariableCounter);
  if (NoError(c)) PlaceDataArea(c, &dataAddress);
}

}  // namespace

bool CompileBasic(Screen& screen, FileSelection& files, MessageLines& lines,
                  const BoardConfig& config, const RuntimeEntries& entries,
                  BasicFileReport* report) {
  BasicFileReport local;
  BasicFileReport& rep = report ? *report : local;
  lines.Set(3, NamedLine("          Basic-Compiler: ", files.TextName));
  ShowMessages(screen, lines);

  CodeBuffer code;
  ResetCodeBuffer(code);
  code.LoadAddress = config.CodeStart;
  code.OnEepromWarning =
      rep.WarningsToMessages ? EepromWarningToMessages(lines) : EepromWarningAtScreen(screen);
  auto source = std::make_unique<SourceState>();
  source->ProgressScreen = rep.WarningsToMessages ? nullptr : &screen;
  const std::string path = files.TextPath.empty() ? ResolvePath(files.TextName) : files.TextPath;
  rep.ErrorPath = path;
  if (!OpenSource(*source, path)) {
    lines.Set(5, "Das File " + files.TextName + " existiert nicht");
    files.CodeChosen = false;
    rep.Failed = rep.FileError = true;
    rep.ErrorMessage = lines.Get(5);
    return false;
  }
  BasicCompiler c(*source, code, entries);
  c.LocationCounter = config.CodeStart;
  BasicProgram(c);
  CloseSource(*source);
  if (c.listed && !ThePrinter().Flush() && c.printerError.empty())
    c.printerError = ThePrinter().Error();
  screen.GotoXY(1, 20);

  if (!source->NoError) {
    HandOverTranslationError(*source, lines, files, rep);
    return false;
  }
  bool ok = true;
  ResolveFixups(c.names, c.fixups, code, lines.line[4], ok);
  if (!ok) {
    files.CodeChosen = false;
    rep.Failed = true;
    rep.ErrorMessage = lines.Get(5);
    return false;
  }
  if (c.Listing && !ListSymbols(c.names) && c.printerError.empty())
    c.printerError = ThePrinter().Error();
  // The size covers the code and the DATA area.
  rep.ByteCount = uint16_t(c.LocationCounter - config.CodeStart);
  if (!c.printerError.empty()) lines.Set(4, c.printerError);
  if (!SaveCodeFile(&screen, files, lines, code)) {
    rep.Failed = rep.FileError = true;
    rep.ErrorPath = CodePathFor(files);
    rep.ErrorMessage = lines.Get(6);
    return false;
  }
  lines.Set(2, std::to_string(rep.ByteCount) + " Bytes Code erzeugt");
  lines.Set(5, "0 Fehler   Codedatei erzeugt");
  return true;
}

bool CompileBasicBody(const std::string& path, const RuntimeEntries& entries, uint16_t start,
                      CodeBuffer& code, BasicReport& report) {
  report = BasicReport{};
  ResetCodeBuffer(code);
  code.LoadAddress = start;
  SourceState source;
  if (!OpenSource(source, path)) {
    report.messages.Set(5, "Das File " + path + " existiert nicht");
    return false;
  }
  BasicCompiler c(source, code, entries);
  c.LocationCounter = start;
  BasicBody(c);
  if (source.NoError) PlaceDataArea(c, nullptr);
  CloseSource(source);
  report.VariableCounter = c.VariableCounter;
  if (!source.NoError) {
    report.messages = source.Messages;
    report.errorLine = source.ErrorLine;
    return false;
  }
  bool ok = true;
  ResolveFixups(c.names, c.fixups, code, report.messages.line[4], ok);
  report.ok = ok;
  return ok;
}

}  // namespace tuko
