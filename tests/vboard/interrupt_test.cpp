// The stack frame and the vectors: SWI and RTI, the illegal-opcode trap (TUKO's own
// codes included), WAI, STOP, XIRQ and the timer and SCI interrupts.
#include <gtest/gtest.h>

#include <vector>

#include "test_board.h"

namespace tuko::vboard {
namespace {

TEST(Interrupt, SwiStacksAllRegistersAndRtiRestoresThem) {
  auto b = MakeTestBoard();
  Load(*b, TestCode, {0x3F});   // SWI
  Load(*b, 0xB000, {0x3B});     // handler: RTI
  SetVector(*b, 0xF6, 0xB000);
  Cpu& c = b->cpu;
  c.pc = TestCode, c.sp = 0x7FFF;
  c.a = 0x11, c.b = 0x22, c.x = 0x3344, c.y = 0x5566, c.ccr = 0xC3;  // S X . . . . V C
  StepOne(*b);
  EXPECT_EQ(c.pc, 0xB000);
  EXPECT_EQ(c.sp, 0x7FF6);
  EXPECT_EQ(c.ccr, 0xD3);  // I set
  const uint8_t frame[9] = {0xC3, 0x22, 0x11, 0x33, 0x44, 0x55, 0x66, 0xA0, 0x01};
  for (int i = 0; i < 9; i++) EXPECT_EQ(Read(*b, uint16_t(0x7FF7 + i)), frame[i]) << i;
  c.a = c.b = 0, c.x = c.y = 0;
  uint64_t before = b->cycles;
  StepOne(*b);
  EXPECT_EQ(b->cycles - before, 12u);
  EXPECT_EQ(c.pc, 0xA001);
  EXPECT_EQ(c.sp, 0x7FFF);
  EXPECT_EQ(c.a, 0x11);
  EXPECT_EQ(c.b, 0x22);
  EXPECT_EQ(c.x, 0x3344);
  EXPECT_EQ(c.y, 0x5566);
  EXPECT_EQ(c.ccr, 0xC3);
}

TEST(Interrupt, RtiCannotSetX) {
  auto b = MakeTestBoard();
  Load(*b, TestCode, {0x3B});
  Cpu& c = b->cpu;
  c.pc = TestCode, c.sp = 0x7FF6, c.ccr = 0x00;
  Load(*b, 0x7FF7, {0xFF, 0, 0, 0, 0, 0, 0, 0xA0, 0x00});
  StepOne(*b);
  EXPECT_EQ(c.ccr, 0xBF);
}

struct Trap {
  const char* what;
  std::vector<uint8_t> code;
};

const Trap Traps[] = {
    {"TRON", {0x87}},          {"TROFF", {0xC7}},       {"BKPT n", {0x4B, 0x05}},
    {"free code $41", {0x41}}, {"page 2 gap", {0x18, 0x00}},
    {"page 3 gap", {0x1A, 0x00}}, {"page 4 gap", {0xCD, 0x08}},
};

class IllegalOpcode : public ::testing::TestWithParam<Trap> {};

// The stacked PC is the address of the instruction, so the monitor can look at it
// (and read BKPT's number behind it).
TEST_P(IllegalOpcode, TrapsThroughItsVector) {
  auto b = MakeTestBoard();
  uint16_t at = 0xA010;
  for (uint8_t v : GetParam().code) Poke(*b, at++, v);
  SetVector(*b, 0xF8, 0xB100);
  Cpu& c = b->cpu;
  c.pc = 0xA010, c.sp = 0x7FFF, c.ccr = 0xC0;
  StepOne(*b);
  EXPECT_EQ(c.pc, 0xB100);
  EXPECT_EQ(Read16(*b, 0x7FFE), 0xA010);
  EXPECT_TRUE(c.ccr & FlagI);
}

INSTANTIATE_TEST_SUITE_P(Codes, IllegalOpcode, ::testing::ValuesIn(Traps));

TEST(Interrupt, BootstrapModeVectorsPointIntoInternalRam) {
  auto b = MakeTestBoard();
  ResetBoard(*b, true);
  // An SWI in bootstrap mode lands in the jump slot at $00F4.
  Load(*b, 0x0010, {0x3F});
  Cpu& c = b->cpu;
  b->boot.active = false;
  c.pc = 0x0010, c.sp = 0x00FF;
  StepOne(*b);
  EXPECT_EQ(c.pc, 0x00F4);
}

// The output compare 1 interrupt: TOC1 := TCNT + 100, OC1I on, CLI, wait in a loop.
TEST(Interrupt, OutputCompareThroughItsVector) {
  auto b = MakeTestBoard();
  Load(*b, TestCode, {
      0xCE, 0x10, 0x00,  // LDX #$1000
      0xEC, 0x0E,        // LDD $0E,X   TCNT
      0xC3, 0x00, 0x64,  // ADDD #100
      0xED, 0x16,        // STD $16,X   TOC1
      0x86, 0x80,        // LDAA #$80
      0xA7, 0x23,        // STAA $23,X  clear OC1F
      0xA7, 0x22,        // STAA $22,X  OC1I
      0x0E,              // CLI
      0x20, 0xFE,        // BRA *
  });
  Load(*b, 0xB200, {
      0x7C, 0x00, 0x50,  // INC $0050
      0x86, 0x80,        // LDAA #$80
      0xA7, 0x23,        // STAA $23,X
      0x3B,              // RTI
  });
  SetVector(*b, 0xE8, 0xB200);
  b->cpu.pc = TestCode, b->cpu.sp = 0x7FFF;
  RunBoard(*b, b->cycles + 90, false);
  EXPECT_EQ(Read(*b, 0x0050), 0);
  RunBoard(*b, b->cycles + 200, false);
  EXPECT_EQ(Read(*b, 0x0050), 1);
  // The next match is a full counter period later.
  RunBoard(*b, b->cycles + 65536, false);
  EXPECT_EQ(Read(*b, 0x0050), 2);
}

// WAI stacks the registers before it waits, so the interrupt does not stack again.
TEST(Interrupt, WaiWakesOnTheRealTimeInterrupt) {
  auto b = MakeTestBoard();
  Load(*b, TestCode, {
      0x86, 0x40,        // LDAA #$40
      0xB7, 0x10, 0x24,  // STAA TMSK2  RTII
      0x0E,              // CLI
      0x3E,              // WAI
      0x20, 0xFE,        // BRA *
  });
  Load(*b, 0xB300, {0x86, 0x40, 0xB7, 0x10, 0x25, 0x3B});  // clear RTIF ; RTI
  SetVector(*b, 0xF0, 0xB300);
  b->cpu.pc = TestCode, b->cpu.sp = 0x7FFF;
  for (int i = 0; i < 4; i++) StepOne(*b);
  EXPECT_TRUE(b->cpu.waiting);
  EXPECT_EQ(b->cpu.sp, 0x7FF6);
  RunBoard(*b, 9000, false);  // the first RTI comes 8192 cycles after reset
  EXPECT_FALSE(b->cpu.waiting);
  EXPECT_EQ(b->cpu.sp, 0x7FFF);
  EXPECT_EQ(b->cpu.pc, 0xA007);
}

TEST(Interrupt, SingleStepsInWaiLetTimeGoOnWithoutRunningWaiAgain) {
  auto b = MakeTestBoard();
  Load(*b, TestCode, {0x86, 0x40, 0xB7, 0x10, 0x24, 0x0E, 0x3E, 0x20, 0xFE});  // as above
  Load(*b, 0xB300, {0x86, 0x40, 0xB7, 0x10, 0x25, 0x3B});
  SetVector(*b, 0xF0, 0xB300);
  b->cpu.pc = TestCode, b->cpu.sp = 0x7FFF;
  while (b->cpu.pc != 0xB300 && b->cycles < 20000) {
    StepOne(*b);
    ASSERT_GE(b->cpu.sp, 0x7FF6) << "WAI stacked the registers more than once";
  }
  EXPECT_EQ(b->cpu.pc, 0xB300) << "the real-time interrupt woke the WAI";
  EXPECT_GE(b->cycles, 8192u);
  while (b->cpu.pc != 0xA007 && b->cycles < 20000) StepOne(*b);
  EXPECT_EQ(b->cpu.sp, 0x7FFF);
}

TEST(Interrupt, XirqIsTakenOnceXIsClearedAndMasksItself) {
  auto b = MakeTestBoard();
  Load(*b, TestCode, {0x4F, 0x06, 0x20, 0xFE});  // CLRA ; TAP ; BRA *
  Load(*b, 0xB400, {0x20, 0xFE});
  SetVector(*b, 0xF4, 0xB400);
  b->cpu.pc = TestCode, b->cpu.sp = 0x7FFF;
  SetXirqLine(*b, true);
  StepOne(*b);
  EXPECT_EQ(b->cpu.pc, 0xA001);  // masked by X after reset
  StepOne(*b);
  StepOne(*b);
  EXPECT_EQ(b->cpu.pc, 0xB400);
  EXPECT_EQ(b->cpu.ccr & (FlagX | FlagI), FlagX | FlagI);
}

TEST(Interrupt, StopHaltsUntilXirqUnlessSIsSet) {
  auto b = MakeTestBoard();
  Load(*b, TestCode, {0xCF, 0x01, 0x20, 0xFE});  // STOP ; NOP ; BRA *
  b->cpu.pc = TestCode;
  StepOne(*b);
  EXPECT_FALSE(b->cpu.stopped);  // S set after reset: STOP is a NOP
  b->cpu.pc = TestCode, b->cpu.ccr = FlagX | FlagI;
  StepOne(*b);
  EXPECT_TRUE(b->cpu.stopped);
  RunBoard(*b, b->cycles + 1000, false);
  EXPECT_EQ(b->cpu.pc, 0xA001);
  SetXirqLine(*b, true);  // masked XIRQ: go on after the STOP
  RunBoard(*b, b->cycles + 10, false);
  EXPECT_FALSE(b->cpu.stopped);
  EXPECT_EQ(b->cpu.pc, 0xA002);
}

TEST(Interrupt, SciReceiveInterrupt) {
  auto b = MakeTestBoard();
  Load(*b, TestCode, {
      0xCE, 0x10, 0x00,  // LDX #$1000
      0x86, 0x30,        // LDAA #$30   9600 baud
      0xA7, 0x2B,        // STAA $2B,X
      0x86, 0x24,        // LDAA #$24   RIE RE
      0xA7, 0x2D,        // STAA $2D,X
      0x0E,              // CLI
      0x20, 0xFE,        // BRA *
  });
  Load(*b, 0xB500, {
      0xA6, 0x2E,        // LDAA $2E,X
      0xA6, 0x2F,        // LDAA $2F,X
      0x97, 0x60,        // STAA $60
      0x3B,              // RTI
  });
  SetVector(*b, 0xD6, 0xB500);
  b->cpu.pc = TestCode, b->cpu.sp = 0x7FFF;
  HostSetRate(*b, 9600);
  RunBoard(*b, 100, false);
  HostSend(*b, 0xA5);
  RunBoard(*b, b->cycles + 2500, false);
  EXPECT_EQ(Read(*b, 0x0060), 0xA5);
  EXPECT_EQ(b->cpu.pc & 0xFF00, 0xA000);  // back in the loop, flag cleared
}

// Three sources ask at once: the IRQ line, the real-time interrupt and the timer
// overflow. In the fixed order IRQ comes first, then RTI, and TOF far below; HPRIO's
// PSEL promotes one source above all others. PSEL takes a write only while I is set.
struct Simultaneous {
  const char* name;
  uint8_t hprio;     // written with I set, before the CLI
  uint16_t first;    // the handler entered first
};
void PrintTo(const Simultaneous& c, std::ostream* os) { *os << c.name; }
class SimultaneousTest : public ::testing::TestWithParam<Simultaneous> {};

TEST_P(SimultaneousTest, TheHigherSourceIsTakenFirst) {
  auto b = MakeTestBoard();
  Load(*b, TestCode, {
      0x86, 0xC0,        // LDAA #$C0
      0xB7, 0x10, 0x24,  // STAA TMSK2  TOI RTII
      0x20, 0xFE,        // BRA *       I still set from the reset
  });
  Load(*b, 0xA010, {0x0E, 0x20, 0xFE});  // CLI ; BRA *
  Load(*b, 0xB100, {0x20, 0xFE});        // IRQ handler
  Load(*b, 0xB200, {0x20, 0xFE});        // RTI handler
  Load(*b, 0xB300, {0x20, 0xFE});        // TOF handler
  SetVector(*b, 0xF2, 0xB100);
  SetVector(*b, 0xF0, 0xB200);
  SetVector(*b, 0xDE, 0xB300);
  b->cpu.pc = TestCode, b->cpu.sp = 0x7FFF;
  RunBoard(*b, 66000, false);  // RTIF is set after 8192 cycles, TOF after 65536
  ASSERT_EQ(Read(*b, 0x1025) & 0xC0, 0xC0);
  SetIrqLine(*b, true);
  Write(*b, 0x103C, GetParam().hprio);
  b->cpu.pc = 0xA010;
  StepOne(*b);  // CLI
  StepOne(*b);  // the interrupt
  EXPECT_EQ(b->cpu.pc, GetParam().first);
}

// Normal expanded mode: HPRIO $25 (MDA, PSEL 0101, which stands for IRQ).
INSTANTIATE_TEST_SUITE_P(
    Priorities, SimultaneousTest,
    ::testing::Values(Simultaneous{"FixedOrderIrqFirst", 0x25, 0xB100},
                      Simultaneous{"PselIrq", 0x26, 0xB100},
                      Simultaneous{"PselPromotesRti", 0x27, 0xB200},
                      Simultaneous{"PselPromotesTof", 0x20, 0xB300},
                      Simultaneous{"PselOfAQuietSourceKeepsTheOrder", 0x24, 0xB100}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Interrupt, PselIsFixedWhileInterruptsAreEnabled) {
  auto b = MakeTestBoard();
  b->cpu.ccr = 0;  // I clear
  Write(*b, 0x103C, 0x27);
  EXPECT_EQ(Read(*b, 0x103C) & 0x0F, 0x05);
  b->cpu.ccr = FlagI;
  Write(*b, 0x103C, 0x27);
  EXPECT_EQ(Read(*b, 0x103C) & 0x0F, 0x07);
}

}  // namespace
}  // namespace tuko::vboard
