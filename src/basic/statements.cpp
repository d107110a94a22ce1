// The Basic statements: lines and labels, assignments, output and input, the block
// statements, jumps and subroutines, memory access, DATA, READ and RESTORE.
#include <string>
#include <vector>

#include "basic/compiler.h"

namespace tuko {
namespace {

constexpr uint8_t JMP = 0x7E, JSR = 0xBD;
constexpr uint8_t LastStatementToken = BasLineEnd;    // a block body runs while <= this
constexpr uint8_t LastOneLineToken = BasLineEnd - 1;  // a one-line IF ends at the line end
constexpr int OnGosubMax = 32;

bool IsName(uint8_t t) { return t == BasIntegerName || t == BasRealName || t == BasStringName; }

// The statements of a block body, up to its closing token.
void Statements(BasicCompiler& c, uint8_t last) {
  while (Token(c) <= last && NoError(c)) BasicStatement(c);
}

// The name a line number is entered and referenced under: its decimal text.
std::string LineName(const BasicCompiler& c) {
  return std::to_string(uint32_t(c.source.BasicValue));
}

// The end of a line: a line number may follow.
void LineEnd(BasicCompiler& c) {
  Next(c);
  if (Token(c) != BasInteger) return;
  if (!InsertName(c.names, LineName(c), KindLineNumber, c.LocationCounter))
    Error(c, "Zeilennummer doppelt");
  Target(c);
  Next(c);
}

// A name directly followed by ":": a jump label, or a DATA label when DATA follows.
void Label(BasicCompiler& c) {
  const std::string name(c.source.BasicName());
  Next(c);  // the ":"
  Next(c);
  if (Token(c) == BasData) {
    if (!InsertName(c.names, name, KindDataLabel, c.DataCounter))
      Error(c, "Data-Label bereits belegt");
    return;
  }
  if (!InsertName(c.names, name, KindLabel, c.LocationCounter)) Error(c, "Label bereits belegt");
  Target(c);
}

void Assignment(BasicCompiler& c) {
  const std::string name(c.source.BasicName());
  const uint8_t type = Token(c);
  Variable v;
  bool element;
  if (!VariableReference(c, v, element)) return;
  if (type == BasIntegerName && !element) {
    if (!Expect(c, BasEqual, "Gleichheitszeichen erwartet")) return;
    IntegerExpression(c);
    Room(c, 4);
    BasicPullX(c);
    Byte(c, 0xFF);  // STX v
    Word(c, v.address);
    return;
  }
  if (!element) EmitPushAddress(c, v.address);
  if (!Expect(c, BasEqual, "Gleichheitszeichen erwartet")) return;
  if (type == BasIntegerName) {
    IntegerExpression(c);
    PullCode(c, {0x8F, 0x38, 0xED, 0x00});  // XGDX PULX STD 0,X
  } else if (type == BasRealName) {
    RealExpression(c);
    // XGDX PULY PULX STD 0,X STY 2,X
    PullCode(c, {0x8F, 0x18, 0x38, 0x38, 0xED, 0x00, 0x1A, 0xEF, 0x02});
  } else {
    StringExpression(c);
    EmitPushInteger(c, StringCapacity(c, v, name));
    CallSlot(c, 51);
  }
}

// A string item's width: "\" w, or a zero word.
void StringWidth(BasicCompiler& c) {
  if (Token(c) == BasBackslash) {
    Next(c);
    IntegerSimpleExpression(c);
  } else {
    Code(c, {0x4F, 0x36, 0x36});  // CLRA PSHA PSHA
  }
}

// SPC(n): n blanks, n taken from its low byte.
void Spaces(BasicCompiler& c) {
  Next(c);
  Expect(c, BasLeftParen, "Klammerauf erwartet");
  IntegerSimpleExpression(c);
  Expect(c, BasRightParen, "Klammerzu erwartet");
  // INS PULB TSTB BEQ +10 DECB PSHB LDAB #' ' PSHB JSR slot 11 BRA back to the PULB
  Room(c, 16);
  Bytes(c, {0x31, 0x33, 0x5D, 0x27, 0x0A, 0x5A, 0x37, 0xC6, 0x20, 0x37, JSR});
  Word(c, Slot(c, 11));
  Bytes(c, {0x20, 0xF2});
}

// PRINT or "?": items without separators; a ";" at the end keeps the line open.
void Print(BasicCompiler& c) {
  Next(c);
  bool lineEnd = true;  // a PRINT without items prints a line end
  while (NoError(c)) {
    const uint8_t t = Token(c);
    if (t == BasSemicolon) {
      lineEnd = false;
      Next(c);
      continue;
    }
    if (t == BasSpc) {
      Spaces(c);
    } else if (IsNumericStart(t)) {
      RealExpression(c);
      RealFormat(c, [](BasicCompiler& k) { EmitPushInteger(k, 6); });
      CallSlot(c, 13);
    } else if (IsStringStart(t)) {
      StringExpression(c);
      StringWidth(c);
      CallSlot(c, 14);
    } else {
      break;
    }
    lineEnd = true;
  }
  if (lineEnd) CallSlot(c, 10);
}

// INPUT ["prompt" [\ w] [;]] v {, v}
void Input(BasicCompiler& c) {
  Next(c);
  if (Token(c) == BasQuote) {
    StringExpression(c);
    StringWidth(c);
    CallSlot(c, 14);
    if (Token(c) == BasSemicolon) Next(c);
  }
  for (;;) {
    const uint8_t t = Token(c);
    if (!IsName(t)) {
      Error(c, "Variablenname erwartet");
      return;
    }
    uint8_t capacity = 0;
    if (!PushAddress(c, capacity)) return;
    CallSlot(c, 18);  // a line as a string
    if (t == BasStringName) {
      EmitPushInteger(c, capacity);
      CallSlot(c, 51);
    } else if (t == BasRealName) {
      CallSlot(c, 26);
      // PULY PULA PULB PULX STY 0,X STD 2,X
      Code(c, {0x18, 0x38, 0x32, 0x33, 0x38, 0x1A, 0xEF, 0x00, 0xED, 0x02});
    } else {
      CallSlot(c, 26);
      CallSlot(c, 31);
      Code(c, {0x32, 0x33, 0x38, 0xED, 0x00});  // PULA PULB PULX STD 0,X
    }
    if (Token(c) != BasComma) return;
    Next(c);
  }
}

// GET s$: the key as a one-character string.
void Get(BasicCompiler& c) {
  Next(c);
  if (Token(c) != BasStringName) {
    Error(c, "Stringvariable erwartet");
    return;
  }
  uint8_t capacity;
  if (!PushAddress(c, capacity)) return;
  CallSlot(c, 17);
  Room(c, 6);
  Bytes(c, {0x33, 0x86, 0x01});  // PULB LDAA #1
  BasicPullX(c);
  Bytes(c, {0xED, 0x00});
}

// The body of a THEN or ELSE. A line number right after THEN or ELSE is a jump to it.
void Branch(BasicCompiler& c, uint8_t last) {
  if (Token(c) == BasInteger) {
    Room(c, 3);
    Byte(c, JMP);
    LabelReference(c);
  }
  Statements(c, last);
}

// IF c THEN ... [ELSE ...] on one line; IFL c THEN ... [ELSE ...] ENDIF over lines.
void If(BasicCompiler& c) {
  Nesting level(c);
  if (level.Deep()) return;
  const bool lines = Token(c) == BasIfl;
  const uint8_t last = lines ? LastStatementToken : LastOneLineToken;
  Next(c);
  Condition(c);
  if (lines) {
    while (Token(c) == BasLineEnd) Next(c);
  }
  if (Token(c) != BasThen) {
    Error(c, "THEN erwartet");
    return;
  }
  CodeMark toElse = EmitJumpIfFalse(c);
  Next(c);
  if (lines) ++c.openIfl;
  Branch(c, last);
  if (Token(c) == BasElse) {
    const CodeMark toEnd = EmitForwardJump(c);
    PatchHere(c, toElse);
    Next(c);
    Branch(c, last);
    toElse = toEnd;
  }
  PatchHere(c, toElse);
  if (lines) {
    --c.openIfl;
    Expect(c, BasEndif, "ENDIF erwartet");
  } else if (Token(c) == BasEndif && c.openIfl == 0) {
    // A one-line IF reads past an ENDIF of its own only: a line end, NEXT, WEND, UNTIL
    // or the ENDIF of an open IFL belongs to the block that encloses it.
    Next(c);
  }
}

void While(BasicCompiler& c) {
  Nesting level(c);
  if (level.Deep()) return;
  const uint16_t start = c.LocationCounter;
  Target(c);
  Next(c);
  Condition(c);
  const CodeMark toEnd = EmitJumpIfFalse(c);
  Statements(c, LastStatementToken);
  Room(c, 3);
  Byte(c, JMP);
  Word(c, start);
  PatchHere(c, toEnd);
  Expect(c, BasWend, "WEND erwartet");
}

void Repeat(BasicCompiler& c) {
  Nesting level(c);
  if (level.Deep()) return;
  const uint16_t start = c.LocationCounter;
  Target(c);
  Next(c);
  Statements(c, LastStatementToken);
  if (Token(c) != BasUntil) {
    Error(c, "UNTIL erwartet");
    return;
  }
  Next(c);
  Condition(c);
  EmitJumpIfFalseTo(c, start);
}

// A FOR value of the loop variable's type on the stack.
void ForValue(BasicCompiler& c, bool real) {
  if (real) RealExpression(c);
  else IntegerExpression(c);
}

// FOR v = a TO b [STEP c] ... NEXT [v]. The limit and the step live in hidden
// variables; the step's sign decides whether the loop counts up or down.
void For(BasicCompiler& c) {
  Nesting level(c);
  if (level.Deep()) return;
  Next(c);
  const uint8_t type = Token(c);
  if (type != BasIntegerName && type != BasRealName) {
    Error(c, "Zahlvariable erwartet");
    return;
  }
  const bool real = type == BasRealName;
  const int words = real ? 2 : 1;
  const std::string name(c.source.BasicName());
  const uint16_t v = FindOrCreateVariable(c, name, type).address;
  Next(c);
  if (!Expect(c, BasEqual, "Gleichheitszeichen erwartet")) return;
  ForValue(c, real);
  EmitPopWords(c, v, words);
  if (Token(c) != BasTo) {
    Error(c, "TO erwartet");
    return;
  }
  Next(c);
  ForValue(c, real);
  uint16_t limit = 0, step = 0;
  if (!TakeVariableSpace(c, 2u * words, limit)) return;
  EmitPopWords(c, limit, words);
  if (!TakeVariableSpace(c, 2u * words, step)) return;
  if (Token(c) == BasStep) {
    Next(c);
    ForValue(c, real);
  } else {
    EmitPushInteger(c, 1);
    if (real) EmitPushInteger(c, 0x4000);  // 1.0
  }
  EmitPopWords(c, step, words);

  // The head: v compared with the limit at T, then a jump to the end when it is past.
  uint16_t loop;
  if (real) {
    EmitPushRealVar(c, v);
    Room(c, 25);
    loop = c.LocationCounter;
    Target(c);
    EmitPushRealVar(c, limit);
    CallSlot(c, 46);
  } else {
    Room(c, 3);
    Byte(c, 0xFC);  // LDD v
    Word(c, v);
    Room(c, 18);
    loop = c.LocationCounter;
    Target(c);
    Bytes(c, {0x1A, 0xB3});  // CPD limit
    Word(c, limit);
  }
  // TPA TST step BPL +2 EORA #$08 TAP BLE +3 JMP end: a negative step turns the test
  Byte(c, 0x07);
  Byte(c, 0x7D);
  Word(c, step);
  Bytes(c, {0x2A, 0x02, 0x88, 0x08, 0x06, 0x2F, 0x03, JMP});
  const CodeMark toEnd = MarkPosition(c.code);
  Word(c, 0);

  Statements(c, LastStatementToken);

  if (real) {
    EmitPushRealVar(c, v);
    EmitPushRealVar(c, step);
    CallSlot(c, 27);
    // TSX LDD 0,X STD v LDD 2,X STD v+2 JMP T: the sum stays for the comparison
    Room(c, 14);
    Bytes(c, {0x30, 0xEC, 0x00, 0xFD});
    Word(c, v);
    Bytes(c, {0xEC, 0x02, 0xFD});
    Word(c, uint16_t(v + 2));
  } else {
    // LDD v ADDD step STD v JMP T
    Room(c, 12);
    Byte(c, 0xFC);
    Word(c, v);
    Byte(c, 0xF3);
    Word(c, step);
    Byte(c, 0xFD);
    Word(c, v);
  }
  Byte(c, JMP);
  Word(c, loop);
  PatchHere(c, toEnd);
  if (Token(c) != BasNext) {
    Error(c, "NEXT erwartet");
    return;
  }
  Next(c);
  if (Token(c) == BasIntegerName || Token(c) == BasRealName) {
    if (c.source.BasicName() != name) {
      Error(c, "NEXT " + name + " erwartet");
      return;
    }
    Next(c);
  }
}

// GOTO or GOSUB: JMP or JSR to a label or line.
void Jump(BasicCompiler& c) {
  Room(c, 3);
  Byte(c, Token(c) == BasGoto ? JMP : JSR);
  Next(c);
  LabelReference(c);
}

// ON v GOTO l1, l2, ... and ON v GOSUB l1, l2, ...: v = 1 takes the first label.
void On(BasicCompiler& c) {
  Next(c);
  const uint8_t t = Token(c);
  if (t != BasIntegerName && t != BasRealName) {
    Error(c, "Variable erwartet");
    return;
  }
  if (PushValue(c) == BasRealName) CallSlot(c, 31);
  Code(c, {0x38, 0x09});  // PULX DEX
  const uint8_t kind = Token(c);
  if (kind != BasGoto && kind != BasGosub) {
    Error(c, "GOTO/GOSUB erwartet");
    return;
  }
  Next(c);
  std::vector<CodeMark> behind;
  for (;;) {
    if (kind == BasGoto) {
      Room(c, 5);
      Bytes(c, {0x26, 0x03, JMP});  // BNE over the JMP
      LabelReference(c);
    } else {
      if (int(behind.size()) == OnGosubMax) {
        Error(c, "h\x94" "chstens 32 Labels erlaubt");
        return;
      }
      Room(c, 8);
      Bytes(c, {0x26, 0x06, JSR});  // BNE over the JSR and the JMP behind the statement
      LabelReference(c);
      behind.push_back(EmitForwardJump(c));
    }
    if (Token(c) != BasComma) break;
    Next(c);
    Code(c, {0x09});
  }
  for (const CodeMark& mark : behind) PatchHere(c, mark);
}

// POKE a, v and WPOKE a, v
void Poke(BasicCompiler& c) {
  const bool word = Token(c) == BasWpoke;
  Next(c);
  IntegerExpression(c);
  Expect(c, BasComma, "Komma erwartet");
  IntegerExpression(c);
  // XGDX PULX STAB 0,X or STD 0,X
  PullCode(c, {0x8F, 0x38, uint8_t(word ? 0xED : 0xE7), 0x00});
}

void Call(BasicCompiler& c) {
  Next(c);
  IntegerSimpleExpression(c);
  PullCode(c, {0xAD, 0x00});  // JSR 0,X
}

void DataByte(BasicCompiler& c, uint8_t byte) { EmitByte(byte, c.data, c.DataCounter); }

// DATA k {, k}: the constants go into the DATA area, numbers as board reals.
void Data(BasicCompiler& c) {
  Next(c);
  for (;;) {
    bool minus = false;
    if (Token(c) == BasMinus) {
      minus = true;
      Next(c);
    }
    if (Token(c) == BasInteger || Token(c) == BasReal) {
      const double v = c.source.BasicValue;
      for (uint8_t b : ToBoardReal(minus ? -v : v)) DataByte(c, b);
      Next(c);
    } else if (Token(c) == BasQuote && !minus) {
      const std::string text = StringLiteralText(c);
      DataByte(c, uint8_t(text.size()));
      for (char ch : text) DataByte(c, uint8_t(ch));
    } else {
      Error(c, "Konstante erwartet");
      return;
    }
    if (Token(c) != BasComma) return;
    Next(c);
  }
}

// A string item of the DATA area into a variable of the given capacity: the length is
// cut to the capacity, the DATA pointer moves past the whole item.
void ReadString(BasicCompiler& c, uint8_t capacity) {
  Room(c, 39);
  Bytes(c, {0x18, 0x38,              // PULY            the variable
            0xFE, 0x14, 0x02,        // LDX $1402       the item
            0xA6, 0x00,              // LDAA 0,X        its length
            0x81, capacity,          // CMPA #capacity
            0x23, 0x02,              // BLS +2
            0x86, capacity,          // LDAA #capacity  cut
            0x18, 0xA7, 0x00,        // STAA 0,Y        the length byte
            0x27, 0x0B,              // BEQ +11
            0x18, 0x08,              // INY             copy the characters
            0x08,                    // INX
            0xE6, 0x00,              // LDAB 0,X
            0x18, 0xE7, 0x00,        // STAB 0,Y
            0x4A,                    // DECA
            0x26, 0xF5,              // BNE -11
            0xFE, 0x14, 0x02,        // LDX $1402       past the whole item
            0xE6, 0x00,              // LDAB 0,X
            0x3A,                    // ABX
            0x08,                    // INX
            0xFF, 0x14, 0x02});      // STX $1402
}

// READ v {, v}: the next items of the DATA area; a number is a 4-byte real.
void Read(BasicCompiler& c) {
  Next(c);
  for (;;) {
    const uint8_t t = Token(c);
    if (!IsName(t)) {
      Error(c, "read: Variablenname erwartet");
      return;
    }
    uint8_t capacity = 0;
    if (!PushAddress(c, capacity)) return;
    if (t == BasIntegerName) {
      // LDX $1402 LDD 2,X PSHB PSHA LDD 0,X PSHB PSHA LDAB #4 ABX STX $1402
      Code(c, {0xFE, 0x14, 0x02, 0xEC, 0x02, 0x37, 0x36, 0xEC, 0x00, 0x37, 0x36, 0xC6, 0x04,
               0x3A, 0xFF, 0x14, 0x02});
      CallSlot(c, 31);
      Code(c, {0x32, 0x33, 0x38, 0xED, 0x00});  // PULA PULB PULX STD 0,X
    } else if (t == BasRealName) {
      // LDX $1402 LDD 0,X INX INX LDY 0,X INX INX STX $1402 PULX STD 0,X STY 2,X
      Code(c, {0xFE, 0x14, 0x02, 0xEC, 0x00, 0x08, 0x08, 0x1A, 0xEE, 0x00, 0x08, 0x08, 0xFF,
               0x14, 0x02, 0x38, 0xED, 0x00, 0x1A, 0xEF, 0x02});
    } else {
      ReadString(c, capacity);
    }
    if (Token(c) != BasComma) return;
    Next(c);
  }
}

// RESTORE label: the DATA pointer to a DATA label, resolved at the end.
void Restore(BasicCompiler& c) {
  Next(c);
  if (Token(c) != BasRealName) {
    Error(c, "Labelname erwartet");
    return;
  }
  Room(c, 6);
  Byte(c, 0xCC);  // LDD #label
  AddFixup(c.fixups, c.source.BasicName(), c.LocationCounter, FixupExtended, c.code);
  Word(c, 0);
  Bytes(c, {0xFD, 0x14, 0x02});  // STD $1402
  Next(c);
}

// INC v and DEC v [, n] of an integer variable.
void IncDec(BasicCompiler& c) {
  const bool inc = Token(c) == BasInc;
  Next(c);
  if (Token(c) != BasIntegerName) {
    Error(c, "Integer-Variable erwartet");
    return;
  }
  const Variable v = FindOrCreateVariable(c, c.source.BasicName(), BasIntegerName);
  Next(c);
  if (Token(c) == BasLeftParen) {
    Error(c, "Keine Dim-Variable erlaubt");
    return;
  }
  if (v.array) {
    Error(c, "keine DIM-Variable erlaubt");
    return;
  }
  const uint8_t hi = uint8_t(v.address >> 8), lo = uint8_t(v.address);
  if (Token(c) != BasComma) {
    Code(c, {0xFE, hi, lo, uint8_t(inc ? 0x08 : 0x09), 0xFF, hi, lo});  // LDX INX/DEX STX
    return;
  }
  Next(c);
  bool minus = false;
  if (Token(c) == BasMinus) {
    minus = true;
    Next(c);
  }
  if (Token(c) != BasInteger) {
    Error(c, "Integerkonstante erwartet");
    return;
  }
  const double value = minus ? -c.source.BasicValue : c.source.BasicValue;
  if (value >= 65536 || value < -32768) {
    Error(c, "Integerzahl zu gro\xE1");
    return;
  }
  const uint16_t n = uint16_t(int32_t(value));
  const uint8_t add = inc ? 0xC3 : 0x83;  // ADDD # or SUBD #
  if (v.address >= 256) Code(c, {0xFC, hi, lo, add, uint8_t(n >> 8), uint8_t(n), 0xFD, hi, lo});
  else Code(c, {0xDC, lo, add, uint8_t(n >> 8), uint8_t(n), 0xDD, lo});
  Next(c);
}

void StrLength(BasicCompiler& c) {
  Next(c);
  const double n = c.source.BasicValue;
  if (Token(c) == BasInteger && n >= 1 && n <= 255) c.StringLength = uint8_t(n);
  else Error(c, "Zahl zwischen 1 und 255 erwartet");
  Next(c);
}

// REM: the rest of the line is dropped; the statement counts as a line end.
void Rem(BasicCompiler& c) {
  SourceState& s = c.source;
  while (!c.SourceEnded && s.CurChar != '\r' && s.CurChar != 11 && s.CurChar != 0)
    NextChar(s);
  s.BasicToken = BasLineEnd;
}

void Let(BasicCompiler& c) {
  Next(c);
  if (!IsName(Token(c))) {
    Error(c, "Zuweisung erwartet");
    return;
  }
  Assignment(c);
}

// A closing word met where no block is open.
const char* WithoutBlock(uint8_t token) {
  switch (token) {
    case BasTo: return "TO ohne FOR";
    case BasStep: return "STEP ohne FOR";
    case BasNext: return "NEXT ohne FOR";
    case BasWend: return "WEND ohne WHILE";
    case BasUntil: return "UNTIL ohne REPEAT";
    default: return "unbekanntes Zeichen";
  }
}

}  // namespace

void LabelReference(BasicCompiler& c) {
  ShortName name;
  if (Token(c) == BasInteger) {
    name = ShortName(LineName(c));
  } else if (Token(c) == BasRealName) {
    name = ShortName(c.source.BasicName());
  } else {
    Error(c, "Labelname erwartet");
    return;
  }
  EmitLabelAddress(c, name);
  Next(c);
}

void BasicStatement(BasicCompiler& c) {
  StatementStart(c);
  switch (Token(c)) {
    case BasLineEnd: LineEnd(c); break;
    case BasColon: Next(c); break;
    case BasRealName:
      if (c.source.CurChar == ':') Label(c);
      else Assignment(c);
      break;
    case BasIntegerName:
    case BasStringName: Assignment(c); break;
    case BasLet: Let(c); break;
    case BasPrint: Print(c); break;
    case BasInput: Input(c); break;
    case BasGet: Get(c); break;
    case BasIf:
    case BasIfl: If(c); break;
    case BasWhile: While(c); break;
    case BasRepeat: Repeat(c); break;
    case BasFor: For(c); break;
    case BasGoto:
    case BasGosub: Jump(c); break;
    case BasReturn: Code(c, {0x39}); Next(c); break;               // RTS
    case BasOn: On(c); break;
    case BasPoke:
    case BasWpoke: Poke(c); break;
    case BasCall: Call(c); break;
    case BasData: Data(c); break;
    case BasRead: Read(c); break;
    case BasRestore: Restore(c); break;
    case BasInc:
    case BasDec: IncDec(c); break;
    case BasEnd: Code(c, {0xBE, 0x14, 0x00, 0xC7, 0x39}); Next(c); break;  // LDS $1400 RTS
    case BasStop: Code(c, {0x07, 0x84, 0x7F, 0x06, 0xCF}); Next(c); break;  // S bit, STOP
    case BasStrlength: StrLength(c); break;
    case BasRem: Rem(c); break;
    case BasDim: Dim(c); break;
    case BasDef: Def(c); break;
    default:
      if (!BoardStatement(c)) Error(c, WithoutBlock(Token(c)));
  }
}

}  // namespace tuko
