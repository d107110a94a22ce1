// Statements: each is compiled as it is parsed; forward jumps are JMP $0000 whose
// operand is patched once the target is known.
#include <string>

#include "assembler/assembler.h"
#include "pascal/compiler.h"

namespace tuko {

namespace {

void EmitBytes(PascalCompiler& c, std::initializer_list<uint8_t> bytes) {
  for (uint8_t b : bytes) EmitCode(c.Emit, b);
}

void JumpTo(PascalCompiler& c, uint16_t target) {
  EmitCode(c.Emit, 0x7E);                              // JMP target
  EmitCodeWord(c.Emit, target);
}

// BNE over the JMP that follows: the jump is taken when the condition is FALSE.
CodeMark JumpIfFalse(PascalCompiler& c) {
  EmitBytes(c, {0x26, 0x03});
  return EmitJumpForward(c.Emit);
}

// "(" as the text wants it, and the token after it.
void OpenParenthesis(PascalCompiler& c, const char* text) {
  Next(c);
  ExpectToken(c, PasLeftParen, text);
  Next(c);
}

// The closing ")" after the last token of an argument, and the token after it.
void CloseParenthesis(PascalCompiler& c) {
  Next(c);
  ExpectToken(c, PasRightParen, ")");
  Next(c);
}

void PatchHere(PascalCompiler& c, const CodeMark& mark) {
  FlushPush(c.Emit);
  PatchWord(*c.Emit.Code, mark, c.Emit.LocationCounter);
}

// A value converted to the target type, else checked against it.
void Convert(PascalCompiler& c, const TypeDesc* target, TypeDesc* source) {
  if (!Coerce(c, target, source)) CheckTypes(c.Source, target, source);
}

// The variable named by the current token, looked up; `unknown` is the message for a
// name that is not there.
IdEntry* VariableName(PascalCompiler& c, const char* unknown) {
  const Lookup found = Token(c) == PasIdent
                           ? LookupIdentifier(c.Source, c.Sym.Chain, c.Source.PascalName())
                           : Lookup{};
  if (!found.entry) {
    Error(c, unknown);
    return nullptr;
  }
  if (found.entry->Kind != IdVariable) {
    Error(c, "Variable erwartet");
    return nullptr;
  }
  return found.entry;
}

void Assignment(PascalCompiler& c, IdEntry& e) {
  Next(c);
  TypeDesc* target = nullptr;
  if (e.Kind == IdVariable) {
    PushAddressOf(c, e);
    target = Selectors(c, e.Type);
  } else if (e.Kind == IdFunction && e.RoutineNumber != StandardRoutineMark) {
    // The result lies above the function's parameters and locals.
    PushVariableAddress(c.Emit, e.RoutineNumber, e.FrameSize);
    target = Selectors(c, e.ResultType);
  } else {
    Error(c, "Typ hier nicht erlaubt ");
  }
  if (!Ok(c)) return;
  ExpectToken(c, PasBecomes, ":=");
  Next(c);
  TypeDesc* value = Expression(c);
  if (!Ok(c)) return;
  Convert(c, target, value);
  StoreIndirect(c.Emit, target->Size, target == c.Sym.StringType);
}

void ExitStatement(PascalCompiler& c) {
  OpenParenthesis(c, "(");
  ExpectToken(c, PasIdent, "Procedure/Function Bezeichner");
  if (!Ok(c)) return;
  const IdEntry* r = LookupIdentifier(c.Source, c.Sym.Chain, c.Source.PascalName()).entry;
  if (!r || (r->Kind != IdProcedure && r->Kind != IdFunction)) {
    Error(c, "Function/Procedure unbekannt");
  } else if (r->Class == ClassOrdinary && r->RoutineNumber != StandardRoutineMark) {
    ExitRoutine(c.Emit, r->RoutineNumber, r->FrameSize,
                r->Kind == IdFunction && r->ResultType == c.Sym.StringType);
  } else {
    Error(c, "bei dieser Prozedur nicht erlaubt");
  }
  CloseParenthesis(c);
}

void IncOrDec(PascalCompiler& c, bool inc) {
  OpenParenthesis(c, " ( ");
  const IdEntry* v = VariableName(c, "Bezeichner unbekannt ");
  if (!v) return;
  PushAddressOf(c, *v);
  if (v->Type->Size == 1) CallSlot(c.Emit, inc ? SlotIncByte : SlotDecByte);
  else if (v->Type->Size == 2) CallSlot(c.Emit, inc ? SlotIncWord : SlotDecWord);
  else Error(c, "Nur einfache Typen erlaubt");
  CloseParenthesis(c);
}

// The argument of NEW, MARK and RELEASE: the address of a pointer variable (and for
// NEW the size of what it will point at).
void PointerArgument(PascalCompiler& c, bool withSize) {
  OpenParenthesis(c, " ( ");
  const IdEntry* v = VariableName(c, "Bezeichner unbekannt");
  if (!v) return;
  PushAddressOf(c, *v);
  Next(c);
  const TypeDesc* t = Selectors(c, v->Type);
  if (!Ok(c)) return;
  if (t->Kind != KindPointer) {
    Error(c, "Pointer-Typ erwartet");
    return;
  }
  if (withSize) {
    // The predefined POINTER points at nothing whose size is known.
    if (!t->Base) {
      Error(c, "Basistyp unbekannt");
      return;
    }
    PushWordConstant(c.Emit, t->Base->Size);
  }
  ExpectToken(c, PasRightParen, ")");
  Next(c);
}

void IntegerArgument(PascalCompiler& c) {
  TypeDesc* t = Expression(c);
  if (Ok(c)) Convert(c, c.Sym.IntegerType, t);
}

// T (e1, e2, e3) starts the parallel procedure T through the run-time system.
void StartTask(PascalCompiler& c, const IdEntry& t) {
  OpenParenthesis(c, " ( ");
  IntegerArgument(c);
  ExpectToken(c, PasComma, " , ");
  Next(c);
  PushWordConstant(c.Emit, t.FrameSize);
  PushWordConstant(c.Emit, FrameCell(t.RoutineNumber));
  IntegerArgument(c);
  ExpectToken(c, PasComma, " , ");
  Next(c);
  IntegerArgument(c);
  ExpectToken(c, PasRightParen, ")");
  if (!Ok(c)) return;
  PushWordConstant(c.Emit, t.EntryAddress);
  CallSlot(c.Emit, SlotStartTask);
  Next(c);
}

void ProcedureStatement(PascalCompiler& c, IdEntry& p) {
  switch (p.Special) {
    case SpecialExit: ExitStatement(c); return;
    case SpecialInc: IncOrDec(c, true); return;
    case SpecialDec: IncOrDec(c, false); return;
    default: break;
  }
  switch (p.Class) {
    case ClassOrdinary: {
      const bool standard = p.RoutineNumber == StandardRoutineMark;
      if (!standard) ReserveFrame(c, p, 0);
      if (p.Special == SpecialNew || p.Special == SpecialMark || p.Special == SpecialRelease) {
        PointerArgument(c, p.Special == SpecialNew);
      } else if (p.Params == &p) {
        Next(c);
      } else {
        ArgumentList(c, p);
      }
      if (!Ok(c)) return;
      if (!standard) EnterFrame(c.Emit, p.RoutineNumber);
      CallRuntime(c.Emit, p.EntryAddress);
      return;
    }
    case ClassInterrupt:
      CallRuntime(c.Emit, p.EntryAddress);
      Next(c);
      return;
    case ClassParallel:
      StartTask(c, p);
      return;
    case ClassMain:
      Error(c, "Prozedur darf nicht aufgerufen werden");
  }
}

void IfStatement(PascalCompiler& c, uint16_t depth) {
  Next(c);
  BooleanCondition(c);
  CodeMark m = JumpIfFalse(c);
  ExpectToken(c, PasThen, "THEN");
  Next(c);
  CompileStatement(c, depth);
  FlushPush(c.Emit);
  if (Token(c) == PasElse && Ok(c)) {
    PatchWord(*c.Emit.Code, m, uint16_t(c.Emit.LocationCounter + 3));
    m = EmitJumpForward(c.Emit);
    Next(c);
    CompileStatement(c, depth);
  }
  PatchHere(c, m);
}

void WhileStatement(PascalCompiler& c, uint16_t depth) {
  FlushPush(c.Emit);
  const uint16_t top = c.Emit.LocationCounter;
  Next(c);
  BooleanCondition(c);
  const CodeMark m = JumpIfFalse(c);
  ExpectToken(c, PasDo, "DO");
  Next(c);
  CompileStatement(c, depth);
  JumpTo(c, top);
  PatchHere(c, m);
}

// Tokens that no statement takes: after a statement inside REPEAT they cannot go on.
bool EndsNoStatement(uint8_t token) {
  return (token >= PasPeriod && token <= PasLabel) || token == PasEnd || token == PasOf ||
         token == PasForward || token == PasUnknown;
}

void RepeatStatement(PascalCompiler& c, uint16_t depth) {
  FlushPush(c.Emit);
  const uint16_t top = c.Emit.LocationCounter;
  Next(c);
  do {
    CompileStatement(c, depth);
    if (Token(c) == PasSemicolon) Next(c);
    else if (EndsNoStatement(Token(c))) Error(c, "UNTIL erwartet");
  } while (Token(c) != PasUntil && Ok(c));
  Next(c);
  BooleanCondition(c);
  if (!Ok(c)) return;
  const int d = int(top) - int(c.Emit.LocationCounter + 2);
  if (d < -128) {
    EmitBytes(c, {0x26, 0x03});
    JumpTo(c, top);
  } else {
    EmitBytes(c, {0x27, uint8_t(d)});                  // BEQ top
  }
}

void ForStatement(PascalCompiler& c, uint16_t depth) {
  Next(c);
  ExpectToken(c, PasIdent, "Bezeichner");
  if (!Ok(c)) return;
  const Lookup found = LookupIdentifier(c.Source, c.Sym.Chain, c.Source.PascalName());
  const IdEntry* v = found.entry;
  if (!v) {
    Error(c, "Bezeichner unbekannt");
    return;
  }
  CheckOrdinal(c, v->Kind == IdVariable ? v->Type : nullptr);
  if (!Ok(c)) return;
  const TypeDesc* t = v->Type;
  PushVariableAddress(c.Emit, v->Routine, v->Offset);
  Next(c);
  ExpectToken(c, PasBecomes, ":=");
  Next(c);
  TypeDesc* first = Expression(c);
  if (!Ok(c)) return;
  Convert(c, t, first);
  if (v->IsReference) Error(c, "nur lokale Variablen erw\x81nscht!");
  else StoreIndirect(c.Emit, t->Size, false);
  const bool up = Token(c) == PasTo;
  if (Token(c) != PasTo && Token(c) != PasDownto) Error(c, "TO/DOWNTO erwartet");
  Next(c);
  TypeDesc* last = Expression(c);
  if (!Ok(c)) return;
  Convert(c, t, last);
  const bool byte = t->Size == 1;
  ExpectToken(c, PasDo, "DO");
  Next(c);
  // The final value stays on the stack while the loop runs; the control value is kept
  // in A or D from the test to the body and from the step to the next test.
  LoadVariable(c.Emit, v->Routine, v->Offset, byte);
  FlushPush(c.Emit);
  const uint16_t top = c.Emit.LocationCounter;
  EmitCode(c.Emit, 0x30);                              // TSX
  if (byte) EmitBytes(c, {0xA1, 0x00});                // CMPA 0,X
  else EmitBytes(c, {0x1A, 0xA3, 0x00});               // CPD 0,X
  const uint8_t branch = up ? (byte ? 0x23 : 0x2F) : (byte ? 0x24 : 0x2C);
  EmitBytes(c, {branch, 0x03});
  const CodeMark exit = EmitJumpForward(c.Emit);
  CompileStatement(c, uint16_t(depth + (byte ? 1 : 2)));
  LoadVariable(c.Emit, v->Routine, v->Offset, byte);
  const uint8_t offset = v->Offset <= 255 ? uint8_t(v->Offset) : 0;
  if (byte) EmitBytes(c, {uint8_t(up ? 0x4C : 0x4A), 0xA7, offset});    // INCA/DECA, STAA
  else EmitBytes(c, {uint8_t(up ? 0xC3 : 0x83), 0x00, 0x01, 0xED, offset});  // ADDD/SUBD #1, STD
  JumpTo(c, top);
  PatchHere(c, exit);
  if (byte) EmitCode(c.Emit, 0x33);                    // PULB
  else PullX(c.Emit);
}

// A case constant for a selector of type s.
uint16_t CaseConstant(PascalCompiler& c, const TypeDesc* s) {
  if (s == c.Sym.IntegerType || s == c.Sym.ByteType) {
    if (Token(c) != PasInteger) Error(c, "Zahl erwartet");
    return c.Source.PascalInt;
  }
  if (s == c.Sym.CharType) {
    if (Token(c) == PasApostrophe) {
      const std::string text = ReadPascalString(c.Source);
      if (text.size() != 1) Error(c, "Char erwartet");
      return text.empty() ? 0 : uint8_t(text[0]);
    }
    if (Token(c) == PasHash) {
      Next(c);
      if (Token(c) != PasInteger) Error(c, "Zahl erwartet");
      return c.Source.PascalInt;
    }
    Error(c, "Char erwartet");
    return 0;
  }
  if (s->Kind == KindEnumeration) {
    if (Token(c) != PasIdent) {
      Error(c, "Aufzaehlwert erwartet");
      return 0;
    }
    const Lookup found = LookupIdentifier(c.Source, c.Sym.Chain, c.Source.PascalName());
    if (!found.entry || found.ordinal < 0 || found.entry->Type != s) {
      Error(c, "Bezeichner unbekannt");
      return 0;
    }
    return uint16_t(found.ordinal);
  }
  Error(c, "nur konstante Werte erlaubt");
  return 0;
}

// The tests of one label list, from the last constant to the first: each BEQ jumps over
// the tests after it and the jump to the next alternative, onto the statement.
void CaseLabels(PascalCompiler& c, const TypeDesc* s, bool byte, int distance) {
  if (distance >= 128) {
    Error(c, "zu viele CASE-Konstanten");
    return;
  }
  const uint16_t value = CaseConstant(c, s);
  Next(c);
  if (Token(c) == PasComma && Ok(c)) {
    Next(c);
    CaseLabels(c, s, byte, distance + (byte ? 4 : 6));
  }
  if (!Ok(c)) return;
  if (byte) {
    EmitBytes(c, {0x81, uint8_t(value)});              // CMPA #c
  } else {
    EmitBytes(c, {0x1A, 0x83});                        // CPD #c
    EmitCodeWord(c.Emit, value);
  }
  EmitBytes(c, {0x27, uint8_t(distance)});             // BEQ
}

void CaseStatement(PascalCompiler& c, uint16_t depth) {
  Next(c);
  const TypeDesc* s = Expression(c);
  if (!Ok(c)) return;
  if (s->Size > 2) {
    Error(c, "skalarer Typ erwartet");
    return;
  }
  const bool byte = s->Size == 1;
  EmitCode(c.Emit, 0x32);                              // PULA
  if (!byte) EmitCode(c.Emit, 0x33);                   // PULB
  ExpectToken(c, PasOf, "OF");
  Next(c);
  std::vector<CodeMark> exits;
  do {
    CaseLabels(c, s, byte, 3);
    const CodeMark next = EmitJumpForward(c.Emit);
    ExpectToken(c, PasColon, ":");
    Next(c);
    CompileStatement(c, depth);
    exits.push_back(EmitJumpForward(c.Emit));
    PatchHere(c, next);
    Skip(c, PasSemicolon);
  } while (Token(c) != PasEnd && Token(c) != PasElse && Ok(c));
  if (Token(c) == PasElse && Ok(c)) {
    Next(c);
    CompileStatement(c, depth);
    Skip(c, PasSemicolon);
    ExpectToken(c, PasEnd, "END");
  }
  FlushPush(c.Emit);
  for (const CodeMark& m : exits) PatchWord(*c.Emit.Code, m, c.Emit.LocationCounter);
  Next(c);
}

void GotoStatement(PascalCompiler& c, uint16_t depth) {
  Next(c);
  ExpectToken(c, PasInteger, "Label-Zahl");
  if (!Ok(c)) return;
  const GotoJump jump{c.Source.PascalInt, depth, EmitJumpForward(c.Emit)};
  c.Block->Gotos.push_back(jump);
  Next(c);
}

void LabelDefinition(PascalCompiler& c, uint16_t depth) {
  DeclaredLabel* label = nullptr;
  for (DeclaredLabel& l : c.Block->Labels)
    if (l.Number == c.Source.PascalInt) label = &l;
  if (!label) {
    Error(c, "Label nicht definiert");
    return;
  }
  FlushPush(c.Emit);
  label->Address = c.Emit.LocationCounter;
  label->Depth = depth;
  label->Placed = true;
  Next(c);
  ExpectToken(c, PasColon, ":");
  Next(c);
}

// The names an ASSEMBLER block sees: the variables of its own routine and the globals
// as offsets from X after TSX, and the short constants by their values.
void BlockNames(PascalCompiler& c, NameTable& names, uint16_t depth) {
  const IdEntry& owner = *c.Block->Routine;
  const uint16_t current = owner.RoutineNumber;
  // Inside an ordinary procedure or a function the return address and the saved frame
  // cell lie between the stack pointer and the frame. The offset is the owner's: the
  // names that count are the current routine's own, whatever entries lie between.
  const uint16_t k = owner.Class == ClassOrdinary ? 4 : 0;
  for (const IdEntry* e = c.Sym.Chain; e; e = e->Next) {
    if (e->Kind == IdVariable && e->Name.size() <= LabelMax) {
      if (e->Routine == current) InsertName(names, e->Name, LabelKind, uint16_t(e->Offset + k + depth));
      else if (e->Routine == 0) InsertName(names, e->Name, LabelKind, uint16_t(e->Offset + depth));
    } else if (e->Kind == IdFunction && e->Name.size() <= LabelMax &&
               e->RoutineNumber == current) {
      InsertName(names, e->Name, LabelKind, uint16_t(e->FrameSize + k + depth));
    } else if (e->Kind == IdConstant && e->Name.size() <= 8) {
      InsertName(names, e->Name, LabelKind, e->Value);
    }
  }
}

void AssemblerStatement(PascalCompiler& c, uint16_t depth) {
  NameTable names;
  BlockNames(c, names, depth);
  SourceState& s = c.Source;
  while (s.CurChar == ' ') NextChar(s);
  if (s.CurChar != '\r' && s.CurChar != '\n') {
    Error(c, "neue Zeile erwartet");
    return;
  }
  FlushPush(c.Emit);
  FixupList fixups;
  bool ended = false, listing = false;
  uint16_t variables = 0;
  AssembleSource(AsmModePascal, ended, listing, s, names, fixups, *c.Emit.Code,
                 c.Emit.LocationCounter, variables);
  if (Ok(c)) {
    std::string line;
    bool ok = true;
    ResolveFixups(names, fixups, *c.Emit.Code, line, ok);
    if (!ok) Error(c, line);
  }
  FreeNameTable(names);
  s.PascalToken = PasSemicolon;
  s.CurChar = ' ';
}

}  // namespace

void CompileStatement(PascalCompiler& c, uint16_t depth) {
  NestingGuard guard(c, Nest::Statement);
  SkipEepromArea(c.Emit);
  // A program that would run past $FFFF stops here instead of wrapping round.
  if (c.Emit.Code->ByteCount > 0x10000u - c.Emit.Code->LoadAddress) Error(c, "Programm zu gro\xE1");
  if (!Ok(c)) return;
  switch (Token(c)) {
    case PasBegin: CompoundStatement(c, depth); return;
    case PasWhile: WhileStatement(c, depth); return;
    case PasRepeat: RepeatStatement(c, depth); return;
    case PasFor: ForStatement(c, depth); return;
    case PasIf: IfStatement(c, depth); return;
    case PasCase: CaseStatement(c, depth); return;
    case PasGoto: GotoStatement(c, depth); return;
    case PasTron: EmitCode(c.Emit, 0x87); Next(c); return;
    case PasTroff: EmitCode(c.Emit, 0xC7); Next(c); return;
    case PasAssembler: AssemblerStatement(c, depth); return;
    case PasInteger:
      LabelDefinition(c, depth);
      CompileStatement(c, depth);
      return;
    case PasIdent: {
      IdEntry* e = LookupIdentifier(c.Source, c.Sym.Chain, c.Source.PascalName()).entry;
      if (!e) Error(c, "Bezeichner unbekannt");
      else if (e->Kind == IdProcedure) ProcedureStatement(c, *e);
      else Assignment(c, *e);
      return;
    }
    case PasDo: case PasTo: case PasDownto: case PasThen: case PasElse: case PasReal:
      Error(c, "Anweisung erwartet");
      return;
  }
}

void CompoundStatement(PascalCompiler& c, uint16_t depth) {
  Next(c);
  do {
    CompileStatement(c, depth);
    if (Token(c) == PasSemicolon) Next(c);
    else if (Token(c) != PasEnd) Error(c, "END erwartet");
  } while (Token(c) != PasEnd && Ok(c));
  Next(c);
}

void ResolveGotos(PascalCompiler& c, BlockState& block) {
  for (auto g = block.Gotos.rbegin(); g != block.Gotos.rend() && Ok(c); ++g) {
    const DeclaredLabel* label = nullptr;
    for (const DeclaredLabel& l : block.Labels)
      if (l.Number == g->Number) label = &l;
    if (!label) Error(c, "Label nicht deklariert");
    // A declared label that the statements never place has no address to go to.
    else if (!label->Placed) Error(c, "Label nicht gesetzt");
    else if (label->Depth != g->Depth) Error(c, "Goto unzul\x84ssig");
    else PatchWord(*c.Emit.Code, g->Mark, label->Address);
  }
  block.Gotos.clear();
  block.Labels.clear();
}

}  // namespace tuko
