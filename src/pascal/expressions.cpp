// Expressions: recursive descent that emits, while it parses, the code leaving the
// value on the target stack, and gives the value's type.
#include <string>

#include "pascal/compiler.h"

namespace tuko {

namespace {

// Parses by recursive descent from relations through sums and products down to factors, and
// appends the code of the operands before that of their operator, so the target stack follows the
// parse. Each level returns the type of the value it left on top, and that type alone picks the
// next instruction or run-time slot. A variable starts as an address on the stack, which selectors
// move along until a load replaces it with the value. Error records a failure without unwinding,
// so a returned type may be used only once Ok(c) holds.
TypeDesc* Factor(PascalCompiler& c);

bool IsSet(const TypeDesc* t) { return t && t->Kind == KindSet; }

// A BYTE operand of an adding or multiplying operator becomes an INTEGER.
void Widen(PascalCompiler& c, TypeDesc*& t) {
  // Works on the stack top and compares descriptors by identity, so a subrange of BYTE keeps its
  // type and size.
  if (t != c.Sym.ByteType) return;
  WidenByte(c.Emit);
  t = c.Sym.IntegerType;
}

TypeDesc* SetConstructor(PascalCompiler& c) {
  Next(c);
  // The set under construction stays beneath the element values, and a slot folds each one in: [1,
  // 3..5] pushes the empty set, 1, add element, 3, 5, add range.
  PushEmptySet(c.Emit);
  TypeDesc* element = nullptr;
  // Elements are single bytes: an INTEGER gives its low byte.
  auto elementValue = [&]() {
    TypeDesc* t = Expression(c);
    if (Ok(c) && t == c.Sym.IntegerType) {
      NarrowToByte(c.Emit);
      t = c.Sym.ByteType;
    }
    if (Ok(c) && t->Size != 1) Error(c, "falscher Typ");
    return t;
  };
  while (Ok(c) && Token(c) != PasRightBracket) {
    element = elementValue();
    if (!Ok(c)) return nullptr;
    if (Token(c) == PasRange) {
      Next(c);
      elementValue();
      if (!Ok(c)) return nullptr;
      CallSlot(c.Emit, SlotSetAddRange);
    } else {
      CallSlot(c.Emit, SlotSetAddElement);
    }
    Skip(c, PasComma);
  }
  Next(c);
  // 32 bytes have 256 bits, as many as a one-byte element has values. For [] the element type
  // stays null, and SetRelation then skips its check of the left operand of IN.
  TypeDesc* set = NewType(c.Sym, KindSet, 32);
  set->Element = element;
  return set;
}

TypeDesc* Sizeof(PascalCompiler& c) {
  Next(c);
  ExpectToken(c, PasLeftParen, " ( ");
  Next(c);
  // Worked out while compiling: the code gets a word constant and no address. A known name that is
  // neither a variable nor a type gives 0.
  const Lookup found = LookupIdentifier(c.Source, c.Sym.Chain, c.Source.PascalName());
  const IdEntry* e = found.entry;
  if (!e || Token(c) != PasIdent) {
    Error(c, "Bezeichner unbekannt ");
  } else if ((e->Kind == IdVariable || e->Kind == IdType) && e->Type) {
    PushWordConstant(c.Emit, e->Type->Size);
  } else {
    PushWordConstant(c.Emit, 0);
  }
  Next(c);
  ExpectToken(c, PasRightParen, ")");
  Next(c);
  return c.Sym.IntegerType;
}

TypeDesc* CallFunction(PascalCompiler& c, IdEntry& f) {
  if (f.Special == SpecialSizeof) return Sizeof(c);
  const bool standard = f.RoutineNumber == StandardRoutineMark;
  // The frame, with room for the result above parameters and locals, is reserved before the
  // arguments are pushed beneath it. Assignment later finds the result at offset FrameSize.
  if (!standard) ReserveFrame(c, f, f.ResultType->Size);
  // An entry that is its own Params has no parameters. ArgumentList does its own Next past the
  // name, so this branch has to do it here.
  if (f.Params == &f) Next(c);
  else ArgumentList(c, f);
  if (!Ok(c)) return nullptr;
  // Has to follow the arguments, which are still read through the caller's frame cells: a function
  // calling itself with N - 1 needs its own N first.
  if (!standard) EnterFrame(c.Emit, f.RoutineNumber);
  CallRuntime(c.Emit, f.EntryAddress);
  return f.ResultType;
}

TypeDesc* IdentifierFactor(PascalCompiler& c) {
  const Lookup found = LookupIdentifier(c.Source, c.Sym.Chain, c.Source.PascalName());
  IdEntry* e = found.entry;
  if (!e) {
    Error(c, "Bezeichner unbekannt");
    return nullptr;
  }
  switch (e->Kind) {
    case IdVariable: {
      PushAddressOf(c, *e);
      Next(c);
      TypeDesc* t = Selectors(c, e->Type);
      if (!Ok(c)) return nullptr;
      // Uses the type Selectors ended on, so A[3] loads one element and not the array.
      LoadIndirect(c.Emit, t->Size, t == c.Sym.StringType);
      return t;
    }
    case IdType:
      // An enumeration value is found as its type's entry plus an ordinal; a negative ordinal
      // means the bare type name, which has no value.
      if (found.ordinal < 0) {
        Error(c, "Bezeichner nicht erlaubt");
        return nullptr;
      }
      PushByteConstant(c.Emit, uint8_t(found.ordinal));
      Next(c);
      return e->Type;
    case IdConstant:
      // The width pushed must agree with the type returned, because later code is chosen from the
      // type without looking at the stack.
      if (e->Code == CodeChar || e->Code == CodeByte) PushByteConstant(c.Emit, uint8_t(e->Value));
      else PushWordConstant(c.Emit, e->Value);
      Next(c);
      return TypeOfCode(c.Sym, e->Code);
    case IdStringConstant:
      PushStringConstant(c.Emit, e->Text);
      Next(c);
      return c.Sym.StringType;
    case IdFunction:
      return CallFunction(c, *e);
    case IdProcedure:
      break;
  }
  Error(c, "Bezeichner unbekannt");
  return nullptr;
}

// Every recursion of an expression runs through a factor.
TypeDesc* Factor(PascalCompiler& c) {
  // The guard stands before any token is taken, and the check after it stops the descent once an
  // error is recorded.
  NestingGuard guard(c, Nest::Expression);
  if (!Ok(c)) return nullptr;
  switch (Token(c)) {
    case PasLeftParen: {
      Next(c);
      TypeDesc* t = Expression(c);
      ExpectToken(c, PasRightParen, ")");
      Next(c);
      return t;
    }
    case PasLeftBracket:
      return SetConstructor(c);
    case PasApostrophe: case PasHash: {
      const Constant k = ParseConstant(c);
      if (!Ok(c)) return nullptr;
      if (k.Code == CodeChar) PushByteConstant(c.Emit, uint8_t(k.Value));
      else PushStringConstant(c.Emit, k.Text);
      Next(c);
      return k.Code == CodeChar ? c.Sym.CharType : c.Sym.StringType;
    }
    case PasNot: {
      Next(c);
      // Takes a factor and not an expression, so NOT A AND B means (NOT A) AND B.
      TypeDesc* t = Factor(c);
      if (!Ok(c)) return nullptr;
      CheckTypes(c.Source, t, c.Sym.BooleanType);
      NotBoolean(c.Emit);
      return c.Sym.BooleanType;
    }
    case PasInteger: {
      const uint16_t v = c.Source.PascalInt;
      Next(c);
      // A literal gets the smallest type that holds it: 255 is a BYTE, 256 an INTEGER. Operators
      // widen later, so 200 + 100 is added in words and gives 300.
      if (v > 255) {
        PushWordConstant(c.Emit, v);
        return c.Sym.IntegerType;
      }
      PushByteConstant(c.Emit, uint8_t(v));
      return c.Sym.ByteType;
    }
    case PasReal:
      PushRealConstant(c.Emit, c.Source.PascalReal);
      Next(c);
      return c.Sym.RealType;
    case PasIdent:
      return IdentifierFactor(c);
  }
  Error(c, "Faktor erwartet");
  return nullptr;
}

TypeDesc* Term(PascalCompiler& c) {
  TypeDesc* t = Factor(c);
  for (;;) {
    const uint8_t op = Token(c);
    if (!Ok(c) || (op != PasStar && op != PasSlash && op != PasDiv && op != PasMod &&
                   op != PasAnd)) {
      break;
    }
    // AND and the intersection of sets are the operators here that take operands which are not
    // numbers.
    if (op != PasAnd && !(IsSet(t) && op == PasStar)) CheckArithmetic(c, t);
    // The left operand must be widened now, while it is the stack top; after the next Factor the
    // right one covers it.
    Widen(c, t);
    Next(c);
    TypeDesc* r = Factor(c);
    if (!Ok(c)) break;
    Widen(c, r);
    CheckTypes(c.Source, t, r);
    if (!Ok(c)) break;
    // Both sides were widened, so this branch serves BYTE operands too. A slash between integers
    // ends in the default error.
    if (t == c.Sym.IntegerType) {
      switch (op) {
        case PasStar: CallSlot(c.Emit, SlotMultiply); break;
        case PasDiv: CallSlot(c.Emit, SlotDivide); break;
        case PasMod: CallSlot(c.Emit, SlotModulo); break;
        default: Error(c, "Operation nicht erlaubt ");
      }
    } else if (t == c.Sym.RealType) {
      if (op == PasStar) CallSlot(c.Emit, SlotRealMultiply);
      else if (op == PasSlash) CallSlot(c.Emit, SlotRealDivide);
      else Error(c, "Operation nicht erlaubt");
    } else if (t == c.Sym.BooleanType && op == PasAnd) {
      // The code of both operands has run by now: AND does not skip the right one when the left is
      // FALSE.
      AndBooleans(c.Emit);
    } else if (IsSet(t) && op == PasStar) {
      CallSlot(c.Emit, SlotSetIntersection);
    } else {
      Error(c, "Operation f\x81r diesen Typ verboten");
    }
  }
  return Ok(c) ? t : nullptr;
}

TypeDesc* SimpleExpression(PascalCompiler& c) {
  const uint8_t sign = Token(c);
  const bool signed_ = sign == PasPlus || sign == PasMinus;
  if (signed_) Next(c);
  TypeDesc* t = Term(c);
  if (!Ok(c)) return nullptr;
  // The sign covers the whole first term but not the sum: -A * B + C is (-(A * B)) + C. A BYTE is
  // widened first, so -200 comes out as a word.
  if (sign == PasMinus) {
    if (t == c.Sym.ByteType || t == c.Sym.IntegerType) {
      Widen(c, t);
      NegateWord(c.Emit);
    } else if (t == c.Sym.RealType) {
      NegateReal(c.Emit);
    } else {
      Error(c, " - nicht erlaubt ");
    }
  }
  // A plus emits nothing, yet its operand must still be a number.
  if (signed_) CheckArithmetic(c, t);
  for (;;) {
    const uint8_t op = Token(c);
    if (!Ok(c) || (op != PasPlus && op != PasMinus && op != PasOr)) break;
    Widen(c, t);
    Next(c);
    TypeDesc* r = Term(c);
    if (!Ok(c)) break;
    Widen(c, r);
    CheckTypes(c.Source, t, r);
    if (!Ok(c)) break;
    if (t == c.Sym.IntegerType) {
      if (op == PasPlus) AddWords(c.Emit);
      else if (op == PasMinus) SubtractWords(c.Emit);
      else Error(c, "Operation nicht erlaubt ");
    } else if (t == c.Sym.RealType) {
      if (op == PasPlus) CallSlot(c.Emit, SlotRealAdd);
      else if (op == PasMinus) CallSlot(c.Emit, SlotRealSubtract);
      else Error(c, "Operation nicht erlaubt");
    } else if (t == c.Sym.BooleanType && op == PasOr) {
      OrBooleans(c.Emit);
    } else if (IsSet(t)) {
      if (op == PasPlus) CallSlot(c.Emit, SlotSetUnion);
      else if (op == PasMinus) CallSlot(c.Emit, SlotSetDifference);
      else Error(c, "Operation nicht erlaubt");
    } else {
      Error(c, "Operation f\x81r diesen Typ verboten");
    }
  }
  return Ok(c) ? t : nullptr;
}

bool IsRelation(uint8_t token) {
  // Relies on the relation tokens standing together in the token enumeration, from PasLess to
  // PasGreaterEqual; IN lies outside that range.
  return (token >= PasLess && token <= PasGreaterEqual) || token == PasIn;
}

void SetRelation(PascalCompiler& c, uint8_t op, const TypeDesc* l, const TypeDesc* r) {
  if (op == PasIn) {
    // For IN the left side is an element, so it is checked against the element type and not
    // against the set.
    if (r->Element) CheckTypes(c.Source, l, r->Element);
  } else {
    CheckTypes(c.Source, l, r);
  }
  if (!Ok(c)) return;
  switch (op) {
    case PasLessEqual: CallSlot(c.Emit, SlotSetIncluded); break;
    case PasGreaterEqual: CallSlot(c.Emit, SlotSetIncludes); break;
    case PasIn: CallSlot(c.Emit, SlotSetIn); break;
    case PasEqual: CompareSetsEqual(c.Emit, true); break;
    case PasNotEqual: CompareSetsEqual(c.Emit, false); break;
    default: Error(c, "Operation f\x81r Mengen nicht erlaubt");
  }
}

// The branch that holds when the relation does: unsigned for one-byte values.
uint8_t RelationBranch(uint8_t op, bool unsignedCompare) {
  // A signed branch would read the byte 200 as -56 and put it below 100; BHI keeps it above. The
  // default serves >=, since Expression deals with IN before coming here.
  switch (op) {
    case PasLess: return unsignedCompare ? 0x25 : 0x2D;          // BCS / BLT
    case PasLessEqual: return unsignedCompare ? 0x23 : 0x2F;     // BLS / BLE
    case PasEqual: return 0x27;                                  // BEQ
    case PasNotEqual: return 0x26;                               // BNE
    case PasGreater: return unsignedCompare ? 0x22 : 0x2E;       // BHI / BGT
    default: return unsignedCompare ? 0x24 : 0x2C;               // BCC / BGE
  }
}

// Index brackets of an array or a string whose address is on the stack.
TypeDesc* Index(PascalCompiler& c, TypeDesc* t) {
  Next(c);
  TypeDesc* i = Expression(c);
  if (!Ok(c)) return nullptr;
  const bool string = t == c.Sym.StringType;
  if (string) {
    if (i != c.Sym.IntegerType) CheckTypes(c.Source, i, c.Sym.ByteType);
  } else {
    // A subrange index is checked by its base type; its lower bound is taken off further down.
    const TypeDesc* b = t->Index && t->Index->Kind == KindSubrange ? t->Index->Base : t->Index;
    if (i == c.Sym.IntegerType && b == c.Sym.ByteType) {
      // a word index into a byte range takes no conversion
    } else if (i == c.Sym.ByteType && b == c.Sym.IntegerType) {
      Widen(c, i);
    } else {
      CheckTypes(c.Source, i, b);
    }
  }
  if (!Ok(c)) return nullptr;
  // The address sum needs a word. The stack grows downward and words have their high byte first,
  // so a zero pushed last becomes the high byte: 5 turns into $0005.
  if (i->Size == 1) PushByteConstant(c.Emit, 0);
  // For ARRAY [3..9] OF INTEGER, index 5 gives 5 - 3 = 2, scaled to 4 bytes. A negative bound
  // works modulo 65536. Strings skip this, so S[1] is the byte one past the address.
  if (!string && t->Low != 0) {
    PushWordConstant(c.Emit, uint16_t(t->Low));
    SubtractWords(c.Emit);
  }
  const uint16_t e = string ? 1 : t->Element->Size;
  // Sizes 2, 4 and 8 are shifted, size 1 needs nothing, and others, such as 6, go through the
  // multiply slot.
  if (e == 2) ScaleWord(c.Emit, 1);
  else if (e == 4) ScaleWord(c.Emit, 2);
  else if (e == 8) ScaleWord(c.Emit, 3);
  else if (e != 1) {
    PushWordConstant(c.Emit, e);
    CallSlot(c.Emit, SlotMultiply);
  }
  AddWords(c.Emit);
  // A[I, J] is A[I][J]: the comma stands for the next opening bracket.
  if (Token(c) == PasComma) {
    // Next is not called here: Selectors sees the bracket and calls Index again, whose own Next
    // steps over the comma.
    c.Source.PascalToken = PasLeftBracket;
  } else {
    ExpectToken(c, PasRightBracket, "]");
    Next(c);
  }
  return string ? c.Sym.CharType : t->Element;
}

TypeDesc* Field(PascalCompiler& c, TypeDesc* t) {
  Next(c);
  ExpectToken(c, PasIdent, "Komponenten-Bezeichner");
  if (!Ok(c)) return nullptr;
  uint16_t offset = 0;
  const FieldNode* field = nullptr;
  // Fields lie packed in order of declaration, so the offset is the sum of the sizes before the
  // match: after a BYTE and an INTEGER the third field is at 3.
  for (const FieldNode& f : t->Fields) {
    if (f.Name == c.Source.PascalName()) {
      field = &f;
      break;
    }
    offset = uint16_t(offset + f.Type->Size);
  }
  if (!field) {
    Error(c, "Komponente unbekannt");
    return nullptr;
  }
  Next(c);
  if (offset != 0) AddToAddress(c.Emit, offset);
  return field->Type;
}

}  // namespace

TypeDesc* Expression(PascalCompiler& c) {
  TypeDesc* l = SimpleExpression(c);
  // Takes at most one relation; in A = B = C the second sign is left for the caller to deal with.
  if (!Ok(c) || !IsRelation(Token(c))) return l;
  const uint8_t op = Token(c);
  Next(c);
  TypeDesc* r = SimpleExpression(c);
  if (!Ok(c)) return nullptr;
  // The right operand decides, because with IN the left one is an element and no set.
  if (IsSet(r)) {
    SetRelation(c, op, l, r);
    return Ok(c) ? c.Sym.BooleanType : nullptr;
  }
  // IN has no scalar form: its right operand must be a set.
  if (op == PasIn) {
    Error(c, "Menge erwartet");
    return nullptr;
  }
  // Widening works on the stack top, which is the right operand here; a left BYTE already lies
  // beneath it.
  if (r == c.Sym.ByteType && l == c.Sym.IntegerType) Widen(c, r);
  if (l->Size == 1 && r->Size == 1) CompareBytes(c.Emit);
  else if (l == c.Sym.IntegerType || l->Kind == KindPointer) CompareWords(c.Emit);
  else if (l == c.Sym.RealType) CallSlot(c.Emit, SlotRealCompare);
  else if (l == c.Sym.StringType) CallSlot(c.Emit, SlotCompareString);
  else {
    // Arrays, records and other types without a compare of their own are compared as blocks of
    // l->Size bytes.
    PushWordConstant(c.Emit, l->Size);
    CallSlot(c.Emit, SlotCompareBlock);
  }
  CheckTypes(c.Source, l, r);
  if (!Ok(c)) return nullptr;
  // Reads the condition codes of the compare, so nothing may be emitted in between; CheckTypes
  // gets only the source and cannot emit.
  BooleanFromFlags(c.Emit, RelationBranch(op, l->Size == 1));
  return c.Sym.BooleanType;
}

TypeDesc* Selectors(PascalCompiler& c, TypeDesc* t) {
  // While the loop runs, the stack top is the address of an object of type t. A token that does
  // not fit t ends the loop and is left to the caller.
  while (Ok(c) && t) {
    const uint8_t token = Token(c);
    if ((t->Kind == KindArray || t == c.Sym.StringType) && token == PasLeftBracket) {
      t = Index(c, t);
    } else if (t->Kind == KindRecord && token == PasPeriod) {
      t = Field(c, t);
    } else if (t->Kind == KindPointer && token == PasCaret) {
      Next(c);
      Dereference(c.Emit);
      // The predefined POINTER points at nothing of a known type.
      if (!t->Base) Error(c, "Basistyp unbekannt");
      // A null base ends the loop too, and with the error recorded the result is null.
      t = t->Base;
    } else {
      break;
    }
  }
  return Ok(c) ? t : nullptr;
}

bool Coerce(PascalCompiler& c, const TypeDesc* target, TypeDesc*& source) {
  // True means the value was converted; false means nothing was emitted and the caller still has
  // to check the types. INTEGER to BYTE keeps the low byte: 300 becomes 44.
  if (target == c.Sym.ByteType && source == c.Sym.IntegerType) {
    NarrowToByte(c.Emit);
  } else if (target == c.Sym.IntegerType && source == c.Sym.ByteType) {
    WidenByte(c.Emit);
  } else if (target == c.Sym.StringType && source == c.Sym.CharType) {
    // A 1 on top of the character makes it a string of length 1. The source type is updated
    // because ArgumentList tests it for STRING afterwards.
    PushOne(c.Emit);
    source = c.Sym.StringType;
  } else {
    return false;
  }
  return true;
}

void BooleanCondition(PascalCompiler& c) {
  TypeDesc* t = Expression(c);
  if (!Ok(c)) return;
  if (t != c.Sym.BooleanType) Error(c, " Boolean-Typ erwartet");
  // Leaves the answer in the flags for the branch that the calling statement emits next, so no
  // other code may come between them.
  TestBoolean(c.Emit);
}

void CheckArithmetic(PascalCompiler& c, const TypeDesc* t) {
  // A null type comes from an operand that already failed, so no second error is raised.
  if (!t) return;
  const TypeDesc* base = t->Kind == KindSubrange ? t->Base : nullptr;
  if (t == c.Sym.IntegerType || t == c.Sym.ByteType || t == c.Sym.RealType ||
      base == c.Sym.IntegerType || base == c.Sym.ByteType) {
    return;
  }
  Error(c, "Rechnen mit diesem Typ nicht erlaubt");
}

void CheckOrdinal(PascalCompiler& c, const TypeDesc* t) {
  // A null type, which FOR passes for a name that is no variable, is treated as REAL to reach the
  // error.
  switch (t ? t->Kind : KindReal) {
    case KindSubrange: case KindInteger: case KindChar: case KindByte: case KindEnumeration:
      return;
    default:
      Error(c, "Integer erwartet");
  }
}

void PushAddressOf(PascalCompiler& c, const IdEntry& v) {
  // The slot of a reference parameter holds the address ArgumentList pushed, so that address is
  // loaded instead of computed from the frame.
  if (v.IsReference) PushReferenceAddress(c.Emit, v.Routine, v.Offset);
  else PushVariableAddress(c.Emit, v.Routine, v.Offset);
}

void ReserveFrame(PascalCompiler& c, IdEntry& routine, uint16_t extra) {
  // While the routine is still listed as forward its frame size is unknown, so the reservation is
  // a placeholder whose mark is kept for patching.
  if (routine.IsForward) {
    for (ForwardRoutine& f : c.Forwards) {
      if (f.Entry == &routine) {
        f.Fixups.push_back(ReserveStackPlaceholder(c.Emit));
        return;
      }
    }
  }
  // The pushed arguments take up the parameter part themselves: frame 10, parameters 4 and result
  // 2 reserve 8, and the arguments bring it to 12.
  ReserveStack(c.Emit, uint16_t(routine.FrameSize + extra - routine.ParamSize));
}

void ArgumentList(PascalCompiler& c, IdEntry& r) {
  Next(c);
  ExpectToken(c, PasLeftParen, " ( ");
  const bool standard = r.RoutineNumber == StandardRoutineMark;
  for (size_t n = 0; n < r.ParamOrder.size() && Ok(c); ++n) {
    const IdEntry& param = *r.ParamOrder[n];
    // Steps over the opening parenthesis the first time and over the comma after that.
    Next(c);
    if (param.IsReference) {
      const Lookup found = Token(c) == PasIdent
                               ? LookupIdentifier(c.Source, c.Sym.Chain, c.Source.PascalName())
                               : Lookup{};
      if (!found.entry) {
        Error(c, "Bezeichner unbekannt");
        return;
      }
      if (found.entry->Kind != IdVariable) {
        Error(c, "Variable erwartet");
        return;
      }
      PushAddressOf(c, *found.entry);
      Next(c);
      TypeDesc* t = Selectors(c, found.entry->Type);
      // No Coerce here: it converts a value on the stack, and what lies there is an address.
      CheckTypes(c.Source, param.Type, t);
    } else {
      TypeDesc* t = Expression(c);
      if (!Ok(c)) return;
      if (!Coerce(c, param.Type, t)) CheckTypes(c.Source, param.Type, t);
      // Tests the type after Coerce, so a CHAR passed as STRING is included. Standard routines
      // take the string as it was pushed.
      if (t == c.Sym.StringType && !standard) CallSlot(c.Emit, SlotStringParameter);
    }
    if (n + 1 < r.ParamOrder.size()) ExpectToken(c, PasComma, ",");
  }
  ExpectToken(c, PasRightParen, ")");
  Next(c);
}

}  // namespace tuko
