// The MC68HC11 opcode map: for every code of the four pages the operation, its
// addressing mode, the register it works on and its E-clock cycles.
#pragma once

#include <array>
#include <cstdint>

namespace tuko::vboard {

enum class Mode : uint8_t {
  Inh, Imm8, Imm16, Dir, Ext, IndX, IndY, Rel,
  DirBit, IndXBit, IndYBit,           // BSET/BCLR: address, mask
  DirBitRel, IndXBitRel, IndYBitRel,  // BRSET/BRCLR: address, mask, offset
};

enum class Op : uint8_t {
  Illegal, Page2, Page3, Page4, Test, Nop, Idiv, Fdiv, Lsrd, Asld, Tap, Tpa,
  Inx, Dex, Clv, Sev, Clc, Sec, Cli, Sei, Sba, Cba, Brset, Brclr, Bset, Bclr,
  Tab, Tba, Daa, Aba, Branch, Tsx, Ins, Pul, Des, Txs, Psh, Rts, Abx, Rti, Mul,
  Wai, Swi, Neg, Com, Lsr, Ror, Asr, Asl, Rol, Dec, Inc, Tst, Clr, Jmp,
  Sub, Cmp, Sbc, Subd, And, Bit, Lda, Sta, Eor, Adc, Ora, Add, Cp16, Bsr, Jsr,
  Ld16, St16, Xgd, Addd, Stop,
};

// The register an operation works on; for branches the condition.
enum class Reg : uint8_t { None, A, B, D, X, Y, S, M };

enum Cond : uint8_t {
  Always, Never_, Hi, Ls, Cc, Cs, Ne, Eq, Vc, Vs, Pl, Mi, Ge, Lt, Gt, Le,
};

struct OpInfo {
  const char* name = "???";
  Op op = Op::Illegal;
  Mode mode = Mode::Inh;
  Reg reg = Reg::None;
  uint8_t cycles = 0;
  uint8_t cond = 0;  // branches
};

using OpPage = std::array<OpInfo, 256>;
// Page 1 has no prefix; pages 2, 3, 4 are reached through $18, $1A and $CD.
extern const OpPage& OpcodePage1;
extern const OpPage& OpcodePage2;
extern const OpPage& OpcodePage3;
extern const OpPage& OpcodePage4;

}  // namespace tuko::vboard
