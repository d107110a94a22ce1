// The MC68HC11 core: decodes through the opcode map, executes with the published
// condition codes, stacks and vectors interrupts.
#include <utility>

#include "vboard/board.h"
#include "vboard/opcodes.h"

namespace tuko::vboard {

namespace {

// The operand order of an instruction is the order of its Fetch calls, since each one moves PC on
// by a byte. PC is 16 bits wide and wraps from $FFFF to $0000.
uint8_t Fetch(Board& b) { return Read(b, b.cpu.pc++); }
uint16_t Fetch16(Board& b) {
  uint16_t v = Read16(b, b.cpu.pc);
  b.cpu.pc += 2;
  return v;
}

uint16_t D(const Cpu& c) { return uint16_t(c.a << 8 | c.b); }
void SetD(Cpu& c, uint16_t d) { c.a = uint8_t(d >> 8); c.b = uint8_t(d); }

void SetFlag(Cpu& c, uint8_t flag, bool on) {
  c.ccr = on ? uint8_t(c.ccr | flag) : uint8_t(c.ccr & ~flag);
}
void SetNZ8(Cpu& c, uint8_t r) {
  // N and Z are replaced together and the other flags stay, so callers set H, V and C separately
  // where the operation defines them.
  c.ccr = uint8_t((c.ccr & ~(FlagN | FlagZ)) | (r & 0x80 ? FlagN : 0) | (r ? 0 : FlagZ));
}
void SetNZ16(Cpu& c, uint16_t r) {
  c.ccr = uint8_t((c.ccr & ~(FlagN | FlagZ)) | (r & 0x8000 ? FlagN : 0) | (r ? 0 : FlagZ));
}
// Loads, stores and logic: N Z, V cleared.
void Logic8(Cpu& c, uint8_t r) { SetNZ8(c, r); c.ccr &= uint8_t(~FlagV); }
void Logic16(Cpu& c, uint16_t r) { SetNZ16(c, r); c.ccr &= uint8_t(~FlagV); }

// H is the carry out of bit 3, found by comparing bit 4 of the result with the operands; DAA needs
// it later. V is set when both operands have a sign that the result lacks: $7F + $01 gives $80
// with H, N and V set and C clear.
uint8_t Add8(Cpu& c, uint8_t a, uint8_t m, int carry) {
  unsigned sum = a + m + carry;
  uint8_t r = uint8_t(sum);
  SetNZ8(c, r);
  SetFlag(c, FlagH, (a ^ m ^ r) & 0x10);
  SetFlag(c, FlagV, (a ^ r) & (m ^ r) & 0x80);
  SetFlag(c, FlagC, sum > 0xFF);
  return r;
}
// Also serves the compares, which drop the result and keep the flags. H is left alone. $00 - $01
// gives $FF with C set and V clear, while $80 - $01 gives $7F with V set and C clear.
uint8_t Sub8(Cpu& c, uint8_t a, uint8_t m, int borrow) {
  int diff = a - m - borrow;
  uint8_t r = uint8_t(diff);
  SetNZ8(c, r);
  SetFlag(c, FlagV, (a ^ m) & (a ^ r) & 0x80);
  SetFlag(c, FlagC, diff < 0);
  return r;
}
uint16_t Add16(Cpu& c, uint16_t a, uint16_t m) {
  uint32_t sum = uint32_t(a) + m;
  uint16_t r = uint16_t(sum);
  SetNZ16(c, r);
  SetFlag(c, FlagV, (a ^ r) & (m ^ r) & 0x8000);
  SetFlag(c, FlagC, sum > 0xFFFF);
  return r;
}
// The difference is taken in 32 bits so that a borrow shows as a negative number before the result
// is cut to 16 bits.
uint16_t Sub16(Cpu& c, uint16_t a, uint16_t m) {
  int32_t diff = int32_t(a) - m;
  uint16_t r = uint16_t(diff);
  SetNZ16(c, r);
  SetFlag(c, FlagV, (a ^ m) & (a ^ r) & 0x8000);
  SetFlag(c, FlagC, diff < 0);
  return r;
}

// The read-modify-write group on one byte; C and V as the shift or operation leaves them.
uint8_t Modify(Cpu& c, Op op, uint8_t m) {
  uint8_t r = m;
  // Taken before any flag changes, because ROR and ROL shift the old carry in while storing a new
  // one. C is bit 0 of the CCR, so this is 0 or 1.
  int carryIn = c.ccr & FlagC;
  switch (op) {
    case Op::Neg:
      r = uint8_t(-m);
      SetNZ8(c, r);
      SetFlag(c, FlagV, r == 0x80);
      SetFlag(c, FlagC, r != 0);
      return r;
    case Op::Com:
      r = uint8_t(~m);
      Logic8(c, r);
      c.ccr |= FlagC;
      return r;
    // DEC and INC leave C untouched, so a loop counter can be stepped in the middle of multi-byte
    // arithmetic.
    case Op::Dec:
      r = uint8_t(m - 1);
      SetNZ8(c, r);
      SetFlag(c, FlagV, m == 0x80);
      return r;
    case Op::Inc:
      r = uint8_t(m + 1);
      SetNZ8(c, r);
      SetFlag(c, FlagV, m == 0x7F);
      return r;
    case Op::Tst:
      Logic8(c, m);
      c.ccr &= uint8_t(~FlagC);
      return m;
    case Op::Clr:
      c.ccr = uint8_t((c.ccr & ~(FlagN | FlagV | FlagC)) | FlagZ);
      return 0;
    case Op::Lsr: r = uint8_t(m >> 1); SetFlag(c, FlagC, m & 1); break;
    case Op::Asr: r = uint8_t((m >> 1) | (m & 0x80)); SetFlag(c, FlagC, m & 1); break;
    case Op::Ror: r = uint8_t((m >> 1) | (carryIn << 7)); SetFlag(c, FlagC, m & 1); break;
    case Op::Asl: r = uint8_t(m << 1); SetFlag(c, FlagC, m & 0x80); break;
    case Op::Rol: r = uint8_t((m << 1) | carryIn); SetFlag(c, FlagC, m & 0x80); break;
    default: break;
  }
  // Shifts: V = N xor C.
  SetNZ8(c, r);
  // Must come after both C and N are set, as it reads them back from the CCR. ASL of $40 gives $80
  // with N set and C clear, so V is set; LSR of $01 gives $00 with C set and V set.
  SetFlag(c, FlagV, bool(c.ccr & FlagN) != bool(c.ccr & FlagC));
  return r;
}

bool Condition(const Cpu& c, uint8_t cond) {
  bool C = c.ccr & FlagC, V = c.ccr & FlagV, Z = c.ccr & FlagZ, N = c.ccr & FlagN;
  switch (cond) {
    case Always: return true;
    case Never_: return false;
    case Hi: return !(C || Z);
    case Ls: return C || Z;
    case Cc: return !C;
    case Cs: return C;
    case Ne: return !Z;
    case Eq: return Z;
    case Vc: return !V;
    case Vs: return V;
    case Pl: return !N;
    case Mi: return N;
    // After a compare, N xor V is the true sign of the signed difference even when it overflowed.
    // $80 against $01 leaves $7F with N clear and V set, so Lt holds: -128 is less than 1.
    case Ge: return N == V;
    case Lt: return N != V;
    case Gt: return !Z && N == V;
    case Le: return Z || N != V;
  }
  return false;
}

// SP points at the next free byte: a push writes and then decrements, a pull increments and then
// reads. Push16 sends the low byte first, which leaves the high byte at the lower address.
void Push8(Board& b, uint8_t v) { Write(b, b.cpu.sp--, v); }
void Push16(Board& b, uint16_t v) { Push8(b, uint8_t(v)); Push8(b, uint8_t(v >> 8)); }
uint8_t Pull8(Board& b) { return Read(b, ++b.cpu.sp); }
// The high byte is pulled in a statement of its own because C++ does not fix the order of two
// calls within one expression.
uint16_t Pull16(Board& b) { uint16_t hi = Pull8(b); return uint16_t(hi << 8 | Pull8(b)); }

// The frame is nine bytes with the CCR on top. RTI pulls the same fields in the reverse order, so
// the two must change together.
void PushAll(Board& b) {
  Cpu& c = b.cpu;
  Push16(b, c.pc);
  Push16(b, c.y);
  Push16(b, c.x);
  Push8(b, c.a);
  Push8(b, c.b);
  Push8(b, c.ccr);
}

// TAP and RTI may clear X but never set it.
void SetCcrKeepX(Cpu& c, uint8_t v) {
  // The X bit survives only when it is set both in the new value and in the current CCR, so a
  // program can unmask XIRQ but not mask it again this way.
  c.ccr = uint8_t((v & ~FlagX) | (v & c.ccr & FlagX));
}

// D has no storage of its own and cannot be returned by reference; Get16 and Put16 handle it by
// joining and splitting A and B.
uint16_t& Reg16(Cpu& c, Reg r) {
  switch (r) {
    case Reg::Y: return c.y;
    case Reg::S: return c.sp;
    default: return c.x;
  }
}
uint16_t Get16(const Cpu& c, Reg r) {
  switch (r) {
    case Reg::D: return D(c);
    case Reg::X: return c.x;
    case Reg::Y: return c.y;
    default: return c.sp;
  }
}
void Put16(Cpu& c, Reg r, uint16_t v) {
  if (r == Reg::D) SetD(c, v);
  else Reg16(c, r) = v;
}

constexpr uint8_t VectorSwi = 0xF6, VectorIllegal = 0xF8, VectorXirq = 0xF4;

// Low bytes of the vectors of the maskable sources, by IntSource.
constexpr uint8_t SourceVector[IntSourceCount] = {
    0xF2, 0xF0, 0xEE, 0xEC, 0xEA, 0xE8, 0xE6, 0xE4, 0xE2, 0xE0, 0xDE, 0xDC, 0xDA, 0xD8, 0xD6,
};
// HPRIO's PSEL code for each source it can promote.
constexpr int8_t PselSource[16] = {
    IntTof, IntPaov, IntPai, IntSpi, IntSci, IntIrq, IntIrq, IntRti,
    IntTic1, IntTic2, IntTic3, IntToc1, IntToc2, IntToc3, IntToc4, IntToc5,
};

void Illegal(Board& b, uint16_t start) {
  // PC goes back to the first byte, prefix included, so the stacked address names the illegal
  // instruction and not the one after it.
  b.cpu.pc = start;
  EnterVector(b, VectorIllegal, true);
  b.cycles += 14;
}

}  // namespace

uint16_t VectorAddress(const Board& b, uint8_t vectorLow) {
  // The special modes fetch vectors from the $BFxx page instead of $FFxx: the illegal opcode
  // vector $F8 is read from $BFF8 there and from $FFF8 otherwise.
  return uint16_t((b.special ? 0xBF00 : 0xFF00) | vectorLow);
}

void EnterVector(Board& b, uint8_t vectorLow, bool stack) {
  if (stack) PushAll(b);
  b.cpu.ccr |= FlagI;
  if (vectorLow == VectorXirq) b.cpu.ccr |= FlagX;
  b.cpu.pc = Read16(b, VectorAddress(b, vectorLow));
}

bool TakeInterrupt(Board& b) {
  Cpu& c = b.cpu;
  int vector = -1;
  if (b.xirqLine && !(c.ccr & FlagX)) {
    vector = VectorXirq;
  } else if (b.requests && !(c.ccr & FlagI)) {
    int promoted = PselSource[b.hprio & 0x0F];
    if (b.requests & (1u << promoted)) {
      vector = SourceVector[promoted];
    } else {
      for (int s = 0; s < IntSourceCount; s++)
        if (b.requests & (1u << s)) { vector = SourceVector[s]; break; }
    }
  }
  if (vector < 0) {
    // STOP with X masked: XIRQ ends the stop and execution goes on after it.
    if (c.stopped && b.xirqLine) { c.stopped = false; return true; }
    return false;
  }
  // WAI has already stacked the registers, so stacking again here would leave a second frame that
  // RTI never removes. The entry also costs 3 cycles instead of 12.
  bool wasWaiting = c.waiting;
  c.waiting = c.stopped = false;
  EnterVector(b, uint8_t(vector), !wasWaiting);
  b.cycles += wasWaiting ? 3 : 12;
  return true;
}

// One instruction.
static void Step(Board& b) {
  Cpu& c = b.cpu;
  uint16_t start = c.pc;
  const OpInfo* t = &OpcodePage1[Fetch(b)];
  switch (t->op) {
    case Op::Page2: t = &OpcodePage2[Fetch(b)]; break;
    case Op::Page3: t = &OpcodePage3[Fetch(b)]; break;
    case Op::Page4: t = &OpcodePage4[Fetch(b)]; break;
    default: break;
  }

  // Every mode that reaches an operand reduces to an address. For immediates it is the address of
  // the operand within the instruction, so the operations below read all modes alike.
  uint16_t ea = 0;
  uint8_t mask = 0;
  int8_t offset = 0;
  switch (t->mode) {
    case Mode::Inh: break;
    case Mode::Imm8: ea = c.pc++; break;
    case Mode::Imm16: ea = c.pc; c.pc += 2; break;
    case Mode::Dir: ea = Fetch(b); break;
    case Mode::Ext: ea = Fetch16(b); break;
    // Index offsets are unsigned, 0 to 255, and the sum wraps at 16 bits; only branch offsets are
    // signed.
    case Mode::IndX: ea = uint16_t(c.x + Fetch(b)); break;
    case Mode::IndY: ea = uint16_t(c.y + Fetch(b)); break;
    case Mode::Rel: offset = int8_t(Fetch(b)); break;
    case Mode::DirBit: ea = Fetch(b); mask = Fetch(b); break;
    case Mode::IndXBit: ea = uint16_t(c.x + Fetch(b)); mask = Fetch(b); break;
    case Mode::IndYBit: ea = uint16_t(c.y + Fetch(b)); mask = Fetch(b); break;
    case Mode::DirBitRel: ea = Fetch(b); mask = Fetch(b); offset = int8_t(Fetch(b)); break;
    case Mode::IndXBitRel:
      ea = uint16_t(c.x + Fetch(b)); mask = Fetch(b); offset = int8_t(Fetch(b)); break;
    case Mode::IndYBitRel:
      ea = uint16_t(c.y + Fetch(b)); mask = Fetch(b); offset = int8_t(Fetch(b)); break;
  }
  // Means something only for operations on A or B; those on memory or 16-bit registers do not use
  // it.
  uint8_t* acc = t->reg == Reg::B ? &c.b : &c.a;

  switch (t->op) {
    case Op::Illegal: case Op::Page2: case Op::Page3: case Op::Page4:
      Illegal(b, start);
      return;
    case Op::Test:
      // Only the test modes run TEST, and it never ends; elsewhere it is illegal.
      if (!(b.special && b.expanded)) { Illegal(b, start); return; }
      // PC stays on the opcode, so TEST repeats for good, yet each pass costs a cycle and a
      // caller's cycle limit is still reached.
      c.pc = start;
      b.cycles += 1;
      return;
    case Op::Nop: break;
    case Op::Idiv: {
      uint16_t n = D(c), d = c.x;
      // Division by zero leaves D as it was, with $FFFF in X and C set to report it.
      if (d == 0) {
        c.x = 0xFFFF;
        SetFlag(c, FlagC, true);
      } else {
        c.x = uint16_t(n / d);
        SetD(c, uint16_t(n % d));
        SetFlag(c, FlagC, false);
      }
      SetFlag(c, FlagZ, c.x == 0);
      SetFlag(c, FlagV, false);
      break;
    }
    case Op::Fdiv: {
      uint16_t n = D(c), d = c.x;
      // The quotient is a 16-bit fraction, so the numerator must be below the denominator: 1 / 2
      // gives $8000. A zero denominator also counts as overflow, so it sets both V and C. In
      // either case D is kept.
      bool zero = d == 0, overflow = d <= n;
      if (zero || overflow) {
        c.x = 0xFFFF;
      } else {
        uint32_t num = uint32_t(n) << 16;
        c.x = uint16_t(num / d);
        SetD(c, uint16_t(num % d));
      }
      SetFlag(c, FlagZ, c.x == 0);
      SetFlag(c, FlagV, overflow);
      SetFlag(c, FlagC, zero);
      break;
    }
    case Op::Lsrd: {
      uint16_t d = D(c);
      SetFlag(c, FlagC, d & 1);
      d >>= 1;
      SetD(c, d);
      SetNZ16(c, d);
      // N is clear after a right shift, so N xor C comes down to C.
      SetFlag(c, FlagV, c.ccr & FlagC);
      break;
    }
    case Op::Asld: {
      uint16_t d = D(c);
      SetFlag(c, FlagC, d & 0x8000);
      d = uint16_t(d << 1);
      SetD(c, d);
      SetNZ16(c, d);
      SetFlag(c, FlagV, bool(c.ccr & FlagN) != bool(c.ccr & FlagC));
      break;
    }
    case Op::Tap: SetCcrKeepX(c, c.a); break;
    case Op::Tpa: c.a = c.ccr; break;
    case Op::Inx: { uint16_t& r = Reg16(c, t->reg); r++; SetFlag(c, FlagZ, r == 0); break; }
    case Op::Dex: { uint16_t& r = Reg16(c, t->reg); r--; SetFlag(c, FlagZ, r == 0); break; }
    case Op::Clv: SetFlag(c, FlagV, false); break;
    case Op::Sev: SetFlag(c, FlagV, true); break;
    case Op::Clc: SetFlag(c, FlagC, false); break;
    case Op::Sec: SetFlag(c, FlagC, true); break;
    case Op::Cli: SetFlag(c, FlagI, false); break;
    case Op::Sei: SetFlag(c, FlagI, true); break;
    case Op::Sba: c.a = Sub8(c, c.a, c.b, 0); break;
    case Op::Cba: Sub8(c, c.a, c.b, 0); break;
    case Op::Aba: c.a = Add8(c, c.a, c.b, 0); break;
    case Op::Tab: c.b = c.a; Logic8(c, c.b); break;
    case Op::Tba: c.a = c.b; Logic8(c, c.a); break;
    case Op::Daa: {
      uint8_t fix = 0;
      bool carry = c.ccr & FlagC;
      // After $15 + $27 A holds $3C; the low digit is above 9, so 6 is added and A becomes $42.
      // After $99 + $01 A holds $9A and both corrections apply, giving $00 with C set. Both tests
      // use A before it is corrected.
      if ((c.ccr & FlagH) || (c.a & 0x0F) > 9) fix |= 0x06;
      if (carry || c.a > 0x99) { fix |= 0x60; carry = true; }
      c.a = uint8_t(c.a + fix);
      SetNZ8(c, c.a);
      SetFlag(c, FlagC, carry);
      break;
    }
    // The whole byte is written back. On a flag register that clears by writing ones, such as
    // TFLG1, BSET therefore clears every flag it read as set, not just those in the mask.
    case Op::Bset: { uint8_t r = Read(b, ea) | mask; Logic8(c, r); Write(b, ea, r); break; }
    case Op::Bclr: { uint8_t r = Read(b, ea) & ~mask; Logic8(c, r); Write(b, ea, r); break; }
    // Branches when all the masked bits are ones, and BRCLR when all are zeros. With an empty mask
    // both branch. The offset counts from the next instruction.
    case Op::Brset: if ((~Read(b, ea) & mask) == 0) c.pc = uint16_t(c.pc + offset); break;
    case Op::Brclr: if ((Read(b, ea) & mask) == 0) c.pc = uint16_t(c.pc + offset); break;
    case Op::Branch: if (Condition(c, t->cond)) c.pc = uint16_t(c.pc + offset); break;
    case Op::Bsr: Push16(b, c.pc); c.pc = uint16_t(c.pc + offset); break;
    // X or Y gets SP + 1, the address of the byte pushed last; TXS takes the one off again.
    // Neither changes a flag.
    case Op::Tsx: Reg16(c, t->reg) = uint16_t(c.sp + 1); break;
    case Op::Txs: c.sp = uint16_t(Reg16(c, t->reg) - 1); break;
    case Op::Ins: c.sp++; break;
    case Op::Des: c.sp--; break;
    case Op::Psh:
      if (t->reg == Reg::A || t->reg == Reg::B) Push8(b, *acc);
      else Push16(b, Reg16(c, t->reg));
      break;
    case Op::Pul:
      if (t->reg == Reg::A || t->reg == Reg::B) *acc = Pull8(b);
      else Reg16(c, t->reg) = Pull16(b);
      break;
    case Op::Rts: c.pc = Pull16(b); break;
    case Op::Abx: Reg16(c, t->reg) = uint16_t(Reg16(c, t->reg) + c.b); break;
    case Op::Rti:
      SetCcrKeepX(c, Pull8(b));
      c.b = Pull8(b);
      c.a = Pull8(b);
      c.x = Pull16(b);
      c.y = Pull16(b);
      c.pc = Pull16(b);
      break;
    case Op::Mul:
      SetD(c, uint16_t(c.a * c.b));
      // C copies bit 7 of the low byte, so an ADCA #0 afterwards rounds the high byte: $10 x $18
      // is $0180, C is set and A goes from 1 to 2.
      SetFlag(c, FlagC, c.b & 0x80);
      break;
    case Op::Wai:
      // The registers are stacked now, with PC already at the next instruction, so the interrupt
      // that ends the wait has only its vector to fetch.
      PushAll(b);
      c.waiting = true;
      break;
    case Op::Swi:
      EnterVector(b, VectorSwi, true);
      break;
    case Op::Stop:
      // With the S bit set STOP does nothing but take its cycles.
      if (!(c.ccr & FlagS)) c.stopped = true;
      break;
    case Op::Neg: case Op::Com: case Op::Lsr: case Op::Ror: case Op::Asr: case Op::Asl:
    case Op::Rol: case Op::Dec: case Op::Inc: case Op::Tst: case Op::Clr:
      if (t->reg == Reg::M) {
        uint8_t r = Modify(c, t->op, t->op == Op::Clr ? 0 : Read(b, ea));
        // TST must not write back: on a device register even an unchanged value has effects, for
        // example a write to SCDR sends a byte.
        if (t->op != Op::Tst) Write(b, ea, r);
      } else {
        *acc = Modify(c, t->op, *acc);
      }
      break;
    case Op::Jmp: c.pc = ea; break;
    case Op::Jsr: Push16(b, c.pc); c.pc = ea; break;
    case Op::Sub: *acc = Sub8(c, *acc, Read(b, ea), 0); break;
    case Op::Cmp: Sub8(c, *acc, Read(b, ea), 0); break;
    case Op::Sbc: *acc = Sub8(c, *acc, Read(b, ea), c.ccr & FlagC); break;
    case Op::Add: *acc = Add8(c, *acc, Read(b, ea), 0); break;
    case Op::Adc: *acc = Add8(c, *acc, Read(b, ea), c.ccr & FlagC); break;
    case Op::And: *acc &= Read(b, ea); Logic8(c, *acc); break;
    case Op::Bit: Logic8(c, *acc & Read(b, ea)); break;
    case Op::Eor: *acc ^= Read(b, ea); Logic8(c, *acc); break;
    case Op::Ora: *acc |= Read(b, ea); Logic8(c, *acc); break;
    case Op::Lda: *acc = Read(b, ea); Logic8(c, *acc); break;
    case Op::Sta: Logic8(c, *acc); Write(b, ea, *acc); break;
    case Op::Subd: SetD(c, Sub16(c, D(c), Read16(b, ea))); break;
    case Op::Addd: SetD(c, Add16(c, D(c), Read16(b, ea))); break;
    case Op::Cp16: Sub16(c, Get16(c, t->reg), Read16(b, ea)); break;
    case Op::Ld16: { uint16_t v = Read16(b, ea); Put16(c, t->reg, v); Logic16(c, v); break; }
    case Op::St16: { uint16_t v = Get16(c, t->reg); Logic16(c, v); Write16(b, ea, v); break; }
    case Op::Xgd: { uint16_t d = D(c); SetD(c, Reg16(c, t->reg)); Reg16(c, t->reg) = d; break; }
  }
  // Added after the operation, so timer values and SCI start times use the count from before this
  // instruction. The paths that return early add their own cycles.
  b.cycles += t->cycles;
}

void StepOne(Board& b) {
  // Events come before the interrupt check, so a request they raise can be taken in this same
  // step.
  if (b.cycles >= b.nextEvent) ServiceEvents(b);
  if (b.intPending && TakeInterrupt(b)) return;
  if (b.cpu.waiting || b.cpu.stopped) {
    // Nothing runs until an interrupt: time goes on to the next thing that can raise one.
    b.cycles = b.nextEvent > b.cycles ? b.nextEvent : b.cycles + 1;
    return;
  }
  Step(b);
}

void ExecuteUntil(Board& b, uint64_t limit) {
  Cpu& c = b.cpu;
  // A register write sets nextEvent to 0, which ends the loop after that instruction so that
  // events can be worked out afresh. The limit can be overrun by the last instruction, as none is
  // split.
  while (b.cycles < limit && b.cycles < b.nextEvent) {
    if (b.intPending && TakeInterrupt(b)) continue;
    if (c.waiting || c.stopped) {
      // Nothing runs until an interrupt: skip to the next thing that can raise one.
      b.cycles = limit < b.nextEvent ? limit : b.nextEvent;
      return;
    }
    // The boot ROM's code is not executed here. A fresh BootLoader state is made active and
    // control returns, with cycles possibly still below the limit, so that BootLoaderRun can carry
    // on from there.
    if (c.pc == BootRomStart && b.bootRomOn) {
      b.boot = BootLoader{};
      b.boot.active = true;
      return;
    }
    Step(b);
  }
}

}  // namespace tuko::vboard
