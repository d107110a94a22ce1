// The statements that reach the board: its services through the run-time slots, tasks,
// interrupt routines and trace markers; ASSEMBLER blocks; the listing switches; INCLUDE.
#include <string>

#include "assembler/assembler.h"
#include "basic/compiler.h"
#include "platform/printer.h"

namespace tuko {
namespace {

// A statement that is its arguments and one call: "i" an integer simple expression,
// "r" a real simple expression, "s" a string expression, separated by ",".
struct ServiceRow {
  uint8_t token;
  const char* arguments;
  uint8_t slot;
};

const ServiceRow ServiceStatements[] = {
    {BasGotoxy, "ii", 15},     {BasEepromProg, "ii", 75}, {BasEepromWProg, "ii", 92},
    {BasEepromRProg, "ir", 93}, {BasEepromSProg, "is", 94}, {BasDelay, "i", 71},
    {BasSleep, "i", 91},       {BasWait, "i", 89},        {BasSend, "i", 88},
    {BasInitint, "i", 84},     {BasLcdinit, "", 74},      {BasCopreset, "", 76},
    {BasExitint, "", 85},      {BasEndtask, "", 87},
};

// The statements of one byte: RTI and the two trace markers.
struct MarkerRow {
  uint8_t token;
  uint8_t byte;
};
const MarkerRow MarkerStatements[] = {{BasReturni, 0x3B}, {BasTron, 0x87}, {BasTroff, 0xC7}};

void Service(BasicCompiler& c, const ServiceRow& row) {
  Next(c);
  for (const char* a = row.arguments; *a; ++a) {
    if (a != row.arguments) Expect(c, BasComma, "Komma erwartet");
    if (*a == 'i') IntegerSimpleExpression(c);
    else if (*a == 'r') RealSimpleExpression(c);
    else StringExpression(c);
  }
  CallSlot(c, row.slot);
}

// SETCLOCK v and READCLOCK v: the address of an integer field for the clock.
void Clock(BasicCompiler& c) {
  const int slot = Token(c) == BasSetclock ? 72 : 73;
  Next(c);
  if (Token(c) != BasIntegerName) {
    Error(c, "Integer-Feld erwartet");
    return;
  }
  const std::string name(c.source.BasicName());
  uint8_t kind;
  uint16_t address;
  if (!LookupName(c.names, name, kind, address)) {
    Error(c, "ARRAY " + name + " unbekannt");
    return;
  }
  EmitPushAddress(c, address);
  CallSlot(c, slot);
  Next(c);
}

// INITTASK name, a, b, c: the task's label must stand before it in the text.
void InitTask(BasicCompiler& c) {
  Next(c);
  const uint8_t t = Token(c);
  uint8_t kind;
  uint16_t address;
  const ShortName name(c.source.BasicName());
  if ((t != BasRealName && t != BasIntegerName && t != BasStringName) ||
      !LookupName(c.names, name.View(), kind, address)) {
    Error(c, "unbekannter Task-Bezeichner");
    return;
  }
  Next(c);
  Expect(c, BasComma, "Komma erwartet");
  IntegerSimpleExpression(c);
  // No frame size and no frame cell: a Basic task has neither.
  EmitPushInteger(c, 0);
  EmitPushInteger(c, 0);
  Expect(c, BasComma, "Komma erwartet");
  IntegerSimpleExpression(c);
  Expect(c, BasComma, "Komma erwartet");
  IntegerSimpleExpression(c);
  Room(c, 4);
  Byte(c, 0xCE);
  EmitLabelAddress(c, name);
  BasicPushX(c);
  CallSlot(c, 86);
}

// ASSEMBLER: the following lines up to ENDASS go to the assembler, with the program's
// names, references, code and variables.
void Assembler(BasicCompiler& c) {
  SourceState& s = c.source;
  while (s.CurChar == ' ') NextChar(s);
  if (s.CurChar != '\r' && s.CurChar != 0) {
    Error(c, "neue Zeile erwartet");
    return;
  }
  std::string printerError;
  AssembleSource(AsmModeBasic, c.SourceEnded, c.Listing, s, c.names, c.fixups, c.code,
                 c.LocationCounter, c.VariableCounter, &printerError);
  if (c.printerError.empty()) c.printerError = printerError;
  Target(c);
  Next(c);
}

// INCLUDE "name": the named file's lines follow, from a line end on.
void Include(BasicCompiler& c) {
  SourceState& s = c.source;
  if (s.InInclude) {
    Error(c, "Keine geschachtelten Includes erlaubt");
    return;
  }
  while (s.CurChar == ' ') NextChar(s);
  const char* quoteMissing = " \" erwartet";
  if (s.CurChar != '"') {
    Error(c, quoteMissing);
    return;
  }
  NextChar(s);
  std::string name;
  while (s.CurChar != '"') {
    if (s.CurChar == '\r' || s.CurChar == 0) {
      Error(c, quoteMissing);
      return;
    }
    if (name.size() < 80) name += char(s.CurChar);
    NextChar(s);
  }
  if (!OpenIncludeFile(s, name)) {
    Error(c, "Includefile " + name + " nicht gefunden");
    return;
  }
  if (c.Listing) ListText(c, "\r\n\n");
  s.CurChar = '\n';
  Next(c);  // the include file's first token: a line end
}

}  // namespace

void ListText(BasicCompiler& c, std::string_view text) {
  c.listed = true;
  if (!ThePrinter().Write(text) && c.printerError.empty()) c.printerError = ThePrinter().Error();
}

void ListLineStart(BasicCompiler& c, bool inInclude) {
  std::string prefix = inInclude ? "i $" : "$";
  prefix += HexWord(c.LocationCounter);
  prefix += ": ";
  ListText(c, prefix);
}

bool BoardStatement(BasicCompiler& c) {
  const uint8_t t = Token(c);
  for (const ServiceRow& row : ServiceStatements) {
    if (row.token == t) {
      Service(c, row);
      return true;
    }
  }
  for (const MarkerRow& row : MarkerStatements) {
    if (row.token == t) {
      Code(c, {row.byte});
      Next(c);
      return true;
    }
  }
  switch (t) {
    case BasSetclock:
    case BasReadclock: Clock(c); return true;
    case BasInittask: InitTask(c); return true;
    case BasAssembler: Assembler(c); return true;
    case BasInclude: Include(c); return true;
    case BasListp:
    case BasNolist:
      c.Listing = t == BasListp;
      Next(c);
      return true;
    default: return false;
  }
}

}  // namespace tuko
