// The Basic compiler's code templates. Every template first makes room for all of its
// bytes, so that a template never straddles the internal EEPROM at $B600-$B7FF: the
// code jumps over it whole, and the short branches inside a template stay in reach.
#include "basic/compiler.h"

namespace tuko {

constexpr uint32_t EepromFirst = 0xB600;
constexpr uint32_t EepromBehind = 0xB800;
constexpr uint32_t LastJumpPlace = 0xB5FD;  // a JMP placed here ends at $B5FF
constexpr uint32_t StatementSkipFrom = 0xB580;

constexpr uint8_t PSHX = 0x3C, PULX = 0x38, JMP = 0x7E, JSR = 0xBD;

void Byte(BasicCompiler& c, uint8_t byte) {
  EmitByte(byte, c.code, c.LocationCounter);
  c.PushMark = 0;
}

void Word(BasicCompiler& c, uint16_t word) {
  Byte(c, uint8_t(word >> 8));
  Byte(c, uint8_t(word));
}

void Bytes(BasicCompiler& c, std::initializer_list<uint8_t> bytes) {
  for (uint8_t b : bytes) Byte(c, b);
}

void SkipEepromWindow(BasicCompiler& c) {
  if (c.LocationCounter <= LastJumpPlace) {
    Byte(c, JMP);
    Word(c, uint16_t(EepromBehind));
  }
  // A counter already past $B5FD (code placed there by an ASSEMBLER block) leaves no
  // room for the jump; the window is filled all the same.
  while (c.LocationCounter != EepromBehind) Byte(c, 0xFF);
}

void Room(BasicCompiler& c, int bytes) {
  const uint32_t lc = c.LocationCounter;
  if (lc < EepromFirst && lc + uint32_t(bytes) > LastJumpPlace) SkipEepromWindow(c);
}

void CheckCodeFits(BasicCompiler& c) {
  // Code past $FFFF would wrap round onto the board's RAM at $0000.
  if (c.code.ByteCount > 0x10000u - c.code.LoadAddress) Error(c, "Programm zu gro\xE1");
}

void StatementStart(BasicCompiler& c) {
  CheckCodeFits(c);
  const uint32_t lc = c.LocationCounter;
  if (lc >= StatementSkipFrom && lc <= LastJumpPlace) SkipEepromWindow(c);
}

void Code(BasicCompiler& c, std::initializer_list<uint8_t> bytes) {
  Room(c, int(bytes.size()));
  Bytes(c, bytes);
}

void BasicPushX(BasicCompiler& c) {
  Byte(c, PSHX);
  c.PushMark = 1;
}

void BasicPullX(BasicCompiler& c) {
  if (c.PushMark == 1) {
    // The value just pushed is still in X: the PSHX is taken back.
    CodeBuffer& b = c.code;
    --b.FillIndex;
    --b.ByteCount;
    --c.LocationCounter;
    c.PushMark = 0;
    return;
  }
  Byte(c, PULX);
  c.PushMark = 2;
}

void PullCode(BasicCompiler& c, std::initializer_list<uint8_t> bytes) {
  Room(c, 1 + int(bytes.size()));
  BasicPullX(c);
  Bytes(c, bytes);
}

void PullCodePush(BasicCompiler& c, std::initializer_list<uint8_t> bytes) {
  Room(c, 2 + int(bytes.size()));
  BasicPullX(c);
  Bytes(c, bytes);
  BasicPushX(c);
}

uint16_t Slot(const BasicCompiler& c, int slot) { return c.entries[size_t(slot)]; }

void CallSlot(BasicCompiler& c, int slot) {
  Room(c, 3);
  Byte(c, JSR);
  Word(c, Slot(c, slot));
}

void Target(BasicCompiler& c) { c.PushMark = 0; }

void EmitLabelAddress(BasicCompiler& c, const ShortName& name) {
  uint8_t kind;
  uint16_t value;
  if (LookupName(c.names, name.View(), kind, value) && kind != KindDataLabel) {
    Word(c, value);
    return;
  }
  // A DATA label's value is an offset until the DATA area is placed.
  AddFixup(c.fixups, name, c.LocationCounter, FixupExtended, c.code);
  Word(c, 0);
}

CodeMark EmitForwardJump(BasicCompiler& c) {
  Room(c, 3);
  Byte(c, JMP);
  const CodeMark mark = MarkPosition(c.code);
  Word(c, 0);
  return mark;
}

void PatchHere(BasicCompiler& c, const CodeMark& mark) {
  PatchWord(c.code, mark, c.LocationCounter);
  Target(c);
}

// PULX XGDX TSTB BNE +3 JMP: a false truth value (low byte 0) jumps.
CodeMark EmitJumpIfFalse(BasicCompiler& c) {
  Room(c, 8);
  BasicPullX(c);
  Bytes(c, {0x8F, 0x5D, 0x26, 0x03, JMP});
  const CodeMark mark = MarkPosition(c.code);
  Word(c, 0);
  return mark;
}

void EmitJumpIfFalseTo(BasicCompiler& c, uint16_t target) {
  Room(c, 8);
  BasicPullX(c);
  Bytes(c, {0x8F, 0x5D, 0x26, 0x03, JMP});
  Word(c, target);
}

// --- pushing and popping

void EmitPushInteger(BasicCompiler& c, uint16_t value) {
  Room(c, 4);
  Byte(c, 0xCE);  // LDX #
  Word(c, value);
  BasicPushX(c);
}

void EmitPushReal(BasicCompiler& c, const BoardReal& real) {
  Room(c, 8);
  Byte(c, 0xCE);
  Bytes(c, {real[2], real[3]});
  BasicPushX(c);
  Byte(c, 0xCE);
  Bytes(c, {real[0], real[1]});
  BasicPushX(c);
}

void EmitPushIntegerVar(BasicCompiler& c, uint16_t address) {
  Room(c, 4);
  Byte(c, 0xFE);  // LDX addr
  Word(c, address);
  BasicPushX(c);
}

void EmitPushRealVar(BasicCompiler& c, uint16_t address) {
  Room(c, 8);
  Byte(c, 0xFE);
  Word(c, uint16_t(address + 2));
  BasicPushX(c);
  Byte(c, 0xFE);
  Word(c, address);
  BasicPushX(c);
}

void EmitPushAddress(BasicCompiler& c, uint16_t address) { EmitPushInteger(c, address); }

void EmitPushStringVar(BasicCompiler& c, uint16_t address) {
  EmitPushAddress(c, address);
  CallSlot(c, 50);
}

void EmitPopWords(BasicCompiler& c, uint16_t address, int words) {
  for (int w = 0; w < words; ++w) {
    Room(c, 4);
    BasicPullX(c);
    Byte(c, 0xFF);  // STX addr
    Word(c, uint16_t(address + 2 * w));
  }
}

// --- integer operations, the operands pushed left below right

// PULX XGDX TSX ADDD 0,X STD 0,X
void EmitIntegerAdd(BasicCompiler& c) { PullCode(c, {0x8F, 0x30, 0xE3, 0x00, 0xED, 0x00}); }

// TSX LDD 2,X SUBD 0,X STD 2,X PULX
void EmitIntegerSub(BasicCompiler& c) {
  Room(c, 8);
  Bytes(c, {0x30, 0xEC, 0x02, 0xA3, 0x00, 0xED, 0x02});
  BasicPullX(c);
}

// PULX XGDX TSX ANDB 1,X / ORAB 1,X STAB 1,X
void EmitIntegerLogic(BasicCompiler& c, uint8_t op) {
  PullCode(c, {0x8F, 0x30, uint8_t(op == BasAnd ? 0xE4 : 0xEA), 0x01, 0xE7, 0x01});
}

// JSR slot 8, PULX XGDX EORB #1 XGDX PSHX
void EmitIntegerNot(BasicCompiler& c) {
  CallSlot(c, 8);
  PullCodePush(c, {0x8F, 0xC8, 0x01, 0x8F});
}

// PULX XGDX COMA COMB XGDX INX PSHX
void EmitIntegerNegate(BasicCompiler& c) { PullCodePush(c, {0x8F, 0x43, 0x53, 0x8F, 0x08}); }

// The branch of each comparison operator, "=" to ">=", for signed integers and reals
// and for the result of the string comparison.
const uint8_t NumericBranch[6] = {0x27, 0x26, 0x2D, 0x2F, 0x2E, 0x2C};
const uint8_t StringBranch[6] = {0x27, 0x26, 0x25, 0x23, 0x2E, 0x2C};

// TSX LDD 2,X CPD 0,X Bcc +4 CLRA CLRB BRA +3 LDD #1 STD 2,X PULX
void EmitIntegerCompare(BasicCompiler& c, uint8_t op) {
  Room(c, 18);
  Bytes(c, {0x30, 0xEC, 0x02, 0x1A, 0xA3, 0x00, NumericBranch[op - BasEqual], 0x04, 0x4F,
            0x5F, 0x20, 0x03, 0xCC, 0x00, 0x01, 0xED, 0x02});
  BasicPullX(c);
}

// --- real operations

// 1.0 in the place of the left operand when the first bytes of both are non-zero.
void EmitRealAnd(BasicCompiler& c) {
  Room(c, 23);
  BasicPullX(c);
  Byte(c, 0x8F);
  BasicPullX(c);
  Bytes(c, {0x30, 0xA4, 0x00, 0x26, 0x05, 0x5F, 0xED, 0x00, 0x20, 0x08, 0xCC, 0x40, 0x00,
            0xED, 0x00, 0xCC, 0x00, 0x01, 0xED, 0x02});
}

void EmitRealOr(BasicCompiler& c) {
  Code(c, {0x30, 0xA6, 0x00, 0xAA, 0x04, 0x26, 0x06, 0x4F, 0x5F, 0xED, 0x04, 0x20, 0x08,
           0xCC, 0x40, 0x00, 0xED, 0x04, 0xCC, 0x00, 0x01, 0xED, 0x06, 0x38, 0x38});
}

void EmitRealNot(BasicCompiler& c) {
  Code(c, {0x30, 0x6D, 0x00, 0x27, 0x06, 0x4F, 0x5F, 0xED, 0x00, 0x20, 0x08, 0xCC, 0x40,
           0x00, 0xED, 0x00, 0xCC, 0x00, 0x01, 0xED, 0x02});
}

// The sign bit of a non-zero value is inverted.
void EmitRealNegate(BasicCompiler& c) {
  PullCodePush(c, {0x8F, 0x4D, 0x27, 0x02, 0x88, 0x80, 0x8F});
}

// JSR slot 46 leaves the condition codes; 1.0 or 0.0 replaces both operands.
void EmitRealCompare(BasicCompiler& c, uint8_t op) {
  Room(c, 19);
  Byte(c, JSR);
  Word(c, Slot(c, 46));
  Bytes(c, {NumericBranch[op - BasEqual], 0x06, 0xCE, 0x00, 0x00});
  BasicPushX(c);
  Bytes(c, {0x20, 0x07, 0xCE, 0x00, 0x01});
  BasicPushX(c);
  Bytes(c, {0xCE, 0x40, 0x00});
  BasicPushX(c);
}

void EmitStringCompare(BasicCompiler& c, uint8_t op) {
  Room(c, 14);
  Byte(c, JSR);
  Word(c, Slot(c, 55));
  Bytes(c, {StringBranch[op - BasEqual], 0x05, 0xCE, 0x00, 0x00, 0x20, 0x03, 0xCE, 0x00,
            0x01});
  BasicPushX(c);
}

// --- conditions: integer truth values 0 and 1

void EmitConditionLogic(BasicCompiler& c, uint8_t op) { EmitIntegerLogic(c, op); }

void EmitConditionNot(BasicCompiler& c) { PullCodePush(c, {0x8F, 0xC8, 0x01, 0x8F}); }

// LDX #text PSHX JSR slot 50 JMP behind, then the length byte and the characters.
void EmitStringLiteral(BasicCompiler& c, const std::string& text) {
  const int length = int(text.size());
  Room(c, 11 + length);
  const uint16_t at = c.LocationCounter;
  Byte(c, 0xCE);
  Word(c, uint16_t(at + 10));
  BasicPushX(c);
  Byte(c, JSR);
  Word(c, Slot(c, 50));
  Byte(c, JMP);
  Word(c, uint16_t(at + 11 + length));
  Byte(c, uint8_t(length));
  for (char ch : text) Byte(c, uint8_t(ch));
}

}  // namespace tuko
