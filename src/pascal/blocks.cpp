// The main program, blocks and the four kinds of routine, with FORWARD headings whose
// calls are patched once the body gives the routine its size.
#include <string>

#include "pascal/compiler.h"

namespace tuko {

namespace {

// The pseudo-vector cell of each interrupt number.
const uint8_t InterruptVectorCell[16] = {
    0xD1, 0xCE, 0xCB, 0xC8, 0xC5, 0xF2, 0xEF, 0xEC,
    0xE9, 0xE6, 0xE3, 0xE0, 0xDD, 0xDA, 0xD7, 0xD4,
};

// Declared ahead because routines and blocks recurse into each other: Block hands a routine
// heading to RoutineDeclaration, which calls Block again for the body.
void Block(PascalCompiler& c, IdEntry& owner);

ForwardRoutine* FindForward(PascalCompiler& c, std::string_view name) {
  for (ForwardRoutine& f : c.Forwards)
    if (f.Name == name) return &f;
  return nullptr;
}

void RemoveForward(PascalCompiler& c, const ForwardRoutine* f) {
  c.Forwards.erase(c.Forwards.begin() + (f - c.Forwards.data()));
}

// The type named by the current token; `unknown` when it names no type.
TypeDesc* TypeName(PascalCompiler& c, const char* unknown) {
  ExpectToken(c, PasIdent, "Typ-Bezeichner");
  if (!Ok(c)) return nullptr;
  const Lookup found = LookupIdentifier(c.Source, c.Sym.Chain, c.Source.PascalName());
  // An entry that is no type, a hit that carries an ordinal and a type entry still without a
  // description are all refused alike. The name is read past on success alone, so callers must
  // test Ok before they use the result.
  if (!found.entry || found.entry->Kind != IdType || found.ordinal >= 0 || !found.entry->Type) {
    Error(c, unknown);
    return nullptr;
  }
  Next(c);
  return found.entry->Type;
}

void ParameterList(PascalCompiler& c, IdEntry& r) {
  ExpectToken(c, PasLeftParen, " ( ");
  Next(c);
  do {
    const bool isVar = Token(c) == PasVar;
    if (isVar) Next(c);
    // Marks where this group begins, since the type comes after its names. In (a, b: T; VAR c: U)
    // it is 0 for the first group and 2 for the second, so U is given to c alone.
    const size_t first = r.ParamOrder.size();
    do {
      ExpectToken(c, PasIdent, "Var-Bezeichner");
      if (!Ok(c)) return;
      CheckDuplicate(c.Source, c.Sym.Chain, c.Source.PascalName(), &r);
      IdEntry* p = AddEntry(c.Sym, IdVariable, c.Source.PascalName());
      p->IsReference = isVar;
      p->Routine = r.RoutineNumber;
      r.ParamOrder.push_back(p);
      Next(c);
      Skip(c, PasComma);
    } while (Ok(c) && Token(c) != PasColon);
    Next(c);
    TypeDesc* type = TypeName(c, "Typ unbekannt");
    if (!Ok(c)) return;
    for (size_t i = first; i < r.ParamOrder.size(); ++i) r.ParamOrder[i]->Type = type;
    Skip(c, PasSemicolon);
  } while (Token(c) != PasRightParen && Ok(c));
  // The last declared parameter lies at offset 0.
  uint16_t sum = 0;
  // Walks backwards, adding up sizes; a VAR parameter takes 2 bytes because its address is passed.
  // For a value of size 2, a VAR parameter and a value of size 1, in this order, the offsets are
  // 3, 1 and 0, and ParamSize becomes 5.
  for (auto p = r.ParamOrder.rbegin(); p != r.ParamOrder.rend(); ++p) {
    (*p)->Offset = sum;
    sum = uint16_t(sum + ((*p)->IsReference ? 2 : (*p)->Type->Size));
  }
  r.ParamSize = sum;
  Next(c);
}

// The body must repeat the FORWARD heading's names, passing modes and types in the same order.
// Types are compared by pointer, so two separate descriptions of equal layout do not match. The
// result type is compared by the caller.
bool SameParameters(const IdEntry& a, const IdEntry& b) {
  if (a.ParamOrder.size() != b.ParamOrder.size()) return false;
  for (size_t i = 0; i < a.ParamOrder.size(); ++i) {
    const IdEntry& p = *a.ParamOrder[i];
    const IdEntry& q = *b.ParamOrder[i];
    if (p.Name != q.Name || p.IsReference != q.IsReference || p.Type != q.Type) return false;
  }
  return true;
}

// PROCEDURE or FUNCTION: the heading, then FORWARD or the block and the return.
void RoutineDeclaration(PascalCompiler& c, bool function) {
  Next(c);
  ExpectToken(c, PasIdent, "Bezeichner");
  if (!Ok(c)) return;
  const std::string name(c.Source.PascalName());
  ForwardRoutine* f = FindForward(c, name);
  IdEntry* forward = f ? f->Entry : nullptr;
  // Flushed before the location counter is read, so that code still held back cannot land between
  // the entry address and the routine.
  FlushPush(c.Emit);
  // The FORWARD heading left a jump at its own entry address. Aiming it here lets calls compiled
  // against that address reach the body. The name is known already, so the duplicate check applies
  // to new names alone.
  if (f) PatchWord(*c.Emit.Code, f->JumpMark, c.Emit.LocationCounter);
  else CheckDuplicate(c.Source, c.Sym.Chain, name, c.Owner);
  IdEntry* r = AddEntry(c.Sym, function ? IdFunction : IdProcedure, name);
  // A body keeps the number of its FORWARD heading, although Block has already counted up for this
  // declaration; routine numbers can therefore have gaps.
  r->RoutineNumber = forward ? forward->RoutineNumber : c.RoutineCounter;
  r->EntryAddress = c.Emit.LocationCounter;
  r->Class = ClassOrdinary;
  r->Params = r;
  Next(c);
  // Without parameters a function goes straight to its colon and a procedure to its semicolon.
  // Anything else must be a list, and ParameterList reports a missing parenthesis.
  if (Token(c) != (function ? PasColon : PasSemicolon)) ParameterList(c, *r);
  r->FrameSize = r->ParamSize;
  r->Params = c.Sym.Chain;
  c.Sym.Chain = r;   // the parameters hang in front of the entry, not in the outer scope
  if (forward && Ok(c) && !SameParameters(*forward, *r)) Error(c, "Parameter nicht identisch");
  if (function) {
    ExpectToken(c, PasColon, ":");
    Next(c);
    r->ResultType = TypeName(c, "Typ-Bezeichner unbekannt");
    if (!Ok(c)) return;
    if (forward && forward->ResultType != r->ResultType) Error(c, "Funktions-Typ nicht identisch");
  }
  ExpectToken(c, PasSemicolon, ";");
  Next(c);
  if (!Ok(c)) return;
  if (Token(c) == PasForward) {
    r->IsForward = true;
    c.Forwards.push_back({name, r, EmitJumpForward(c.Emit), {}});
    Next(c);
    ExpectToken(c, PasSemicolon, ";");
  } else {
    r->IsForward = false;
    Block(c, *r);
    // Block leaves the chain at the parameters; setting it back to the entry hides them from the
    // code that follows.
    c.Sym.Chain = r;
    ExpectToken(c, PasSemicolon, ";");
    const uint16_t result = function ? r->ResultType->Size : 0;
    ReturnFromRoutine(c.Emit, r->RoutineNumber, r->FrameSize,
                      function && r->ResultType == c.Sym.StringType);
    if (f) {
      // The calls left room for locals and result, whose size is known after the body; the
      // arguments bring their own space. With a frame of 10, parameters of 4 and a result of 2,
      // the patched word is 8.
      for (const CodeMark& m : f->Fixups)
        PatchWord(*c.Emit.Code, m, uint16_t(r->FrameSize + result - r->ParamSize));
      RemoveForward(c, f);
    }
  }
  Next(c);
}

// A routine entry of its own class without parameters or frame of its own making.
IdEntry* PlainRoutine(PascalCompiler& c, RoutineClass cls) {
  IdEntry* r = AddEntry(c.Sym, IdProcedure, c.Source.PascalName());
  r->RoutineNumber = c.RoutineCounter;
  r->EntryAddress = c.Emit.LocationCounter;
  r->Class = cls;
  // Pointing at itself means no parameters: Block then starts its scope at the entry.
  r->Params = r;
  return r;
}

void InterruptDeclaration(PascalCompiler& c) {
  Next(c);
  ExpectToken(c, PasProcedure, "PROCEDURE");
  Next(c);
  ExpectToken(c, PasIdent, "Bezeichner");
  if (!Ok(c)) return;
  CheckDuplicate(c.Source, c.Sym.Chain, c.Source.PascalName(), c.Owner);
  FlushPush(c.Emit);
  IdEntry* r = PlainRoutine(c, ClassInterrupt);
  Next(c);
  if (Token(c) == PasLeftParen) Error(c, "keine Parameter bei Interrupt-Prozeduren");
  ExpectToken(c, PasInteger, "Zahl erwartet");
  // Saved now, because reading on may overwrite the scanner's number.
  const uint16_t n = c.Source.PascalInt;
  Next(c);
  Next(c);
  // Must come before the table is indexed below, which has 16 cells, 0 to 15.
  if (Ok(c) && n > 15) Error(c, " Interrupt nicht im Bereich");
  if (!Ok(c)) return;
  // The installer: the handler's address into the pseudo-vector, then back.
  EmitCode(c.Emit, 0xCE);                              // LDX #handler
  // The installer is 6 bytes long: LDX 3, STX 2, RTS 1. With the entry at $2000 the handler starts
  // at $2006. This holds because Block reads no declarations for an interrupt and so puts no jump
  // in front of the handler.
  EmitCodeWord(c.Emit, uint16_t(r->EntryAddress + 6));
  EmitCode(c.Emit, 0xDF);                              // STX cell
  EmitCode(c.Emit, InterruptVectorCell[n]);
  EmitCode(c.Emit, 0x39);                              // RTS
  ExpectToken(c, PasBegin, "BEGIN");
  if (Ok(c)) Block(c, *r);
  c.Sym.Chain = r;
  ExpectToken(c, PasSemicolon, ";");
  EmitCode(c.Emit, 0x3B);                              // RTI
  Next(c);
}

void TaskDeclaration(PascalCompiler& c) {
  Next(c);
  ExpectToken(c, PasIdent, "Bezeichner");
  if (!Ok(c)) return;
  CheckDuplicate(c.Source, c.Sym.Chain, c.Source.PascalName(), c.Owner);
  FlushPush(c.Emit);
  IdEntry* r = PlainRoutine(c, ClassParallel);
  Next(c);
  if (Token(c) != PasSemicolon) Error(c, "keine Parameter bei Parallel-Prozeduren");
  Next(c);
  if (Ok(c)) Block(c, *r);
  c.Sym.Chain = r;
  ExpectToken(c, PasSemicolon, ";");
  CallSlot(c.Emit, SlotEndTask);
  Next(c);
}

bool StartsRoutine(uint8_t token) {
  return token == PasProcedure || token == PasTask || token == PasInterrupt ||
         token == PasFunction;
}

// Owner and Block are saved and restored here, but the chain is not: a caller that goes on
// declaring sets it back to its own entry.
void Block(PascalCompiler& c, IdEntry& owner) {
  NestingGuard guard(c, Nest::Statement);
  IdEntry* const outerOwner = c.Owner;
  BlockState* const outerBlock = c.Block;
  BlockState block;
  block.Routine = &owner;
  c.Owner = &owner;
  c.Block = &block;
  c.Sym.Chain = owner.Params;
  bool jumped = false;
  CodeMark overRoutines;
  while (owner.Class != ClassInterrupt && Token(c) != PasBegin && Ok(c)) {
    const uint8_t token = Token(c);
    if (StartsRoutine(token)) {
      ++c.RoutineCounter;
      // Routine bodies are emitted in the middle of the block's code, so one jump, made at the
      // first of them, leads over them all. A block without routines gets none.
      if (!jumped) overRoutines = EmitJumpForward(c.Emit);
      jumped = true;
    }
    switch (token) {
      case PasProcedure: RoutineDeclaration(c, false); break;
      case PasFunction: RoutineDeclaration(c, true); break;
      case PasTask: TaskDeclaration(c); break;
      case PasInterrupt: InterruptDeclaration(c); break;
      case PasConst: ReadConstSection(c); break;
      case PasType: ReadTypeSection(c); break;
      case PasVar: ReadVarSection(c); break;
      case PasLabel: ReadLabelSection(c, block.Labels); break;
      default: ExpectToken(c, PasBegin, "BEGIN");
    }
  }
  if (jumped) {
    FlushPush(c.Emit);
    PatchWord(*c.Emit.Code, overRoutines, c.Emit.LocationCounter);
  }
  // The main program has no caller to reserve its frame, so it does so itself, after the
  // declarations, when the frame size is settled.
  if (owner.Class == ClassMain && Ok(c)) {
    ReserveStack(c.Emit, owner.FrameSize);
    SetFrame(c.Emit, owner.RoutineNumber);
  }
  if (Ok(c)) CompoundStatement(c, 0);
  // Waits for the whole body, since a GOTO may come before its label is placed.
  if (Ok(c)) ResolveGotos(c, block);
  // The parameters stay, because later calls and the comparison with a FORWARD heading still need
  // them.
  FreeIdentifiers(c.Sym, owner.Params);
  c.Owner = outerOwner;
  c.Block = outerBlock;
}

}  // namespace

void MainProgram(PascalCompiler& c) {
  Next(c);
  ExpectToken(c, PasIdent, "Bezeichner");
  if (!Ok(c)) return;
  IdEntry* main = AddEntry(c.Sym, IdProcedure, c.Source.PascalName());
  main->RoutineNumber = c.RoutineCounter;
  main->EntryAddress = c.Emit.LocationCounter;
  main->Params = main;
  main->Class = ClassMain;
  // The run-time system's direct-page word $9E receives $1400.
  EmitCode(c.Emit, 0xCE);                              // LDX #$1400
  EmitCodeWord(c.Emit, 0x1400);
  EmitCode(c.Emit, 0xDF);                              // STX $9E
  EmitCode(c.Emit, 0x9E);
  Next(c);
  ExpectToken(c, PasSemicolon, ";");
  Next(c);
  if (Ok(c)) Block(c, *main);
  // Gives back what Block reserved for the main program, so that the closing RTS finds its return
  // address.
  ReleaseStack(c.Emit, main->FrameSize);
  ExpectToken(c, PasPeriod, ".");
  EmitCode(c.Emit, 0xC7);                              // TROFF marker
  EmitCode(c.Emit, 0x39);                              // RTS
  Next(c);
}

}  // namespace tuko
