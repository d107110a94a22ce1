// One Basic translation: the compiler's record, the error report, the statement loop,
// the DATA area placed behind the code and the resolution of the references.
#include "basic/basic.h"

#include "basic/compiler.h"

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
}

namespace {

// The statements up to the end of the text or the first error.
void BasicBody(BasicCompiler& c) {
  NextChar(c.source);
  Next(c);
  while (Token(c) != BasTextEnd && NoError(c)) BasicStatement(c);
}

}  // namespace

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
  CloseSource(source);
  report.VariableCounter = c.VariableCounter;
  if (!source.NoError) {
    report.messages = source.Messages;
    report.errorLine = source.ErrorLine;
    return false;
  }
  PlaceDataArea(c, nullptr);
  bool ok = true;
  ResolveFixups(c.names, c.fixups, code, report.messages.line[4], ok);
  report.ok = ok;
  return ok;
}

}  // namespace tuko
