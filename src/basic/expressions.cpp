// Integer, real and string expressions and conditions. One procedure a grammar rule;
// each leaves one value of its kind on the stack.
#include "basic/compiler.h"

namespace tuko {
namespace {

bool IsComparison(uint8_t token) { return token >= BasEqual && token <= BasGreaterEqual; }
bool IsMultiplying(uint8_t t) {
  return t == BasStar || t == BasSlash || t == BasDiv || t == BasMod || t == BasAnd;
}
bool IsAdding(uint8_t t) { return t == BasPlus || t == BasMinus || t == BasOr; }

void OpenArgument(BasicCompiler& c) {
  Next(c);
  Expect(c, BasLeftParen, "Klammerauf erwartet");
}
void CloseArgument(BasicCompiler& c) { Expect(c, BasRightParen, "Klammerzu erwartet"); }
void Comma(BasicCompiler& c) { Expect(c, BasComma, "Komma erwartet"); }

// "(" an integer simple expression ")"
void IntegerArgument(BasicCompiler& c) {
  OpenArgument(c);
  IntegerSimpleExpression(c);
  CloseArgument(c);
}
// "(" a real simple expression ")"
void RealArgument(BasicCompiler& c) {
  OpenArgument(c);
  RealSimpleExpression(c);
  CloseArgument(c);
}
// "(" a string expression ")"
void StringArgument(BasicCompiler& c) {
  OpenArgument(c);
  StringExpression(c);
  CloseArgument(c);
}

// ADDR(name): the address of a name already in use, of any kind.
void AddressOf(BasicCompiler& c) {
  OpenArgument(c);
  const uint8_t t = Token(c);
  if (t != BasIntegerName && t != BasRealName && t != BasStringName) {
    Error(c, "Variablenname erwartet");
    return;
  }
  const ShortName name(c.source.BasicName());
  uint8_t kind;
  uint16_t value;
  if (!LookupName(c.names, name.View(), kind, value)) {
    Error(c, "Bezeichner noch nicht benutzt");
    return;
  }
  Room(c, 4);
  Byte(c, 0xCE);
  EmitLabelAddress(c, name);  // a DATA label's address is known once the area is placed
  BasicPushX(c);
  Next(c);
  CloseArgument(c);
}

// The functions with an integer result. False when the token is none of them.
bool IntegerFunction(BasicCompiler& c) {
  switch (Token(c)) {
    case BasPeek:  // LDAB 0,X CLRA
      IntegerArgument(c);
      PullCodePush(c, {0xE6, 0x00, 0x4F, 0x8F});
      return true;
    case BasWpeek:
      IntegerArgument(c);
      PullCodePush(c, {0xEE, 0x00});
      return true;
    case BasAbs:  // TSTA BPL +5 COMA COMB ADDD #1
      IntegerArgument(c);
      PullCodePush(c, {0x8F, 0x4D, 0x2A, 0x05, 0x43, 0x53, 0xC3, 0x00, 0x01, 0x8F});
      return true;
    case BasSqr:  // the square: the value twice, multiplied
      IntegerArgument(c);
      PullCode(c, {0x3C, 0x3C});
      CallSlot(c, 5);
      return true;
    case BasBitand:
    case BasBitor:
    case BasBiteor: {
      const uint8_t f = Token(c);
      OpenArgument(c);
      IntegerSimpleExpression(c);
      Comma(c);
      IntegerSimpleExpression(c);
      CloseArgument(c);
      CallSlot(c, f == BasBitand ? 48 : f == BasBitor ? 47 : 80);
      return true;
    }
    case BasBitnot:
      IntegerArgument(c);
      CallSlot(c, 81);
      return true;
    case BasLen:
      StringArgument(c);
      CallSlot(c, 49);
      return true;
    case BasAsc:  // the first character (0 for "") in the place of the string
      StringArgument(c);
      Room(c, 11);
      Bytes(c, {0x33, 0x30, 0x3A, 0x5D, 0x27, 0x01, 0x33, 0x4F, 0x35, 0x8F});
      BasicPushX(c);
      return true;
    case BasPos:
      OpenArgument(c);
      StringExpression(c);
      Comma(c);
      StringExpression(c);
      CloseArgument(c);
      CallSlot(c, 54);
      return true;
    case BasAddr:
      AddressOf(c);
      return true;
    case BasKeypress:  // one byte, widened
      Next(c);
      CallSlot(c, 19);
      Code(c, {0x4F, 0x36});
      return true;
    case BasReadtimer:
      Next(c);
      CallSlot(c, 70);
      return true;
    case BasAwaited:
      Next(c);
      IntegerSimpleExpression(c);
      CallSlot(c, 90);
      Code(c, {0x4F, 0x36});
      return true;
    default:
      return false;
  }
}

// The functions with a real result. False when the token is none of them.
bool RealFunction(BasicCompiler& c) {
  const uint8_t f = Token(c);
  if (f >= BasSin && f <= BasLn) {
    RealArgument(c);
    CallSlot(c, 38 + (f - BasSin));
    return true;
  }
  switch (f) {
    case BasSqr: RealArgument(c); CallSlot(c, 33); return true;
    case BasSqrt: RealArgument(c); CallSlot(c, 34); return true;
    case BasTrunc: RealArgument(c); CallSlot(c, 35); return true;
    case BasFrac: RealArgument(c); CallSlot(c, 36); return true;
    case BasSgn:  // -1.0, 0.0 or 1.0: the sign kept, the mantissa and exponent of 1
      RealArgument(c);
      Code(c, {0x30, 0xEC, 0x00, 0x27, 0x09, 0x84, 0xC0, 0x5F, 0xED, 0x00, 0x4F, 0x5C, 0xED,
               0x02});
      return true;
    case BasAbs:  // the sign bit cleared
      RealArgument(c);
      PullCodePush(c, {0x8F, 0x84, 0x7F, 0x8F});
      return true;
    case BasVal:
      StringArgument(c);
      CallSlot(c, 26);
      return true;
    case BasEepromRRead:
      IntegerArgument(c);
      CallSlot(c, 96);
      return true;
    default:
      return false;
  }
}

// A numeric constant, negated when the sign before it is folded into it.
double ConstantValue(const BasicCompiler& c, bool negate) {
  return negate ? -c.source.BasicValue : c.source.BasicValue;
}

// True when the factor was a constant that took the leading sign.
bool IntegerFactor(BasicCompiler& c, bool negate) {
  Nesting level(c);
  if (level.Deep()) return false;
  const uint8_t t = Token(c);
  switch (t) {
    case BasInteger: {
      const double v = ConstantValue(c, negate);
      if (v >= 65536 || v < -32768) Error(c, "Integerzahl zu gro\xE1");
      else EmitPushInteger(c, uint16_t(int32_t(v)));
      Next(c);
      return true;
    }
    case BasIntegerName:
    case BasRealName:
      if (PushValue(c) != BasIntegerName) CallSlot(c, 31);
      return false;
    case BasStringName:
      Error(c, "Stringvariable verboten");
      return false;
    case BasLeftParen:
      Next(c);
      IntegerExpression(c);
      Expect(c, BasRightParen, "Klammerzu erwartet");
      return false;
    case BasNot:
      Next(c);
      IntegerFactor(c, false);
      EmitIntegerNot(c);
      return false;
    case BasMinus:
      Next(c);
      IntegerFactor(c, false);
      EmitIntegerNegate(c);
      return false;
    default:
      break;
  }
  if (IntegerFunction(c)) return false;
  if ((t >= BasSin && t <= BasTrunc) || t == BasEepromRRead) {
    RealFunction(c);
    CallSlot(c, 31);
    return false;
  }
  Error(c, "Zahl/Funktion erwartet");
  return false;
}

bool IntegerTerm(BasicCompiler& c, bool negate) {
  const bool folded = IntegerFactor(c, negate);
  for (;;) {
    const uint8_t op = Token(c);
    if (!IsMultiplying(op)) return folded;
    Next(c);
    if (op == BasAnd) CallSlot(c, 8);
    IntegerFactor(c, false);
    switch (op) {
      case BasStar: CallSlot(c, 5); break;
      case BasSlash:
      case BasDiv: CallSlot(c, 6); break;
      case BasMod: CallSlot(c, 7); break;
      default:
        CallSlot(c, 8);
        EmitIntegerLogic(c, BasAnd);
    }
  }
}

bool RealFactor(BasicCompiler& c, bool negate) {
  Nesting level(c);
  if (level.Deep()) return false;
  switch (Token(c)) {
    case BasInteger:
    case BasReal:
      EmitPushReal(c, ToBoardReal(ConstantValue(c, negate)));
      Next(c);
      return true;
    case BasIntegerName:
      PushValue(c);
      CallSlot(c, 32);
      return false;
    case BasRealName:
      PushValue(c);
      return false;
    case BasStringName:
      Error(c, "Stringvariable verboten");
      return false;
    case BasLeftParen:
      Next(c);
      RealSimpleExpression(c);
      Expect(c, BasRightParen, "Klammerzu erwartet");
      return false;
    case BasNot:
      Next(c);
      RealFactor(c, false);
      EmitRealNot(c);
      return false;
    case BasMinus:
      Next(c);
      RealFactor(c, false);
      EmitRealNegate(c);
      return false;
    default:
      break;
  }
  if (RealFunction(c)) return false;
  if (IntegerFunction(c)) {
    CallSlot(c, 32);
    return false;
  }
  Error(c, "Zahl/Funktion erwartet");
  return false;
}

bool RealTerm(BasicCompiler& c, bool negate) {
  const bool folded = RealFactor(c, negate);
  for (;;) {
    const uint8_t op = Token(c);
    if (!IsMultiplying(op)) return folded;
    Next(c);
    if (op == BasMod) CallSlot(c, 31);
    RealFactor(c, false);
    switch (op) {
      case BasStar: CallSlot(c, 29); break;
      case BasSlash:
      case BasDiv: CallSlot(c, 30); break;
      case BasMod:  // the integer remainder of the two as a real
        CallSlot(c, 31);
        CallSlot(c, 7);
        CallSlot(c, 32);
        break;
      default: EmitRealAnd(c);
    }
  }
}

// The optional sign of a simple expression: true for "-".
bool Sign(BasicCompiler& c) {
  if (Token(c) == BasPlus) {
    Next(c);
    return false;
  }
  if (Token(c) != BasMinus) return false;
  Next(c);
  return true;
}

// A string followed by its comparison with a second one, as an integer truth value.
void StringComparison(BasicCompiler& c) {
  StringExpression(c);
  const uint8_t op = Token(c);
  if (!IsComparison(op)) {
    Error(c, "Vergleichsoperator erwartet");
    return;
  }
  Next(c);
  StringExpression(c);
  EmitStringCompare(c, op);
}

void ConditionAtom(BasicCompiler& c) {
  Nesting level(c);
  if (level.Deep()) return;
  const uint8_t t = Token(c);
  if (t == BasLeftParen) {
    Next(c);
    Condition(c);
    Expect(c, BasRightParen, "Klammerzu erwartet");
  } else if (t == BasNot) {
    Next(c);
    ConditionAtom(c);
    EmitConditionNot(c);
  } else if (IsNumericStart(t)) {
    RealExpression(c);
    CallSlot(c, 9);
  } else if (IsStringStart(t)) {
    StringComparison(c);
  } else {
    Error(c, "Bedingung erwartet");
  }
}

void ConditionAnd(BasicCompiler& c) {
  ConditionAtom(c);
  while (Token(c) == BasAnd) {
    Next(c);
    ConditionAtom(c);
    EmitConditionLogic(c, BasAnd);
  }
}

// STR$(r [\ w [\ d]]): the real with its width and digits as a string.
void StrFunction(BasicCompiler& c) {
  OpenArgument(c);
  RealSimpleExpression(c);
  RealFormat(c, [](BasicCompiler& k) { Code(k, {0x4F, 0x36, 0x36}); });  // no digits: 0
  CloseArgument(c);
  CallSlot(c, 25);
}

void StringFactor(BasicCompiler& c) {
  Nesting level(c);
  if (level.Deep()) return;
  switch (Token(c)) {
    case BasLeftParen:
      Next(c);
      StringExpression(c);
      Expect(c, BasRightParen, "Klammerzu erwartet");
      break;
    case BasQuote:
      EmitStringLiteral(c, StringLiteralText(c));
      break;
    case BasStringName:
      PushValue(c);
      break;
    case BasStr:
      StrFunction(c);
      break;
    case BasMid:
      OpenArgument(c);
      StringExpression(c);
      Comma(c);
      IntegerSimpleExpression(c);
      Comma(c);
      IntegerSimpleExpression(c);
      CloseArgument(c);
      CallSlot(c, 53);
      break;
    case BasLeft:
      OpenArgument(c);
      StringExpression(c);
      EmitPushInteger(c, 1);
      Comma(c);
      IntegerSimpleExpression(c);
      CloseArgument(c);
      CallSlot(c, 53);
      break;
    case BasRight:  // start = length - n + 1 written below the count
      OpenArgument(c);
      StringExpression(c);
      Comma(c);
      IntegerSimpleExpression(c);
      CloseArgument(c);
      // Worked out in one byte, the start of an n beyond the length would wrap past the
      // string's end and give ''; such an n (also 256 or more) starts at 1, the whole
      // string. A negative n stays the count, which gives ''.
      PullCode(c, {0x3C, 0x3C, 0x30,  // PSHX PSHX TSX: count n on top, n below it
                   0x5F,              // CLRB          start - 1 for the whole string
                   0x6D, 0x02,        // TST 2,X       n's high byte
                   0x26, 0x07,        // BNE START
                   0xE6, 0x04,        // LDAB 4,X      the length
                   0xE0, 0x03,        // SUBB 3,X      - n
                   0x24, 0x01,        // BCC START
                   0x5F,              // CLRB          n beyond the length
                   0x5C,              // START INCB
                   0xE7, 0x03,        // STAB 3,X
                   0x6F, 0x02});      // CLR 2,X       the start's high byte
      CallSlot(c, 53);
      break;
    case BasChr:  // the low byte under a length byte of 1
      Next(c);
      IntegerSimpleExpression(c);
      Code(c, {0x32, 0x86, 0x01, 0x36});
      break;
    case BasEepromSRead:
      Next(c);
      IntegerSimpleExpression(c);
      CallSlot(c, 50);
      break;
    default:
      Error(c, "String erwartet");
  }
}

}  // namespace

bool IsNumericStart(uint8_t t) {
  return t == BasIntegerName || t == BasRealName || t == BasInteger || t == BasReal ||
         (t >= BasSin && t <= BasWpeek);
}

bool IsStringStart(uint8_t t) {
  return t == BasStringName || t == BasQuote || (t >= BasChr && t <= BasMid);
}

void IntegerSimpleExpression(BasicCompiler& c) {
  const bool negate = Sign(c);
  if (!IntegerTerm(c, negate) && negate) EmitIntegerNegate(c);
  for (;;) {
    const uint8_t op = Token(c);
    if (!IsAdding(op)) return;
    Next(c);
    if (op == BasOr) CallSlot(c, 8);
    IntegerTerm(c, false);
    if (op == BasPlus) {
      EmitIntegerAdd(c);
    } else if (op == BasMinus) {
      EmitIntegerSub(c);
    } else {
      CallSlot(c, 8);
      EmitIntegerLogic(c, BasOr);
    }
  }
}

void IntegerExpression(BasicCompiler& c) {
  IntegerSimpleExpression(c);
  const uint8_t op = Token(c);
  if (!IsComparison(op)) return;
  Next(c);
  IntegerSimpleExpression(c);
  EmitIntegerCompare(c, op);
}

void RealSimpleExpression(BasicCompiler& c) {
  const bool negate = Sign(c);
  if (!RealTerm(c, negate) && negate) EmitRealNegate(c);
  for (;;) {
    const uint8_t op = Token(c);
    if (!IsAdding(op)) return;
    Next(c);
    RealTerm(c, false);
    if (op == BasPlus) CallSlot(c, 27);
    else if (op == BasMinus) CallSlot(c, 28);
    else EmitRealOr(c);
  }
}

void RealExpression(BasicCompiler& c) {
  RealSimpleExpression(c);
  const uint8_t op = Token(c);
  if (!IsComparison(op)) return;
  Next(c);
  RealSimpleExpression(c);
  EmitRealCompare(c, op);
}

void StringExpression(BasicCompiler& c) {
  StringFactor(c);
  while (Token(c) == BasPlus) {
    Next(c);
    StringFactor(c);
    CallSlot(c, 52);
  }
}

void Condition(BasicCompiler& c) {
  ConditionAnd(c);
  while (Token(c) == BasOr) {
    Next(c);
    ConditionAnd(c);
    EmitConditionLogic(c, BasOr);
  }
}

void RealFormat(BasicCompiler& c, void (*noDigits)(BasicCompiler&)) {
  if (Token(c) != BasBackslash) {
    EmitPushInteger(c, 1);
    Code(c, {0x3C, 0x3C});
    return;
  }
  EmitPushInteger(c, 2);
  Next(c);
  IntegerSimpleExpression(c);
  if (Token(c) != BasBackslash) {
    noDigits(c);
    return;
  }
  Next(c);
  IntegerSimpleExpression(c);
}

std::string StringLiteralText(BasicCompiler& c) {
  SourceState& s = c.source;
  std::string text;
  while (s.CurChar >= 32 && s.CurChar != '"') {
    if (text.size() < 255) text += char(s.CurChar);
    NextChar(s);
  }
  if (s.CurChar != '"') Error(c, "\" erwartet");  // the next token is then 131
  else NextChar(s);
  Next(c);
  return text;
}

}  // namespace tuko
