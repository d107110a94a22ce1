// Constants, type denoters and the CONST, TYPE, VAR and LABEL sections.
#include <string>

#include "pascal/compiler.h"

namespace tuko {

namespace {

// Turns the declaration part of a Pascal program into symbol table entries, type descriptors and
// frame offsets. The section readers start on their keyword, step over it and enter names in the
// symbol table; types come from ParseType, which recurses through the array, record, set and
// pointer parsers. Parsers work on the current token and advance with Next, so the token a parser
// stops on is part of its contract with its caller. Errors do not unwind the parse: callers poll
// Ok before they loop again or use a result.
struct NestingLimit {
  // Pointer to the counter member, so one constructor can serve every rule in the table.
  int PascalCompiler::*depth;
  int max;
  const char* message;
};

// One row a rule, in the order of Nest.
const NestingLimit NestingLimits[] = {
    {&PascalCompiler::ExpressionNesting, MaxExpressionNesting, "Ausdruck zu tief verschachtelt"},
    {&PascalCompiler::StatementNesting, MaxStatementNesting, "Anweisungen zu tief verschachtelt"},
    {&PascalCompiler::TypeNesting, MaxTypeNesting, "Typ zu tief verschachtelt"},
};

}  // namespace

// Counts one level deeper for the rule; the Nest value is the row index, so a new enumerator needs
// its row at the same position.
NestingGuard::NestingGuard(PascalCompiler& c, Nest rule)
    : depth(c.*NestingLimits[int(rule)].depth) {
  const NestingLimit& limit = NestingLimits[int(rule)];
  // Raised before the test, so max itself is still allowed: with a max of 3 the third level passes
  // and the fourth reports. The error does not stop the caller, which has to ask Ok before it
  // recurses.
  if (++depth > limit.max) Error(c, limit.message);
}

// Only checks the token and leaves it current; the caller steps over it with its own Next.
void ExpectToken(PascalCompiler& c, uint8_t expected, std::string_view text) {
  if (Token(c) == expected) return;
  std::string message = "'";
  message += text;
  message += "' erwartet";
  Error(c, message);
}

// For optional separators: nothing happens and nothing is reported when the token is a different
// one.
void Skip(PascalCompiler& c, uint8_t token) {
  if (Token(c) == token) Next(c);
}

// Must run before anything is emitted, since the emitter writes through the pointers set here.
// Only addresses of code and entries are kept, so both have to outlive the translation.
void StartTranslation(PascalCompiler& c, CodeBuffer& code, const RuntimeEntries& entries,
                      uint16_t start) {
  DeclareStandardTypes(c.Sym);
  DeclareStandardRoutines(c.Sym, entries);
  ResetCodeBuffer(code);
  code.LoadAddress = start;
  c.Emit.Code = &code;
  c.Emit.Entries = &entries;
  c.Emit.LocationCounter = start;
  // A push left pending would put a PSHX in front of the first byte of the new program.
  c.Emit.PushPending = false;
  c.RoutineCounter = 0;
}

// Reads an optional minus and a literal. The literal remains the current token, so the caller has
// to call Next.
Constant ParseConstant(PascalCompiler& c) {
  Constant k;
  const bool minus = Token(c) == PasMinus;
  if (minus) Next(c);
  switch (Token(c)) {
    case PasInteger: {
      const uint16_t v = c.Source.PascalInt;
      // Unsigned values up to 255 become BYTE, all others INTEGER: 200 is a byte, 300 and -5 are
      // integers, and -5 is kept as the 16-bit pattern 65531.
      if (!minus && v <= 255) {
        k.Code = CodeByte;
        k.Value = v;
      } else {
        k.Code = CodeInteger;
        k.Value = minus ? uint16_t(-v) : v;
      }
      break;
    }
    case PasApostrophe:
      k.Text = ReadPascalString(c.Source);
      // A literal of one character is a CHAR, not a string; the cast through uint8_t keeps codes
      // above 127 from turning negative.
      if (k.Text.size() == 1) {
        k.Code = CodeChar;
        k.Value = uint8_t(k.Text[0]);
      } else {
        k.Code = CodeString;
      }
      break;
    case PasHash:
      Next(c);
      if (Token(c) != PasInteger) Error(c, "Zahl erwartet");
      k.Code = CodeChar;
      k.Value = c.Source.PascalInt;
      break;
    default:
      Error(c, "als Konstante nicht erlaubt");
  }
  return k;
}

namespace {

// Tells the CONST, TYPE and VAR loops that another section or the body begins. Any other token is
// taken as the start of a further declaration.
bool EndsSection(uint8_t token) {
  switch (token) {
    case PasProcedure: case PasTask: case PasInterrupt: case PasFunction: case PasConst:
    case PasType: case PasVar: case PasLabel: case PasBegin:
      return true;
  }
  return false;
}

// One end of a subrange; Type stays null when the bound was refused.
struct Bound {
  int16_t Value = 0;
  TypeDesc* Type = nullptr;
};

// The type of a bound's constant code; codes without an ordinal type are refused.
TypeDesc* BoundType(PascalCompiler& c, uint8_t code) {
  switch (code) {
    case CodeInteger: case CodeChar: case CodeByte: case CodeString: case CodeReal:
      return TypeOfCode(c.Sym, code);
  }
  Error(c, "dieser Typ ist hier nicht erlaubt");
  return nullptr;
}

// Accepts a literal, a named constant or an enumeration value, and unlike ParseConstant steps past
// it.
Bound ParseBound(PascalCompiler& c) {
  Bound b;
  if (Token(c) != PasIdent) {
    // The sign is taken here, so ParseConstant sees only the 5 of -5 and calls it a BYTE; the code
    // is therefore changed to INTEGER along with the negated value.
    const bool minus = Token(c) == PasMinus;
    if (minus) Next(c);
    Constant k = ParseConstant(c);
    if (minus) {
      if (k.Code == CodeInteger || k.Code == CodeByte) {
        k.Code = CodeInteger;
        k.Value = uint16_t(-k.Value);
      } else {
        Error(c, "falscher Wert");
      }
    }
    b.Value = int16_t(k.Value);
    b.Type = BoundType(c, k.Code);
  } else {
    const Lookup found = LookupIdentifier(c.Source, c.Sym.Chain, c.Source.PascalName());
    const IdEntry* e = found.entry;
    if (!e) {
      Error(c, "Bezeichner unbekannt");
    } else if (e->Kind == IdConstant) {
      b.Value = int16_t(e->Value);
      b.Type = BoundType(c, e->Code);
    } else if (e->Kind == IdType && found.ordinal >= 0) {
      b.Value = int16_t(found.ordinal);
      b.Type = e->Type;
    } else if (e->Kind == IdType) {
      // A subrange type as a whole bound would leave the new subrange's bounds open.
      Error(c, "Typ nicht erlaubt");
    } else {
      Error(c, "Aufzaehltyp erwartet");
    }
  }
  Next(c);
  return b;
}

// low..high; `count` receives the number of values.
TypeDesc* Subrange(PascalCompiler& c, int32_t& count) {
  TypeDesc* t = NewType(c.Sym, KindSubrange, 0);
  const Bound low = ParseBound(c);
  ExpectToken(c, PasRange, "..");
  Next(c);
  const Bound high = ParseBound(c);
  count = 0;
  // After an error a bound may have no type, so neither the comparison nor the base type may be
  // worked out.
  if (!Ok(c)) return t;
  // A negative low bound is an INTEGER and a small high one a BYTE: -5..10 is as
  // sound a range as 5..300, so either mix gives an INTEGER range.
  const bool mixed = (low.Type == c.Sym.ByteType && high.Type == c.Sym.IntegerType) ||
                     (low.Type == c.Sym.IntegerType && high.Type == c.Sym.ByteType);
  if (mixed) {
    t->Base = c.Sym.IntegerType;
  } else {
    CheckTypes(c.Source, low.Type, high.Type);
    t->Base = low.Type;
  }
  if (!Ok(c)) return t;
  t->Low = low.Value;
  t->High = high.Value;
  if (high.Value < low.Value) Error(c, "Werte absteigend");
  t->Size = t->Base->Size;
  // Computed in 32 bits because the full INTEGER range has 65536 values. -5..10 gives 10 + 5 + 1 =
  // 16. The limit below holds for every subrange, not just for array indexes.
  count = int32_t(high.Value) - int32_t(low.Value) + 1;
  if (count > 32767) Error(c, "Indexbereich zu gro\xE1");
  return t;
}

// Starts on the left parenthesis and ends past the right one. Names get their ordinals from their
// order in EnumNames, and the comma between them is optional.
TypeDesc* EnumerationType(PascalCompiler& c) {
  TypeDesc* t = NewType(c.Sym, KindEnumeration, 1);
  Next(c);
  while (Ok(c) && Token(c) != PasRightParen) {
    ExpectToken(c, PasIdent, "Bezeichner");
    if (!Ok(c)) break;
    CheckDuplicate(c.Source, c.Sym.Chain, c.Source.PascalName(), c.Owner);
    AddEnumName(c.Source, *t, c.Source.PascalName());
    Next(c);
    Skip(c, PasComma);
  }
  Next(c);
  return t;
}

bool InTypeSection(const PascalCompiler& c) { return c.InTypeSection; }

// The current token follows "^". In a TYPE section a base type that is not declared
// yet, or is the one being declared, waits in the pending list for its declaration.
TypeDesc* PointerType(PascalCompiler& c) {
  TypeDesc* t = NewType(c.Sym, KindPointer, 2);
  if (Token(c) == PasIdent && InTypeSection(c)) {
    const Lookup found = LookupIdentifier(c.Source, c.Sym.Chain, c.Source.PascalName());
    const IdEntry* e = found.entry;
    // Waits if the name is unknown or is a type entry without a descriptor, which is the one now
    // being declared. A type that is already complete is bound at once through ParseType. The
    // pointer's size of 2 does not depend on the base, so enclosing types can be sized meanwhile.
    if (!e || (e->Kind == IdType && !e->Type && found.ordinal < 0)) {
      c.Pending.push_back({std::string(c.Source.PascalName()), t});
      Next(c);
      return t;
    }
  }
  t->Base = ParseType(c);
  return t;
}

// The count and bounds of an array index given as a type name.
void IndexFromType(PascalCompiler& c, TypeDesc& array, TypeDesc* index, int32_t& count) {
  if (!index) {
    Error(c, "Dieser Typ nicht erlaubt");
    return;
  }
  switch (index->Kind) {
    case KindSubrange:
      array.Low = index->Low;
      array.High = index->High;
      break;
    case KindEnumeration:
      array.Low = 0;
      // Ordinals start at 0, so three names give 0..2 and a count of 3.
      array.High = int16_t(index->EnumNames.size() - 1);
      break;
    case KindChar: case KindByte:
      array.Low = 0;
      array.High = 255;
      break;
    default:
      Error(c, "Typ nicht erlaubt");
      return;
  }
  count = int32_t(array.High) - array.Low + 1;
}

TypeDesc* ArrayType(PascalCompiler& c) {
  Next(c);
  TypeDesc* t = NewType(c.Sym, KindArray, 0);
  ExpectToken(c, PasLeftBracket, "[");
  Next(c);
  int32_t count = 0;
  const Lookup found = Token(c) == PasIdent
                           ? LookupIdentifier(c.Source, c.Sym.Chain, c.Source.PascalName())
                           : Lookup{};
  // A whole type name is the index by itself. Constants and enumeration values go to Subrange
  // instead, because they can only be the low end of low..high; so do unknown names, which
  // ParseBound reports.
  if (found.entry && found.entry->Kind == IdType && found.ordinal < 0) {
    t->Index = found.entry->Type;
    IndexFromType(c, *t, t->Index, count);
    Next(c);
  } else {
    t->Index = Subrange(c, count);
    t->Low = t->Index->Low;
    t->High = t->Index->High;
  }
  ExpectToken(c, PasRightBracket, "]");
  Next(c);
  ExpectToken(c, PasOf, "OF");
  Next(c);
  t->Element = ParseType(c);
  if (!Ok(c) || !t->Element) return t;
  // Ten elements of 2 bytes give 20; 200 elements of 200 bytes give 40000 and are refused. The
  // product is tested in 32 bits before it is narrowed for Size.
  const int32_t size = count * t->Element->Size;
  if (size > 32767) Error(c, "ARRAY zu gross");
  t->Size = uint16_t(size);
  return t;
}

TypeDesc* RecordType(PascalCompiler& c) {
  Next(c);
  TypeDesc* t = NewType(c.Sym, KindRecord, 0);
  int32_t size = 0;
  while (Ok(c) && Token(c) != PasEnd) {
    // Start of the current name group: its fields are stored without a type first, and all from
    // this index on receive the type once it is parsed.
    const size_t first = t->Fields.size();
    do {
      ExpectToken(c, PasIdent, "Bezeichner");
      if (!Ok(c)) break;
      // Compares only with fields of this record, so a nested record may reuse a name.
      for (const FieldNode& f : t->Fields) {
        if (f.Name == c.Source.PascalName()) Error(c, "Feld-Identifier doppelt");
      }
      t->Fields.push_back({std::string(c.Source.PascalName()), nullptr});
      Next(c);
      Skip(c, PasComma);
    } while (Ok(c) && Token(c) != PasColon);
    Next(c);
    TypeDesc* fieldType = ParseType(c);
    if (!Ok(c) || !fieldType) break;
    for (size_t i = first; i < t->Fields.size(); ++i) {
      t->Fields[i].Type = fieldType;
      size += fieldType->Size;
    }
    // A record beyond 32767 bytes fits in no board memory; its size would wrap.
    if (size > 32767) Error(c, "RECORD zu gross");
    Skip(c, PasSemicolon);
  }
  t->Size = uint16_t(size);
  Next(c);
  return t;
}

TypeDesc* SetType(PascalCompiler& c) {
  Next(c);
  // A set takes 32 bytes whatever its element type, the same amount PushEmptySet pushes as 16
  // words.
  TypeDesc* t = NewType(c.Sym, KindSet, 32);
  ExpectToken(c, PasOf, "OF");
  Next(c);
  t->Element = ParseType(c);
  if (!Ok(c)) return t;
  // KindReal stands in for a missing element type and leads to the default branch, so null is not
  // dereferenced.
  switch (t->Element ? t->Element->Kind : KindReal) {
    case KindSubrange: case KindChar: case KindByte: case KindEnumeration:
      break;
    default:
      Error(c, "einfacher Typ erwartet");
  }
  return t;
}

}  // namespace

// Starts on the first token of a type and, on success, stops on the token after it. Returns null
// for a type it cannot name, so callers test Ok before using the result.
TypeDesc* ParseType(PascalCompiler& c) {
  NestingGuard guard(c, Nest::Type);
  if (!Ok(c)) return nullptr;
  int32_t count;
  switch (Token(c)) {
    case PasLeftParen:
      return EnumerationType(c);
    case PasCaret:
      Next(c);
      return PointerType(c);
    case PasArray:
      return ArrayType(c);
    case PasRecord:
      return RecordType(c);
    case PasSet:
      return SetType(c);
    case PasApostrophe: case PasMinus: case PasInteger: case PasHash:
      return Subrange(c, count);
    case PasIdent: {
      const Lookup found = LookupIdentifier(c.Source, c.Sym.Chain, c.Source.PascalName());
      const IdEntry* e = found.entry;
      if (!e) {
        Error(c, "Bezeichner unbekannt");
        return nullptr;
      }
      if (e->Kind == IdType && found.ordinal < 0) {
        // A type named inside its own definition has no descriptor yet.
        if (!e->Type) Error(c, "Dieser Typ nicht erlaubt");
        Next(c);
        return e->Type;
      }
      // An enumeration value or a constant opens a subrange such as Red..Blue. The count is of use
      // only to ArrayType and is dropped here.
      if (e->Kind == IdType || e->Kind == IdConstant) return Subrange(c, count);
      Error(c, "Dieser Typ nicht erlaubt");
      return nullptr;
    }
  }
  Error(c, "Typ erwartet");
  return nullptr;
}

void ReadConstSection(PascalCompiler& c) {
  Next(c);
  do {
    ExpectToken(c, PasIdent, "Bezeichner");
    if (!Ok(c)) return;
    CheckDuplicate(c.Source, c.Sym.Chain, c.Source.PascalName(), c.Owner);
    // Copied before Next moves the scanner on to another token.
    const std::string name(c.Source.PascalName());
    Next(c);
    ExpectToken(c, PasEqual, "=");
    Next(c);
    const Constant k = ParseConstant(c);
    if (!Ok(c)) return;
    if (k.Code == CodeString) {
      // 79 is also the length StoreIndirect hands to the runtime for strings.
      AddEntry(c.Sym, IdStringConstant, name)->Text = Cut(k.Text, 79);
    } else {
      IdEntry* e = AddEntry(c.Sym, IdConstant, name);
      e->Code = k.Code;
      e->Value = k.Value;
    }
    // The first Next leaves the constant, the second the separator behind it.
    Next(c);
    Next(c);
  } while (Ok(c) && !EndsSection(Token(c)));
}

void ReadTypeSection(PascalCompiler& c) {
  Next(c);
  c.Pending.clear();
  c.InTypeSection = true;
  do {
    ExpectToken(c, PasIdent, "Typ-Bezeichner");
    // Leaves by break, not return, so that InTypeSection and the pending list are reset below.
    if (!Ok(c)) break;
    CheckDuplicate(c.Source, c.Sym.Chain, c.Source.PascalName(), c.Owner);
    IdEntry* e = AddEntry(c.Sym, IdType, c.Source.PascalName());
    Next(c);
    ExpectToken(c, PasEqual, "=");
    Next(c);
    TypeDesc* t = ParseType(c);
    if (!Ok(c)) break;
    // Set only after the whole definition is parsed; until then the empty Type marks the name as
    // unfinished for PointerType and ParseType.
    e->Type = t;
    // Completes the pointers that waited for this name. Erasing moves the next item to index i, so
    // i advances only when nothing was removed.
    for (size_t i = 0; i < c.Pending.size();) {
      if (c.Pending[i].Name == e->Name) {
        c.Pending[i].Pointer->Base = t;
        c.Pending.erase(c.Pending.begin() + long(i));
      } else {
        ++i;
      }
    }
    Next(c);
  } while (Ok(c) && !EndsSection(Token(c)));
  c.InTypeSection = false;
  if (Ok(c) && !c.Pending.empty()) Error(c, "Forward-Typdeklaration fehlt");
  c.Pending.clear();
}

void ReadVarSection(PascalCompiler& c) {
  Next(c);
  std::vector<IdEntry*> group;
  do {
    group.clear();
    do {
      ExpectToken(c, PasIdent, "Var-Bezeichner");
      if (!Ok(c)) return;
      CheckDuplicate(c.Source, c.Sym.Chain, c.Source.PascalName(), c.Owner);
      // Entered before the type is known; the pointers in group must stay valid while further
      // names are added.
      group.push_back(AddEntry(c.Sym, IdVariable, c.Source.PascalName()));
      Next(c);
      Skip(c, PasComma);
    } while (Ok(c) && Token(c) != PasColon);
    Next(c);
    TypeDesc* t = ParseType(c);
    if (!Ok(c)) return;
    // The last name of a group gets the lowest offset.
    for (auto it = group.rbegin(); it != group.rend(); ++it) {
      (*it)->Type = t;
      (*it)->Routine = c.Owner->RoutineNumber;
      (*it)->Offset = c.Owner->FrameSize;
      // With a FrameSize of 4 and a, b of a 2-byte type, b gets offset 4, a gets 6, and FrameSize
      // ends at 8.
      c.Owner->FrameSize = uint16_t(c.Owner->FrameSize + t->Size);
    }
    Next(c);
  } while (Ok(c) && !EndsSection(Token(c)));
}

// Unlike the other sections this is a single list, as in 10, 20; and it ends at the semicolon, not
// at a section keyword.
void ReadLabelSection(PascalCompiler& c, std::vector<DeclaredLabel>& labels) {
  Next(c);
  while (Ok(c) && Token(c) != PasSemicolon) {
    ExpectToken(c, PasInteger, "Label-Zahl");
    if (!Ok(c)) return;
    labels.push_back({c.Source.PascalInt, 0, 0, false});
    Next(c);
    if (Token(c) == PasComma) Next(c);
    else ExpectToken(c, PasSemicolon, ";");
  }
  Next(c);
}

}  // namespace tuko
