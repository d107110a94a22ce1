// Variables, arrays and DEF functions: where they lie on the board, and the code that
// puts their address or their value on the stack.
#include "basic/compiler.h"

namespace tuko {
namespace {

uint16_t SizeOf(const BasicCompiler& c, uint8_t type) {
  return type == BasIntegerName ? 2 : type == BasRealName ? 4 : uint16_t(c.StringLength + 1);
}

// The address of an array element on the stack; the current token is its "(".
void ArrayElement(BasicCompiler& c, const ArrayEntry& a) {
  Next(c);
  const uint16_t s = a.elementSize;
  const bool shifted = s == 2 || s == 4;  // scaled by ASLD instead of a multiplication
  if (a.dimensions == 1) {
    IntegerSimpleExpression(c);
    if (shifted) {
      Room(c, s == 4 ? 9 : 8);
      BasicPullX(c);
      Bytes(c, {0x8F, 0x05});                 // XGDX ASLD
      if (s == 4) Byte(c, 0x05);
      Byte(c, 0xC3);                          // ADDD #base
      Word(c, a.address);
      Byte(c, 0x8F);
      BasicPushX(c);
    } else {
      EmitPushInteger(c, s);
      CallSlot(c, 5);
      Code(c, {0x30, 0xCC, uint8_t(a.address >> 8), uint8_t(a.address), 0xE3, 0x00, 0xED,
               0x00});
    }
  } else {
    uint32_t row = uint32_t(s) * (a.bound[1] + 1u);
    if (a.dimensions == 3) row *= a.bound[2] + 1u;
    EmitPushInteger(c, uint16_t(row));
    IntegerExpression(c);
    CallSlot(c, 5);
    Expect(c, BasComma, "Komma erwartet");
    if (a.dimensions == 3) {
      EmitPushInteger(c, uint16_t(s * (a.bound[2] + 1u)));
      IntegerExpression(c);
      CallSlot(c, 5);
      Expect(c, BasComma, "Komma erwartet");
    }
    IntegerSimpleExpression(c);
    if (shifted) {
      Room(c, s == 4 ? 4 : 3);
      BasicPullX(c);
      Bytes(c, {0x8F, 0x05});
      if (s == 4) Byte(c, 0x05);
    } else {
      EmitPushInteger(c, s);
      CallSlot(c, 5);
      Code(c, {0x38, 0x8F});
    }
    const uint8_t hi = uint8_t(a.address >> 8), lo = uint8_t(a.address);
    if (a.dimensions == 2) {
      Code(c, {0x30, 0xE3, 0x00, 0xC3, hi, lo, 0xED, 0x00});
    } else {
      Room(c, 11);
      Bytes(c, {0x30, 0xE3, 0x00, 0xE3, 0x02, 0xC3, hi, lo, 0xED, 0x02});
      BasicPullX(c);
    }
  }
  Expect(c, BasRightParen, "\")\" erwartet");
}

// The value of an element whose address is on the stack.
void ElementValue(BasicCompiler& c, uint8_t type) {
  if (type == BasIntegerName) {
    PullCodePush(c, {0xEE, 0x00});                     // LDX 0,X
  } else if (type == BasRealName) {
    PullCodePush(c, {0xEC, 0x02, 0xEE, 0x00, 0x37, 0x36});  // LDD 2,X LDX 0,X PSHB PSHA
  } else {
    CallSlot(c, 50);
  }
}

}  // namespace

// At a name token: the variable, and whether an element of it follows; the name and,
// for an element, its index are read past. False after a message.
bool VariableReference(BasicCompiler& c, Variable& v, bool& element) {
  const std::string name(c.source.BasicName());
  v = FindOrCreateVariable(c, name, Token(c));
  Next(c);
  element = Token(c) == BasLeftParen;
  if (element && !v.array) {
    Error(c, "\"(\" verboten");
    return false;
  }
  if (!element && v.array) {
    Error(c, "( erwartet");
    return false;
  }
  if (element) ArrayElement(c, *v.array);
  return true;
}

bool TakeVariableSpace(BasicCompiler& c, uint32_t bytes, uint16_t& address) {
  // The variables must end below $FFFF: the start-up code clears from their end down.
  if (c.VariableCounter + bytes > 0xFFFF) {
    Error(c, "Kein Platz f\x81r Variable");
    return false;
  }
  address = c.VariableCounter;
  c.VariableCounter = uint16_t(c.VariableCounter + bytes);
  return true;
}

const ArrayEntry* FindArray(const BasicCompiler& c, std::string_view name) {
  uint8_t kind;
  uint16_t index;
  if (c.arrays.empty() || !LookupName(c.arrayIndex, name, kind, index)) return nullptr;
  return &c.arrays[index];
}

Variable FindOrCreateVariable(BasicCompiler& c, std::string_view name, uint8_t type) {
  Variable v;
  if (LookupName(c.names, name, v.kind, v.address)) {
    v.array = FindArray(c, name);
    return v;
  }
  if (!TakeVariableSpace(c, SizeOf(c, type), v.address)) return v;
  v.kind = type;
  InsertName(c.names, name, type, v.address);
  if (type == BasStringName) InsertName(c.capacities, name, type, c.StringLength);
  return v;
}

uint8_t StringCapacity(const BasicCompiler& c, const Variable& v, std::string_view name) {
  if (v.array) return uint8_t(v.array->elementSize - 1);
  uint8_t kind;
  uint16_t capacity;
  // A string name that the compiler did not create (an assembler label) holds what a
  // string created now would hold.
  if (LookupName(c.capacities, name, kind, capacity)) return uint8_t(capacity);
  return c.StringLength;
}

bool PushAddress(BasicCompiler& c, uint8_t& capacity) {
  const std::string name(c.source.BasicName());
  const uint8_t type = Token(c);
  Variable v;
  bool element;
  if (!VariableReference(c, v, element)) return false;
  if (!element) EmitPushAddress(c, v.address);
  capacity = type == BasStringName ? StringCapacity(c, v, name) : 0;
  return true;
}

uint8_t PushValue(BasicCompiler& c) {
  const std::string name(c.source.BasicName());
  const uint8_t type = Token(c);
  if (c.InDef && type == BasRealName && c.defParam == name) {
    Next(c);
    EmitPushRealVar(c, c.defParamAddress);
    return BasRealName;
  }
  uint8_t kind;
  uint16_t address;
  if (LookupName(c.names, name, kind, address) && kind == KindDefFunction) {
    // A call leaves the result where its argument was.
    Next(c);
    Expect(c, BasLeftParen, "Klammerauf erwartet");
    RealExpression(c);
    Room(c, 3);
    Byte(c, 0xBD);
    Word(c, address);
    Expect(c, BasRightParen, "Klammerzu erwartet");
    return BasRealName;
  }
  Variable v;
  bool element;
  if (!VariableReference(c, v, element)) return type;
  if (element) {
    ElementValue(c, type);
  } else if (type == BasIntegerName) {
    EmitPushIntegerVar(c, v.address);
  } else if (type == BasRealName) {
    EmitPushRealVar(c, v.address);
  } else {
    EmitPushStringVar(c, v.address);
  }
  return type;
}

// DIM name(b1 [, b2 [, b3]])
void Dim(BasicCompiler& c) {
  Next(c);
  const uint8_t type = Token(c);
  if (type != BasIntegerName && type != BasRealName && type != BasStringName) {
    Error(c, "Variablenname erwartet");
    return;
  }
  ArrayEntry a;
  a.name = ShortName(c.source.BasicName());
  uint8_t kind;
  uint16_t value;
  if (LookupName(c.names, a.name.View(), kind, value)) {
    Error(c, "Variablenname bereits verwendet");
    return;
  }
  Next(c);
  if (!Expect(c, BasLeftParen, "( erwartet")) return;
  uint64_t elements = 1;
  for (;;) {
    if (Token(c) != BasInteger) {
      Error(c, "positive Integer-Zahl erwartet");
      return;
    }
    a.bound[a.dimensions++] = uint16_t(c.source.BasicValue);
    elements *= uint64_t(c.source.BasicValue) + 1;
    Next(c);
    if (a.dimensions == 3 || Token(c) != BasComma) break;
    Next(c);
  }
  if (!Expect(c, BasRightParen, "Klammerzu erwartet")) return;
  a.elementSize = SizeOf(c, type);
  const uint64_t bytes = elements * a.elementSize;
  if (!TakeVariableSpace(c, uint32_t(bytes < 0x10000 ? bytes : 0x10000), a.address)) return;
  InsertName(c.names, a.name.View(), type, a.address);
  InsertName(c.arrayIndex, a.name.View(), type, uint16_t(c.arrays.size()));
  c.arrays.push_back(a);
}

// DEF name(param) = real simple expression: a routine that replaces its real argument
// on the stack by the result.
void Def(BasicCompiler& c) {
  Room(c, 14);  // the jump over the function and its entry code together
  const CodeMark over = EmitForwardJump(c);
  Next(c);
  if (Token(c) != BasRealName) {
    Error(c, "Funktionsname erwartet");
    return;
  }
  const std::string name(c.source.BasicName());
  if (!InsertName(c.names, name, KindDefFunction, c.LocationCounter)) {
    Error(c, "Funktionsname bereits vergeben");
    return;
  }
  Next(c);
  if (!Expect(c, BasLeftParen, "Klammerauf erwartet")) return;
  if (Token(c) != BasRealName) {
    Error(c, "Parametername erwartet");
    return;
  }
  c.defParam = ShortName(c.source.BasicName());
  if (!TakeVariableSpace(c, 4, c.defParamAddress)) return;
  const uint16_t p = c.defParamAddress;
  // TSX LDD 2,X STD p LDD 4,X STD p+2: the argument below the return address
  Bytes(c, {0x30, 0xEC, 0x02, 0xFD, uint8_t(p >> 8), uint8_t(p), 0xEC, 0x04, 0xFD,
            uint8_t((p + 2) >> 8), uint8_t(p + 2)});
  Next(c);
  if (!Expect(c, BasRightParen, "Klammerzu erwartet")) return;
  if (!Expect(c, BasEqual, "Gleichheitszeichen erwartet")) return;
  c.InDef = true;
  RealSimpleExpression(c);
  c.InDef = false;
  // TSX PULA PULB STD 6,X PULA PULB STD 8,X RTS: the result over the argument
  Code(c, {0x30, 0x32, 0x33, 0xED, 0x06, 0x32, 0x33, 0xED, 0x08, 0x39});
  PatchHere(c, over);
}

}  // namespace tuko
