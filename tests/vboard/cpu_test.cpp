// Instructions against the published behaviour: registers and condition codes before and
// after, and the E-clock cycles of every addressing mode.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_board.h"

namespace tuko::vboard {
namespace {

// Condition codes written as their letters; S X I stay set throughout.
uint8_t Flags(const std::string& letters) {
  // The base is $D0, so a case names just the flags that vary: "HZC" gives $D0 + $20 + $04 + $01 =
  // $F5.
  uint8_t ccr = FlagS | FlagX | FlagI;
  for (char ch : letters) {
    // Each letter ORs in its own bit, so order and repeats do not matter. Any other letter adds
    // nothing.
    switch (ch) {
      case 'H': ccr |= FlagH; break;
      case 'N': ccr |= FlagN; break;
      case 'Z': ccr |= FlagZ; break;
      case 'V': ccr |= FlagV; break;
      case 'C': ccr |= FlagC; break;
    }
  }
  return ccr;
}

// Register contents on one side of an instruction. D has no field of its own: it is A and B
// together, high byte first, so D = $1234 is written 0x12, 0x34. SP is not part of it.
struct Regs {
  uint8_t a, b;
  uint16_t x, y;
  // Letters for Flags, which builds a std::string from them, so this must not be null; "" means
  // that none of the five is set.
  const char* flags;
};

// One instruction with the state before and after it. A register that the instruction should leave
// alone has the same value in both, so an unwanted change to it fails the case too.
struct Case {
  const char* what;
  std::vector<uint8_t> code;
  Regs in, out;
  // An int, so that -1 lies outside the 16-bit addresses. Branches that are taken give their
  // target: the two bytes of BHI at $A000 with offset $10 lead to $A002 + $10 = $A012, and BMI
  // with $80, which is -128, leads to $9F82.
  int pcAfter = -1;  // -1: the next instruction
};

// Operands in memory: $40 (direct page) holds $0F, $2000 holds $12 $34.
const Case Cases[] = {
    {"ADDA carry out of bit 3 and signed overflow", {0x8B, 0x01}, {0x7F, 0, 0, 0, ""}, {0x80, 0, 0, 0, "HNV"}},
    {"ADDA wraps to zero", {0x8B, 0x01}, {0xFF, 0, 0, 0, ""}, {0x00, 0, 0, 0, "HZC"}},
    {"ADDA of two negatives overflows", {0x8B, 0x80}, {0x80, 0, 0, 0, ""}, {0x00, 0, 0, 0, "ZVC"}},
    {"ADDB half carry only", {0xCB, 0x08}, {0, 0x08, 0, 0, "NC"}, {0, 0x10, 0, 0, "H"}},
    {"ADCA adds the carry", {0x89, 0x01}, {0xFE, 0, 0, 0, "C"}, {0x00, 0, 0, 0, "HZC"}},
    {"ABA sets H", {0x1B}, {0x08, 0x08, 0, 0, ""}, {0x10, 0x08, 0, 0, "H"}},
    {"SUBA borrow", {0x80, 0x01}, {0x00, 0, 0, 0, ""}, {0xFF, 0, 0, 0, "NC"}},
    {"SUBA signed overflow", {0x80, 0x01}, {0x80, 0, 0, 0, ""}, {0x7F, 0, 0, 0, "V"}},
    {"SUBA leaves H alone", {0x80, 0x05}, {0x05, 0, 0, 0, "H"}, {0x00, 0, 0, 0, "HZ"}},
    {"SBCA subtracts the carry", {0x82, 0x05}, {0x05, 0, 0, 0, "C"}, {0xFF, 0, 0, 0, "NC"}},
    {"CMPA keeps A", {0x81, 0x10}, {0x10, 0, 0, 0, "NC"}, {0x10, 0, 0, 0, "Z"}},
    {"SBA", {0x10}, {0x00, 0x01, 0, 0, ""}, {0xFF, 0x01, 0, 0, "NC"}},
    {"CBA", {0x11}, {0x01, 0x02, 0, 0, ""}, {0x01, 0x02, 0, 0, "NC"}},
    {"ADDD overflow", {0xC3, 0x00, 0x01}, {0x7F, 0xFF, 0, 0, ""}, {0x80, 0x00, 0, 0, "NV"}},
    {"ADDD carry", {0xC3, 0x00, 0x01}, {0xFF, 0xFF, 0, 0, ""}, {0x00, 0x00, 0, 0, "ZC"}},
    {"SUBD overflow", {0x83, 0x00, 0x01}, {0x80, 0x00, 0, 0, ""}, {0x7F, 0xFF, 0, 0, "V"}},
    {"SUBD borrow", {0x83, 0x00, 0x01}, {0x00, 0x00, 0, 0, ""}, {0xFF, 0xFF, 0, 0, "NC"}},
    {"CPD equal", {0x1A, 0x83, 0x12, 0x34}, {0x12, 0x34, 0, 0, "NC"}, {0x12, 0x34, 0, 0, "Z"}},
    {"CPX lower", {0x8C, 0x10, 0x01}, {0, 0, 0x1000, 0, ""}, {0, 0, 0x1000, 0, "NC"}},
    {"CPY from memory", {0x18, 0xBC, 0x20, 0x00}, {0, 0, 0, 0x1234, ""}, {0, 0, 0, 0x1234, "Z"}},
    {"DAA low digit", {0x19}, {0x0A, 0, 0, 0, ""}, {0x10, 0, 0, 0, ""}},
    {"DAA both digits, carry", {0x19}, {0x9A, 0, 0, 0, ""}, {0x00, 0, 0, 0, "ZC"}},
    {"DAA after half carry", {0x19}, {0x15, 0, 0, 0, "H"}, {0x1B, 0, 0, 0, "H"}},
    {"DAA after carry", {0x19}, {0x30, 0, 0, 0, "C"}, {0x90, 0, 0, 0, "NC"}},
    {"MUL carry is bit 7 of B", {0x3D}, {0x0F, 0x09, 0, 0, ""}, {0x00, 0x87, 0, 0, "C"}},
    {"MUL largest", {0x3D}, {0xFF, 0xFF, 0, 0, "C"}, {0xFE, 0x01, 0, 0, ""}},
    {"MUL leaves N Z V", {0x3D}, {0x80, 0x02, 0, 0, "NZV"}, {0x01, 0x00, 0, 0, "NZV"}},
    {"IDIV", {0x02}, {0x00, 0x07, 0x0002, 0, "VC"}, {0x00, 0x01, 0x0003, 0, ""}},
    {"IDIV zero quotient", {0x02}, {0x00, 0x01, 0x0002, 0, ""}, {0x00, 0x01, 0x0000, 0, "Z"}},
    // By zero: X = $FFFF and C as the chip sets them; the chip leaves D indeterminate,
    // and keeping D as it was is this emulator's own choice.
    {"IDIV by zero", {0x02}, {0x00, 0x05, 0x0000, 0, ""}, {0x00, 0x05, 0xFFFF, 0, "C"}},
    {"FDIV one half", {0x03}, {0x00, 0x01, 0x0002, 0, ""}, {0x00, 0x00, 0x8000, 0, ""}},
    {"FDIV thirds", {0x03}, {0x00, 0x01, 0x0003, 0, ""}, {0x00, 0x01, 0x5555, 0, ""}},
    {"FDIV overflow", {0x03}, {0x00, 0x02, 0x0002, 0, ""}, {0x00, 0x02, 0xFFFF, 0, "V"}},
    // Likewise D kept after FDIV by zero: our choice, the chip's D is indeterminate.
    {"FDIV by zero", {0x03}, {0x00, 0x02, 0x0000, 0, ""}, {0x00, 0x02, 0xFFFF, 0, "VC"}},
    {"ASLA out of bit 7", {0x48}, {0x80, 0, 0, 0, ""}, {0x00, 0, 0, 0, "ZVC"}},
    {"ASLA into bit 7", {0x48}, {0x40, 0, 0, 0, "C"}, {0x80, 0, 0, 0, "NV"}},
    {"LSRA", {0x44}, {0x01, 0, 0, 0, "N"}, {0x00, 0, 0, 0, "ZVC"}},
    {"ASRA keeps the sign", {0x47}, {0x81, 0, 0, 0, ""}, {0xC0, 0, 0, 0, "NC"}},
    {"RORA through carry", {0x46}, {0x01, 0, 0, 0, "C"}, {0x80, 0, 0, 0, "NC"}},
    {"ROLB through carry", {0x59}, {0, 0x80, 0, 0, ""}, {0, 0x00, 0, 0, "ZVC"}},
    {"LSRD", {0x04}, {0x00, 0x01, 0, 0, ""}, {0x00, 0x00, 0, 0, "ZVC"}},
    {"ASLD", {0x05}, {0x40, 0x00, 0, 0, ""}, {0x80, 0x00, 0, 0, "NV"}},
    {"LSR memory", {0x74, 0x00, 0x40}, {0, 0, 0, 0, ""}, {0, 0, 0, 0, "VC"}},
    {"NEGA of $80", {0x40}, {0x80, 0, 0, 0, ""}, {0x80, 0, 0, 0, "NVC"}},
    {"NEGA of zero", {0x40}, {0x00, 0, 0, 0, "C"}, {0x00, 0, 0, 0, "Z"}},
    {"COMA", {0x43}, {0x00, 0, 0, 0, "V"}, {0xFF, 0, 0, 0, "NC"}},
    {"INCA overflow, C kept", {0x4C}, {0x7F, 0, 0, 0, "C"}, {0x80, 0, 0, 0, "NVC"}},
    {"DECA overflow", {0x4A}, {0x80, 0, 0, 0, ""}, {0x7F, 0, 0, 0, "V"}},
    {"TSTA clears V C", {0x4D}, {0x80, 0, 0, 0, "VC"}, {0x80, 0, 0, 0, "N"}},
    {"CLRB", {0x5F}, {0, 0x55, 0, 0, "NVC"}, {0, 0x00, 0, 0, "Z"}},
    {"LDAA zero clears V", {0x86, 0x00}, {0x12, 0, 0, 0, "NVC"}, {0x00, 0, 0, 0, "ZC"}},
    {"LDD direct", {0xDC, 0x40}, {0, 0, 0, 0, ""}, {0x0F, 0xFF, 0, 0, ""}},
    {"LDY indexed by X", {0x1A, 0xEE, 0x00}, {0, 0, 0x2000, 0, ""}, {0, 0, 0x2000, 0x1234, ""}},
    {"LDX indexed by Y", {0xCD, 0xEE, 0x00}, {0, 0, 0, 0x2000, ""}, {0, 0, 0x1234, 0x2000, ""}},
    {"BITA", {0x85, 0x80}, {0x81, 0, 0, 0, "V"}, {0x81, 0, 0, 0, "N"}},
    {"ANDA", {0x84, 0x0F}, {0xF0, 0, 0, 0, ""}, {0x00, 0, 0, 0, "Z"}},
    {"EORA", {0x88, 0xFF}, {0x0F, 0, 0, 0, ""}, {0xF0, 0, 0, 0, "N"}},
    {"ORAB", {0xCA, 0x01}, {0, 0x80, 0, 0, ""}, {0, 0x81, 0, 0, "N"}},
    {"TAB", {0x16}, {0x00, 0x33, 0, 0, "V"}, {0x00, 0x00, 0, 0, "Z"}},
    {"XGDX", {0x8F}, {0x12, 0x34, 0xABCD, 0, ""}, {0xAB, 0xCD, 0x1234, 0, ""}},
    {"XGDY", {0x18, 0x8F}, {0x12, 0x34, 0, 0xABCD, ""}, {0xAB, 0xCD, 0, 0x1234, ""}},
    {"INX to zero", {0x08}, {0, 0, 0xFFFF, 0, ""}, {0, 0, 0x0000, 0, "Z"}},
    {"DEY to zero", {0x18, 0x09}, {0, 0, 0, 0x0001, ""}, {0, 0, 0, 0x0000, "Z"}},
    {"ABX without flags", {0x3A}, {0, 0xFF, 0xFF01, 0, ""}, {0, 0xFF, 0x0000, 0, ""}},
    {"ABY", {0x18, 0x3A}, {0, 0x01, 0, 0x00FF, ""}, {0, 0x01, 0, 0x0100, ""}},
    {"BSET direct", {0x14, 0x40, 0xF0}, {0, 0, 0, 0, "V"}, {0, 0, 0, 0, "N"}},
    {"BCLR indexed", {0x1D, 0x00, 0xFF}, {0, 0, 0x0040, 0, ""}, {0, 0, 0x0040, 0, "Z"}},
    {"BRSET taken", {0x12, 0x40, 0x0F, 0x10}, {0, 0, 0, 0, ""}, {0, 0, 0, 0, ""}, 0xA014},
    {"BRSET not taken", {0x12, 0x40, 0x1F, 0x10}, {0, 0, 0, 0, ""}, {0, 0, 0, 0, ""}},
    {"BRCLR taken", {0x13, 0x40, 0xF0, 0xFC}, {0, 0, 0, 0, ""}, {0, 0, 0, 0, ""}, 0xA000},
    {"BRCLR by Y not taken", {0x18, 0x1F, 0x00, 0x01, 0x10}, {0, 0, 0, 0x0040, ""}, {0, 0, 0, 0x0040, ""}},
    {"BHI taken", {0x22, 0x10}, {0, 0, 0, 0, ""}, {0, 0, 0, 0, ""}, 0xA012},
    {"BHI not taken on Z", {0x22, 0x10}, {0, 0, 0, 0, "Z"}, {0, 0, 0, 0, "Z"}},
    {"BLS taken on C", {0x23, 0x10}, {0, 0, 0, 0, "C"}, {0, 0, 0, 0, "C"}, 0xA012},
    {"BGE with N and V", {0x2C, 0x10}, {0, 0, 0, 0, "NV"}, {0, 0, 0, 0, "NV"}, 0xA012},
    {"BLT with N alone", {0x2D, 0xFE}, {0, 0, 0, 0, "N"}, {0, 0, 0, 0, "N"}, 0xA000},
    {"BGT not taken on Z", {0x2E, 0x10}, {0, 0, 0, 0, "Z"}, {0, 0, 0, 0, "Z"}},
    {"BLE taken on N xor V", {0x2F, 0x10}, {0, 0, 0, 0, "V"}, {0, 0, 0, 0, "V"}, 0xA012},
    {"BRN never", {0x21, 0x10}, {0, 0, 0, 0, ""}, {0, 0, 0, 0, ""}},
    {"BMI backwards", {0x2B, 0x80}, {0, 0, 0, 0, "N"}, {0, 0, 0, 0, "N"}, 0x9F82},
};

// Fixture that hands one row of Cases to each test. The plain TESTs below can use the same suite
// name, because the parameterised suite is registered with the prefix OpcodeMap/ in front.
class Instruction : public ::testing::TestWithParam<Case> {};

// Pokes the code of one case at TestCode, sets the registers, executes a single instruction and
// compares the whole register set. Each case gets a new board, so no memory or flags carry over
// from the row before.
TEST_P(Instruction, RegistersAndFlags) {
  const Case& c = GetParam();
  auto b = MakeTestBoard();
  Poke(*b, 0x0040, 0x0F);
  // The byte after $40 is the low half of a 16-bit direct operand: LDD $40 loads $0FFF.
  Load(*b, 0x0041, {0xFF});
  Load(*b, 0x2000, {0x12, 0x34});
  // Moves on with each byte poked and ends just behind the instruction, which makes it the
  // expected PC when no branch is taken: $A003 after the three bytes of ADDD.
  uint16_t at = TestCode;
  for (uint8_t v : c.code) Poke(*b, at++, v);
  // A reference, so the checks after StepOne see the changed registers and not a copy from before.
  Cpu& cpu = b->cpu;
  cpu.pc = TestCode;
  cpu.a = c.in.a, cpu.b = c.in.b, cpu.x = c.in.x, cpu.y = c.in.y;
  cpu.ccr = Flags(c.in.flags);
  StepOne(*b);
  EXPECT_EQ(cpu.a, c.out.a) << c.what;
  EXPECT_EQ(cpu.b, c.out.b) << c.what;
  EXPECT_EQ(cpu.x, c.out.x) << c.what;
  EXPECT_EQ(cpu.y, c.out.y) << c.what;
  EXPECT_EQ(cpu.ccr, Flags(c.out.flags)) << c.what;
  // Both arms become int here, so the uint16_t address and pcAfter compare without wrapping.
  EXPECT_EQ(cpu.pc, c.pcAfter < 0 ? at : c.pcAfter) << c.what;
}

// Each row becomes a test numbered by its place in the table. Inserting a row renumbers those
// behind it, while the text in what still identifies a failing case.
INSTANTIATE_TEST_SUITE_P(OpcodeMap, Instruction, ::testing::ValuesIn(Cases));

// The table cases compare registers only; here the results in memory are read back. The four
// instructions lie one behind the other, so each step starts where the last one ended.
TEST(Instruction, MemoryOperandsAreWritten) {
  auto b = MakeTestBoard();
  Poke(*b, 0x0040, 0x0F);
  // BSET $40,#$F0 ; INC $2000 ; STD $10,Y ; CLR $41
  Load(*b, TestCode, {0x14, 0x40, 0xF0, 0x7C, 0x20, 0x00, 0x18, 0xED, 0x10, 0x7F, 0x00, 0x41});
  Poke(*b, 0x2000, 0x7F);
  // Nonzero beforehand, or the CLR would leave no trace.
  Poke(*b, 0x0041, 0x55);
  b->cpu.pc = TestCode;
  b->cpu.a = 0xBE, b->cpu.b = 0xEF, b->cpu.y = 0x3000;
  for (int i = 0; i < 4; i++) StepOne(*b);
  // $0F with the bits of $F0 set.
  EXPECT_EQ(Read(*b, 0x0040), 0xFF);
  EXPECT_EQ(Read(*b, 0x2000), 0x80);
  // Y + $10 = $3010 receives A, the high byte, and $3011 receives B.
  EXPECT_EQ(Read16(*b, 0x3010), 0xBEEF);
  EXPECT_EQ(Read(*b, 0x0041), 0x00);
}

// The first TAP has to clear X, which is set after reset; only then can the second one show that a
// 1 in that bit of A is ignored.
TEST(Instruction, TapClearsXButNeverSetsIt) {
  auto b = MakeTestBoard();
  Load(*b, TestCode, {0x06, 0x86, 0xFF, 0x06});  // TAP ; LDAA #$FF ; TAP
  b->cpu.pc = TestCode;
  b->cpu.a = 0x00;
  StepOne(*b);
  EXPECT_EQ(b->cpu.ccr, 0x00);
  StepOne(*b);
  StepOne(*b);
  // $FF without the X bit, $40: the other seven bits are taken from A.
  EXPECT_EQ(b->cpu.ccr, 0xBF);
}

// SP points at the next free byte: a push stores and then decrements, a pull increments and then
// loads. Each step depends on the SP left by the one before.
TEST(Instruction, StackOperations) {
  auto b = MakeTestBoard();
  // PSHX ; PULA ; PULB ; JSR $A100 ... $A100: RTS
  Load(*b, TestCode, {0x3C, 0x32, 0x33, 0xBD, 0xA1, 0x00});
  Load(*b, 0xA100, {0x39});
  Cpu& c = b->cpu;
  c.pc = TestCode, c.sp = 0x7FFF, c.x = 0x1234;
  StepOne(*b);
  // Two bytes went in, $34 at $7FFF and then $12 at $7FFE, so the next free byte is $7FFD.
  EXPECT_EQ(c.sp, 0x7FFD);
  EXPECT_EQ(Read(*b, 0x7FFE), 0x12);  // high byte at the lower address
  StepOne(*b);
  StepOne(*b);
  // The byte pushed last comes off first, so PULA gets the high byte of X and PULB the low one.
  EXPECT_EQ(c.a, 0x12);
  EXPECT_EQ(c.b, 0x34);
  StepOne(*b);
  EXPECT_EQ(c.pc, 0xA100);
  // The JSR stands at $A003 and is three bytes long, so it returns to $A006. The pulls had brought
  // SP back to $7FFF, so the address overwrites the two bytes that held X.
  EXPECT_EQ(Read16(*b, 0x7FFE), 0xA006);
  StepOne(*b);
  EXPECT_EQ(c.pc, 0xA006);
  EXPECT_EQ(c.sp, 0x7FFF);
}

// An instruction and the E-clock cycles it takes, prefix byte included. Its results are not
// checked.
struct Timing {
  const char* what;
  std::vector<uint8_t> code;
  int cycles;
};

// Operands point at $40 or $2000, or are offsets from an index register. A prefixed Y form costs
// one cycle more than its X form: LDAA takes 4 with X and 5 with Y, INC 6 and 7.
const Timing Timings[] = {
    {"LDAA imm", {0x86, 0x01}, 2},       {"LDAA dir", {0x96, 0x40}, 3},
    {"LDAA ext", {0xB6, 0x20, 0x00}, 4}, {"LDAA ind,X", {0xA6, 0x00}, 4},
    {"LDAA ind,Y", {0x18, 0xA6, 0x00}, 5}, {"STAA dir", {0x97, 0x40}, 3},
    {"LDD imm", {0xCC, 0, 0}, 3},        {"LDD dir", {0xDC, 0x40}, 4},
    {"LDD ext", {0xFC, 0x20, 0x00}, 5},  {"LDD ind,X", {0xEC, 0x00}, 5},
    {"LDD ind,Y", {0x18, 0xEC, 0x00}, 6}, {"STD dir", {0xDD, 0x40}, 4},
    {"LDY imm", {0x18, 0xCE, 0, 0}, 4},  {"LDY ind,X", {0x1A, 0xEE, 0}, 6},
    {"LDX ind,Y", {0xCD, 0xEE, 0}, 6},   {"ADDD imm", {0xC3, 0, 0}, 4},
    {"ADDD ind,Y", {0x18, 0xE3, 0}, 7},  {"CPD imm", {0x1A, 0x83, 0, 0}, 5},
    {"CPD dir", {0x1A, 0x93, 0x40}, 6},  {"CPD ind,Y", {0xCD, 0xA3, 0}, 7},
    {"CPX ext", {0xBC, 0x20, 0}, 6},     {"CPY imm", {0x18, 0x8C, 0, 0}, 5},
    {"INC ext", {0x7C, 0x20, 0}, 6},     {"INC ind,X", {0x6C, 0}, 6},
    {"INC ind,Y", {0x18, 0x6C, 0}, 7},   {"TST ext", {0x7D, 0x20, 0}, 6},
    {"INCA", {0x4C}, 2},                 {"INX", {0x08}, 3},
    {"INY", {0x18, 0x08}, 4},            {"BSET dir", {0x14, 0x40, 1}, 6},
    {"BSET ind,X", {0x1C, 0, 1}, 7},     {"BRSET ind,Y", {0x18, 0x1E, 0, 1, 0}, 8},
    {"BRA", {0x20, 0x00}, 3},            {"BEQ not taken", {0x27, 0x10}, 3},
    {"BSR", {0x8D, 0x00}, 6},            {"JSR dir", {0x9D, 0x40}, 5},
    {"JSR ext", {0xBD, 0x20, 0}, 6},     {"JSR ind,Y", {0x18, 0xAD, 0}, 7},
    {"JMP ext", {0x7E, 0xA0, 0x00}, 3},  {"JMP ind,Y", {0x18, 0x6E, 0}, 4},
    {"PSHA", {0x36}, 3},                 {"PULA", {0x32}, 4},
    {"PSHX", {0x3C}, 4},                 {"PULX", {0x38}, 5},
    {"PSHY", {0x18, 0x3C}, 5},           {"PULY", {0x18, 0x38}, 6},
    {"RTS", {0x39}, 5},                  {"MUL", {0x3D}, 10},
    {"IDIV", {0x02}, 41},                {"FDIV", {0x03}, 41},
    {"SWI", {0x3F}, 14},                 {"XGDY", {0x18, 0x8F}, 4},
    {"TSY", {0x18, 0x30}, 4},            {"NOP", {0x01}, 2},
};

// Fixture for the rows of Timings, kept apart from Instruction because its parameter type differs.
class Cycles : public ::testing::TestWithParam<Timing> {};

// Takes the cycle count from the board's own counter, read before and after a single StepOne.
TEST_P(Cycles, PerAddressingMode) {
  const Timing& t = GetParam();
  auto b = MakeTestBoard();
  uint16_t at = TestCode;
  for (uint8_t v : t.code) Poke(*b, at++, v);
  b->cpu.pc = TestCode;
  // PSHA, JSR and SWI write to the stack and PULA and RTS read from it, so SP needs a place in
  // RAM.
  b->cpu.sp = 0x7F00;
  // With offset 0 the indexed forms reach $2000. JSR and JMP by Y go there too, but nothing at the
  // target is executed, as the test stops after one instruction. X is also the divisor of IDIV and
  // FDIV, which is thus not zero.
  b->cpu.x = b->cpu.y = 0x2000;
  b->cpu.b = 1;
  // Read after the setup, so that only the instruction itself falls into the difference.
  uint64_t before = b->cycles;
  StepOne(*b);
  EXPECT_EQ(int(b->cycles - before), t.cycles) << t.what;
}

// The prefix may repeat the one above, since the suite name keeps the tests apart:
// OpcodeMap/Cycles beside OpcodeMap/Instruction.
INSTANTIATE_TEST_SUITE_P(OpcodeMap, Cycles, ::testing::ValuesIn(Timings));

}  // namespace
}  // namespace tuko::vboard
