// The 68HC11 instruction table and the encoder of one instruction.
#pragma once

#include <cstdint>

namespace tuko {

struct AsmState;

// How a mnemonic is encoded: which addressing modes it has and which prebytes they take.
enum class InstructionClass : uint8_t {
  Inherent,    // one code byte
  InherentY,   // $18 and one code byte
  General8,    // #byte, direct, extended, indexed
  General16,   // #word, direct, extended, indexed
  StoreOnly,   // like General16 without immediate
  MemoryOnly,  // extended and indexed only
  YPrefixed,   // CPY, LDY: $18 before all modes, $1A before ,X
  StoreY,      // STY: as YPrefixed without immediate
  CompareD,    // CPD: $1A, or $CD before ,Y
  Relative,    // branch with an 8-bit offset
  BitMask,     // BSET, BCLR: address or offset, then mask
  BitBranch,   // BRSET, BRCLR: as BitMask, then a branch target
  Breakpoint,  // BKPT #byte
};

struct Instruction {
  const char* Name;
  InstructionClass Class;
  uint8_t Code;       // base code b (for InherentY the byte after the $18)
  uint8_t YPrebyte;   // prebyte of the ,Y forms: $18, or $CD for CPX, LDX, STX
};

extern const Instruction InstructionTable[];
extern const int InstructionCount;

// Parses the operand and emits the instruction. Entered with CurrentChar on the
// character that ended the mnemonic; leaves it on the first character after the operand.
void EncodeInstruction(AsmState& s, const Instruction& ins);

}  // namespace tuko
