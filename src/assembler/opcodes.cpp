// The 68HC11 instruction table and the encoding of every addressing mode.
#include "assembler/opcodes.h"

#include "assembler/asm_state.h"

namespace tuko {

namespace {

using IC = InstructionClass;
// Each alias stands for one InstructionClass value in the table rows below. A new class needs a
// case in EncodeInstruction as well: its switch has no default, so a class without a case would
// emit no bytes and report no error.
constexpr IC Inh = IC::Inherent, InhY = IC::InherentY, Gen8 = IC::General8,
             Gen16 = IC::General16, Store = IC::StoreOnly, Mem = IC::MemoryOnly,
             YPre = IC::YPrefixed, StY = IC::StoreY, CmpD = IC::CompareD, Rel = IC::Relative,
             Bit = IC::BitMask, BitBr = IC::BitBranch, Bkpt = IC::Breakpoint;

}  // namespace

// The table in the order of the published opcode map's classes; TRON, TROFF and BKPT
// are TUKO's own additions.
const Instruction InstructionTable[] = {
    // Inherent
    {"ABA", Inh, 0x1B, 0x18},   {"ABX", Inh, 0x3A, 0x18},   {"ASLA", Inh, 0x48, 0x18},
    {"ASLB", Inh, 0x58, 0x18},  {"ASLD", Inh, 0x05, 0x18},  {"ASRA", Inh, 0x47, 0x18},
    {"ASRB", Inh, 0x57, 0x18},  {"CBA", Inh, 0x11, 0x18},   {"CLC", Inh, 0x0C, 0x18},
    {"CLI", Inh, 0x0E, 0x18},   {"CLRA", Inh, 0x4F, 0x18},  {"CLRB", Inh, 0x5F, 0x18},
    {"CLV", Inh, 0x0A, 0x18},   {"COMA", Inh, 0x43, 0x18},  {"COMB", Inh, 0x53, 0x18},
    {"DAA", Inh, 0x19, 0x18},   {"DECA", Inh, 0x4A, 0x18},  {"DECB", Inh, 0x5A, 0x18},
    {"DES", Inh, 0x34, 0x18},   {"DEX", Inh, 0x09, 0x18},   {"FDIV", Inh, 0x03, 0x18},
    {"IDIV", Inh, 0x02, 0x18},  {"INCA", Inh, 0x4C, 0x18},  {"INCB", Inh, 0x5C, 0x18},
    {"INS", Inh, 0x31, 0x18},   {"INX", Inh, 0x08, 0x18},   {"LSLA", Inh, 0x48, 0x18},
    {"LSLB", Inh, 0x58, 0x18},  {"LSLD", Inh, 0x05, 0x18},  {"LSRA", Inh, 0x44, 0x18},
    {"LSRB", Inh, 0x54, 0x18},  {"LSRD", Inh, 0x04, 0x18},  {"MUL", Inh, 0x3D, 0x18},
    {"NEGA", Inh, 0x40, 0x18},  {"NEGB", Inh, 0x50, 0x18},  {"NOP", Inh, 0x01, 0x18},
    {"PSHA", Inh, 0x36, 0x18},  {"PSHB", Inh, 0x37, 0x18},  {"PSHX", Inh, 0x3C, 0x18},
    {"PULA", Inh, 0x32, 0x18},  {"PULB", Inh, 0x33, 0x18},  {"PULX", Inh, 0x38, 0x18},
    {"ROLA", Inh, 0x49, 0x18},  {"ROLB", Inh, 0x59, 0x18},  {"RORA", Inh, 0x46, 0x18},
    {"RORB", Inh, 0x56, 0x18},  {"RTI", Inh, 0x3B, 0x18},   {"RTS", Inh, 0x39, 0x18},
    {"SBA", Inh, 0x10, 0x18},   {"SEC", Inh, 0x0D, 0x18},   {"SEI", Inh, 0x0F, 0x18},
    {"SEV", Inh, 0x0B, 0x18},   {"STOP", Inh, 0xCF, 0x18},  {"SWI", Inh, 0x3F, 0x18},
    {"TAB", Inh, 0x16, 0x18},   {"TAP", Inh, 0x06, 0x18},   {"TBA", Inh, 0x17, 0x18},
    {"TEST", Inh, 0x00, 0x18},  {"TPA", Inh, 0x07, 0x18},   {"TROFF", Inh, 0xC7, 0x18},
    {"TRON", Inh, 0x87, 0x18},  {"TSTA", Inh, 0x4D, 0x18},  {"TSTB", Inh, 0x5D, 0x18},
    {"TSX", Inh, 0x30, 0x18},   {"TXS", Inh, 0x35, 0x18},   {"WAI", Inh, 0x3E, 0x18},
    {"XGDX", Inh, 0x8F, 0x18},
    // Inherent with the $18 prebyte
    {"ABY", InhY, 0x3A, 0x18},  {"DEY", InhY, 0x09, 0x18},  {"INY", InhY, 0x08, 0x18},
    {"PSHY", InhY, 0x3C, 0x18}, {"PULY", InhY, 0x38, 0x18}, {"TSY", InhY, 0x30, 0x18},
    {"TYS", InhY, 0x35, 0x18},  {"XGDY", InhY, 0x8F, 0x18},
    // 8-bit accumulator operations
    {"ADCA", Gen8, 0x89, 0x18}, {"ADCB", Gen8, 0xC9, 0x18}, {"ADDA", Gen8, 0x8B, 0x18},
    {"ADDB", Gen8, 0xCB, 0x18}, {"ANDA", Gen8, 0x84, 0x18}, {"ANDB", Gen8, 0xC4, 0x18},
    {"BITA", Gen8, 0x85, 0x18}, {"BITB", Gen8, 0xC5, 0x18}, {"CMPA", Gen8, 0x81, 0x18},
    {"CMPB", Gen8, 0xC1, 0x18}, {"EORA", Gen8, 0x88, 0x18}, {"EORB", Gen8, 0xC8, 0x18},
    {"LDAA", Gen8, 0x86, 0x18}, {"LDAB", Gen8, 0xC6, 0x18}, {"ORAA", Gen8, 0x8A, 0x18},
    {"ORAB", Gen8, 0xCA, 0x18}, {"SBCA", Gen8, 0x82, 0x18}, {"SBCB", Gen8, 0xC2, 0x18},
    {"SUBA", Gen8, 0x80, 0x18}, {"SUBB", Gen8, 0xC0, 0x18},
    // 16-bit operations
    {"ADDD", Gen16, 0xC3, 0x18}, {"CPX", Gen16, 0x8C, 0xCD},  {"LDD", Gen16, 0xCC, 0x18},
    {"LDS", Gen16, 0x8E, 0x18},  {"LDX", Gen16, 0xCE, 0xCD},  {"SUBD", Gen16, 0x83, 0x18},
    // Stores and JSR: no immediate form
    {"JSR", Store, 0x8D, 0x18},  {"STAA", Store, 0x87, 0x18}, {"STAB", Store, 0xC7, 0x18},
    {"STD", Store, 0xCD, 0x18},  {"STS", Store, 0x8F, 0x18},  {"STX", Store, 0xCF, 0xCD},
    // Memory operations: extended and indexed only
    {"ASL", Mem, 0x68, 0x18}, {"ASR", Mem, 0x67, 0x18}, {"CLR", Mem, 0x6F, 0x18},
    {"COM", Mem, 0x63, 0x18}, {"DEC", Mem, 0x6A, 0x18}, {"INC", Mem, 0x6C, 0x18},
    {"JMP", Mem, 0x6E, 0x18}, {"LSL", Mem, 0x68, 0x18}, {"LSR", Mem, 0x64, 0x18},
    {"NEG", Mem, 0x60, 0x18}, {"ROL", Mem, 0x69, 0x18}, {"ROR", Mem, 0x66, 0x18},
    {"TST", Mem, 0x6D, 0x18},
    // Y register
    {"CPY", YPre, 0x8C, 0x18}, {"LDY", YPre, 0xCE, 0x18}, {"STY", StY, 0xCF, 0x18},
    {"CPD", CmpD, 0x83, 0x18},
    // Branches
    {"BRA", Rel, 0x20, 0x18}, {"BRN", Rel, 0x21, 0x18}, {"BHI", Rel, 0x22, 0x18},
    {"BLS", Rel, 0x23, 0x18}, {"BCC", Rel, 0x24, 0x18}, {"BHS", Rel, 0x24, 0x18},
    {"BCS", Rel, 0x25, 0x18}, {"BLO", Rel, 0x25, 0x18}, {"BNE", Rel, 0x26, 0x18},
    {"BEQ", Rel, 0x27, 0x18}, {"BVC", Rel, 0x28, 0x18}, {"BVS", Rel, 0x29, 0x18},
    {"BPL", Rel, 0x2A, 0x18}, {"BMI", Rel, 0x2B, 0x18}, {"BGE", Rel, 0x2C, 0x18},
    {"BLT", Rel, 0x2D, 0x18}, {"BGT", Rel, 0x2E, 0x18}, {"BLE", Rel, 0x2F, 0x18},
    {"BSR", Rel, 0x8D, 0x18},
    // Bit operations
    {"BSET", Bit, 0x14, 0x18},    {"BCLR", Bit, 0x15, 0x18},
    {"BRSET", BitBr, 0x12, 0x18}, {"BRCLR", BitBr, 0x13, 0x18},
    {"BKPT", Bkpt, 0x4B, 0x18},
};

// The header declares the table without a bound, so its size can be taken only here, where the
// initialisers are visible. A row added above is counted by itself.
const int InstructionCount = sizeof InstructionTable / sizeof InstructionTable[0];

namespace {

// Immediate operand, CurrentChar on "#".
void EncodeImmediate(AsmState& s, uint8_t opcode, bool wide16) {
  AppendOperand(s, '#');
  AsmNextChar(s);
  // The opcode goes out only after the operand is parsed, but a prebyte must already have been
  // emitted by the caller, as EncodeY and EncodeCompareD do.
  ParseOperand(s, s.OperandValue, s.WideOperand);
  EmitCodeByte(s, opcode);
  // From here on the width follows the instruction and not the value that was parsed: LDX #5
  // becomes CE 00 05 although 5 would fit in one byte.
  s.WideOperand = wide16;
  // Noted between opcode and operand, while the LocationCounter stands on the first operand byte.
  // The kinds passed in this file are 0 for a single byte, 1 for a word, 2 for a branch offset and
  // 3 for the offset of an indexed form.
  if (s.UnknownLabel) NoteForwardReference(s, wide16 ? 1 : 0);
  if (wide16) EmitOperandWord(s, s.OperandValue);
  else EmitOperandByte(s, uint8_t(s.OperandValue));  // above 255: the low byte
}

// Indexed operand, CurrentChar on the upper-cased character after the comma.
void EncodeIndexed(AsmState& s, uint8_t opcode, uint8_t yPrebyte) {
  AppendOperand(s, ',');
  AppendOperand(s, char(s.CurrentChar));
  if (s.CurrentChar != 'X' && s.CurrentChar != 'Y') {
    ReportError(s, "Indizierung falsch");
    return;
  }
  // Only the ,Y form takes its prebyte here. A caller whose ,X form needs one has emitted it
  // before the call, so it still precedes the opcode.
  if (s.CurrentChar == 'Y') EmitCodeByte(s, yPrebyte);
  // The offset is a single byte, so a known value above 255 is an error. An unknown label also
  // counts as wide and has to be exempted; its value is checked no further here.
  if (s.WideOperand && !s.UnknownLabel) ReportError(s, "Adresse zu gross");
  EmitCodeByte(s, opcode);
  if (s.UnknownLabel) NoteForwardReference(s, 3);
  EmitOperandByte(s, uint8_t(s.OperandValue));
  // Steps past the register letter. EncodeBitMask relies on this to find the comma that may follow
  // in "5,X,#1".
  AsmNextChar(s);
}

// Direct when the value is known and below 256, extended otherwise.
void EncodeDirectOrExtended(AsmState& s, uint8_t b) {
  // A forward reference takes this branch too, because the length of the instruction must be
  // settled before the label is known. It stays extended even if the label later turns out to lie
  // below 256.
  if (s.WideOperand) {
    EmitCodeByte(s, b + 0x30);
    if (s.UnknownLabel) NoteForwardReference(s, 1);
    EmitOperandWord(s, s.OperandValue);
  } else {
    EmitCodeByte(s, b + 0x10);
    EmitOperandByte(s, uint8_t(s.OperandValue));
  }
}

// Code is the base from which the other modes are derived: +$10 direct, +$20 indexed, +$30
// extended. LDAA has base $86, so #5 gives 86 05, address $40 gives 96 40, 5,X gives A6 05 and
// $1234 gives B6 12 34.
void EncodeGeneral(AsmState& s, const Instruction& ins) {
  SkipBlanks(s);
  if (s.CurrentChar == '#') {
    // The base code of a store is never emitted as such, since it belongs to another instruction:
    // $8D of JSR is BSR, $CF of STX is STOP and $87 of STAA is TRON.
    if (ins.Class == IC::StoreOnly) ReportError(s, "Kein Imm-Modus erlaubt");
    else EncodeImmediate(s, ins.Code, ins.Class == IC::General16);
    return;
  }
  ParseOperand(s, s.OperandValue, s.WideOperand);
  if (s.CurrentChar == ',') {
    AsmNextUpper(s);
    EncodeIndexed(s, ins.Code + 0x20, ins.YPrebyte);
  } else {
    EncodeDirectOrExtended(s, ins.Code);
  }
}

// Unlike in EncodeGeneral, Code is already the indexed opcode and the extended one lies $10 above
// it: INC 5,X gives 6C 05, INC $40 gives 7C 00 40.
void EncodeMemory(AsmState& s, const Instruction& ins) {
  SkipBlanks(s);
  if (s.CurrentChar == '#') {
    ReportError(s, "Kein Imm-Modus erlaubt");
    return;
  }
  ParseOperand(s, s.OperandValue, s.WideOperand);
  if (s.CurrentChar == ',') {
    AsmNextUpper(s);
    EncodeIndexed(s, ins.Code, ins.YPrebyte);
    return;
  }
  // No direct form in the opcode map: an address below 256 is extended as well.
  EmitCodeByte(s, ins.Code + 0x10);
  // The extended form always has a two-byte address, so the reference is a word even when the
  // label ends up below 256.
  if (s.UnknownLabel) NoteForwardReference(s, 1);
  EmitOperandWord(s, s.OperandValue);
}

// CPY, LDY, STY: $18 before every form, $1A before the ,X form.
void EncodeY(AsmState& s, const Instruction& ins) {
  SkipBlanks(s);
  if (s.CurrentChar == '#') {
    if (ins.Class == IC::StoreY) {
      ReportError(s, "kein Imm-Modus erlaubt");
      return;
    }
    // Must precede EncodeImmediate, which emits the opcode itself: LDY #5 gives 18 CE 00 05.
    EmitCodeByte(s, 0x18);
    EncodeImmediate(s, ins.Code, true);
    return;
  }
  ParseOperand(s, s.OperandValue, s.WideOperand);
  if (s.CurrentChar == ',') {
    AsmNextUpper(s);
    // Exactly one prebyte results for either register: $1A from here for ,X, or $18 from
    // EncodeIndexed for ,Y. LDY 5,X gives 1A EE 05 and LDY 5,Y gives 18 EE 05.
    if (s.CurrentChar == 'X') EmitCodeByte(s, 0x1A);
    EncodeIndexed(s, ins.Code + 0x20, 0x18);
    return;
  }
  EmitCodeByte(s, 0x18);
  EncodeDirectOrExtended(s, ins.Code);
}

// CPD: $1A before every form, $CD before the ,Y form.
void EncodeCompareD(AsmState& s, const Instruction& ins) {
  SkipBlanks(s);
  if (s.CurrentChar == '#') {
    EmitCodeByte(s, 0x1A);
    EncodeImmediate(s, ins.Code, true);
    return;
  }
  ParseOperand(s, s.OperandValue, s.WideOperand);
  if (s.CurrentChar == ',') {
    AsmNextUpper(s);
    // For ,Y nothing may be emitted here, because EncodeIndexed puts out the $CD in place of the
    // $1A: CPD 5,X gives 1A A3 05, CPD 5,Y gives CD A3 05.
    if (s.CurrentChar == 'X') EmitCodeByte(s, 0x1A);
    EncodeIndexed(s, ins.Code + 0x20, 0xCD);
    return;
  }
  EmitCodeByte(s, 0x1A);
  EncodeDirectOrExtended(s, ins.Code);
}

// The offset byte of a branch; the LocationCounter is the address of that byte.
void EmitBranchOffset(AsmState& s, uint16_t target) {
  // The distance cannot be computed before the label is known, so the byte emitted below only
  // holds the place for the fixup.
  if (s.UnknownLabel) {
    NoteForwardReference(s, 2);
  } else {
    // Addresses wrap, so the distance is taken modulo 65536.
    int offset = int16_t(uint16_t(target - s.LocationCounter - 1));
    if (offset < -128 || offset > 126) ReportError(s, "Branch zu lang");
    // The processor counts from the byte after the offset, hence the 1 subtracted above. A BRA at
    // $1000 to itself has its offset byte at $1001: $1000 - $1001 - 1 = -2, emitted as $FE. With
    // the wrap, an offset byte at $FFF1 and target 5 give 19.
    target = uint16_t(offset);
  }
  EmitOperandByte(s, uint8_t(target));
}

void EncodeRelative(AsmState& s, const Instruction& ins) {
  // The opcode must go out first, since EmitBranchOffset measures from the LocationCounter as the
  // address of the offset byte.
  EmitCodeByte(s, ins.Code);
  uint16_t target = 0;
  // Needed only as an argument of ParseOperand. The target may be any 16-bit address; what is
  // limited is the distance.
  bool wide = true;
  ParseOperand(s, target, wide);
  EmitBranchOffset(s, target);
}

// A direct address before the mask of a bit instruction.
void EmitBitAddress(AsmState& s, uint8_t b) {
  EmitCodeByte(s, b);
  // These instructions have no extended form, so an unknown label gets a one-byte reference and a
  // known address above 255 is an error.
  if (s.UnknownLabel) NoteForwardReference(s, 0);
  else if (s.WideOperand) ReportError(s, "Adresse zu gross");
  EmitOperandByte(s, uint8_t(s.OperandValue));
}

// The indexed codes of the bit instructions: BSET 1C, BCLR 1D (b + 8), BRSET 1E,
// BRCLR 1F (b + $0C).
uint8_t BitIndexedCode(const Instruction& ins) {
  return ins.Class == IC::BitMask ? ins.Code + 0x08 : ins.Code + 0x0C;
}

// Emits code, address or offset, and mask, in that order: BSET $40,#1 gives 14 40 01, BSET 5,X,#1
// gives 1C 05 01. EncodeBitBranch uses it for the first part of its instructions.
void EncodeBitMask(AsmState& s, const Instruction& ins) {
  ParseOperand(s, s.OperandValue, s.WideOperand);
  if (s.CurrentChar == ',') {
    AsmNextUpper(s);
    // The character after the comma decides the mode. If it is neither X nor Y, it is already the
    // start of the mask, so the address is direct and no further character may be read before the
    // mask is parsed.
    if (s.CurrentChar == 'X' || s.CurrentChar == 'Y') {
      EncodeIndexed(s, BitIndexedCode(ins), ins.YPrebyte);
      if (s.CurrentChar == ',') {
        AppendOperand(s, ',');
        AsmNextUpper(s);
      }
    } else {
      EmitBitAddress(s, ins.Code);
      AppendOperand(s, ',');
    }
  } else {
    // Without a comma the address is direct as well, with the mask set off by blanks, as in "BSET
    // $40 #1".
    EmitBitAddress(s, ins.Code);
  }
  if (s.CurrentChar == ' ') AppendOperand(s, ' ');
  while (s.CurrentChar == ' ') AsmNextUpper(s);
  if (s.CurrentChar == '#') {  // the "#" before the mask is optional
    AppendOperand(s, '#');
    AsmNextUpper(s);
  }
  // Reuses OperandValue and WideOperand, which is possible only because the address or offset byte
  // has been emitted by now.
  ParseOperand(s, s.OperandValue, s.WideOperand);
  if (s.UnknownLabel) NoteForwardReference(s, 0);
  else if (s.WideOperand) ReportError(s, "Maske zu gross");
  EmitOperandByte(s, uint8_t(s.OperandValue));
}

void EncodeBitBranch(AsmState& s, const Instruction& ins) {
  EncodeBitMask(s, ins);
  // Mask and target may be parted by a blank or a comma. BRSET $40,#1,target becomes 12 40 01 and
  // the offset byte, which is counted from the end of these four bytes.
  if (s.CurrentChar == ' ' || s.CurrentChar == ',') {
    AppendOperand(s, char(s.CurrentChar));
    AsmNextUpper(s);
  }
  uint16_t target = 0;
  bool wide = true;
  ParseOperand(s, target, wide);
  EmitBranchOffset(s, target);
}

}  // namespace

void EncodeInstruction(AsmState& s, const Instruction& ins) {
  s.YPrebyte = ins.YPrebyte;
  switch (ins.Class) {
    case IC::Inherent:
      // TryStatement reads this flag after the comment to tell a label spelled like a mnemonic
      // from a real statement without operand.
      s.NoOperand = true;
      EmitCodeByte(s, ins.Code);
      break;
    case IC::InherentY:
      s.NoOperand = true;
      EmitCodeByte(s, 0x18);
      EmitCodeByte(s, ins.Code);
      break;
    case IC::General8:
    case IC::General16:
    case IC::StoreOnly:
      EncodeGeneral(s, ins);
      break;
    case IC::MemoryOnly:
      EncodeMemory(s, ins);
      break;
    case IC::YPrefixed:
    case IC::StoreY:
      EncodeY(s, ins);
      break;
    case IC::CompareD:
      EncodeCompareD(s, ins);
      break;
    case IC::Relative:
      EncodeRelative(s, ins);
      break;
    case IC::BitMask:
      EncodeBitMask(s, ins);
      break;
    case IC::BitBranch:
      EncodeBitBranch(s, ins);
      break;
    case IC::Breakpoint:
      // The blanks after the mnemonic have to go before the "#" can be tested. BKPT has the
      // immediate form only: BKPT #5 gives 4B 05.
      SkipBlanks(s);
      if (s.CurrentChar == '#') EncodeImmediate(s, ins.Code, false);
      else ReportError(s, "# erwartet");
      break;
  }
}

}  // namespace tuko
