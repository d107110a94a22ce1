// Cycles per call of the run-time library's main entries on the virtual board: the
// E-clock cycles from the JSR of the caller up to the instruction after it, the JSR and
// the entry table's JMP included. The figure does not depend on the host; the timing
// Google Benchmark adds is how long the emulation of one call takes.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "codefile/code_buffer.h"
#include "vboard/board.h"

namespace tuko::vboard {
namespace {

constexpr uint16_t kCaller = 0xA000;

uint16_t Entry(int n) { return uint16_t(0x8000 + 3 * n); }

// The caller: a fresh stack, the operands' setup, then the measured JSR and a halt.
std::vector<uint8_t> Caller(const std::vector<uint8_t>& setup, int entry) {
  std::vector<uint8_t> code = {0x8E, 0x7E, 0xFF};  // LDS #$7EFF
  code.insert(code.end(), setup.begin(), setup.end());
  code.insert(code.end(), {0xBD, uint8_t(Entry(entry) >> 8), uint8_t(Entry(entry)), 0x20, 0xFE});
  return code;
}

std::vector<uint8_t> PushWord(uint16_t w) {  // LDX #w PSHX
  return {0xCE, uint8_t(w >> 8), uint8_t(w), 0x3C};
}

std::vector<uint8_t> PushReal(uint32_t r) {  // bytes 2-3 first, then 0-1
  std::vector<uint8_t> c = PushWord(uint16_t(r));
  std::vector<uint8_t> high = PushWord(uint16_t(r >> 16));
  c.insert(c.end(), high.begin(), high.end());
  return c;
}

std::vector<uint8_t> PushString(uint16_t address) {  // its address, then entry 50
  std::vector<uint8_t> c = PushWord(address);
  c.insert(c.end(), {0xBD, uint8_t(Entry(50) >> 8), uint8_t(Entry(50))});
  return c;
}

template <typename... Parts>
std::vector<uint8_t> Join(const Parts&... parts) {
  std::vector<uint8_t> all;
  (all.insert(all.end(), parts.begin(), parts.end()), ...);
  return all;
}

bool LoadSystem(Board& b) {
  CodeBuffer code;
  std::string error;
  if (!ReadCodeFile(code, TUKO_SYSTEM_KBF, "SYS6811.KBF", error)) return false;
  for (uint32_t i = 0; i < HeldBytes(code); ++i)
    Poke(b, uint16_t(code.LoadAddress + i), ImageByte(code, i));
  return true;
}

// Runs the caller once; the cycles of the measured call, or -1.
long CallCycles(Board& b, const std::vector<uint8_t>& caller) {
  for (size_t i = 0; i < caller.size(); ++i) Poke(b, uint16_t(kCaller + i), caller[i]);
  const uint16_t jsr = uint16_t(kCaller + caller.size() - 5);
  b.cpu.pc = kCaller;
  uint64_t start = 0;
  for (long steps = 0; steps < 2000000; ++steps) {
    if (b.cpu.pc == jsr) start = b.cycles;
    if (b.cpu.pc == jsr + 3) return long(b.cycles - start);
    StepOne(b);
  }
  return -1;
}

// `prepare`, when given, sets the board up again before every call (the EEPROM cells
// that a call has programmed).
void Measure(benchmark::State& state, const std::vector<uint8_t>& caller,
             void (*prepare)(Board&) = nullptr) {
  Board b;
  InitBoard(b, BoardSetup{8000000, "RAM"});
  ResetBoard(b, false);  // expanded mode: the external RAM on the bus
  if (!LoadSystem(b)) {
    state.SkipWithError("SYS6811.KBF cannot be read");
    return;
  }
  // Two strings of 10 characters at $7000 and $7010 for the string entries.
  for (int i = 0; i < 2; ++i) {
    Poke(b, uint16_t(0x7000 + 16 * i), 10);
    for (int k = 1; k <= 10; ++k) Poke(b, uint16_t(0x7000 + 16 * i + k), uint8_t('a' + k));
  }
  // Number texts for VAL at $7040 and $7050.
  for (const auto& [at, text] : {std::pair<uint16_t, std::string>{0x7040, "3.14159"}, {0x7050, "-1.5E-30"}}) {
    Poke(b, at, uint8_t(text.size()));
    for (size_t k = 0; k < text.size(); ++k) Poke(b, uint16_t(at + 1 + k), uint8_t(text[k]));
  }
  long cycles = 0;
  for (auto _ : state) {
    if (prepare) prepare(b);
    cycles = CallCycles(b, caller);
  }
  if (cycles < 0) state.SkipWithError("the entry did not return");
  state.counters["cycles/call"] = double(cycles);
}

void IntegerMultiply(benchmark::State& s) {
  Measure(s, Caller(Join(PushWord(12345), PushWord(uint16_t(-321))), 5));
}
void IntegerDivide(benchmark::State& s) {
  Measure(s, Caller(Join(PushWord(uint16_t(-32000)), PushWord(7)), 6));
}
void IntegerModulo(benchmark::State& s) {
  Measure(s, Caller(Join(PushWord(uint16_t(-32000)), PushWord(7)), 7));
}
void Float(benchmark::State& s) { Measure(s, Caller(PushWord(uint16_t(-12345)), 32)); }
void Trunc(benchmark::State& s) { Measure(s, Caller(PushReal(0xE072000E), 31)); }  // -12345.0
void RealCompare(benchmark::State& s) {
  Measure(s, Caller(Join(PushReal(0x40000001), PushReal(0x40000101)), 46));
}
void RealAdd(benchmark::State& s) {  // 1.0 + 2^-23 + tiny: a shift and a rounding
  Measure(s, Caller(Join(PushReal(0x40000001), PushReal(0x400001EA)), 27));
}
void RealSubtract(benchmark::State& s) {  // 3.0 - 1.0: a renormalisation
  Measure(s, Caller(Join(PushReal(0x60000002), PushReal(0x40000001)), 28));
}
void RealMultiply(benchmark::State& s) {  // 1.5 * -2.75
  Measure(s, Caller(Join(PushReal(0x60000001), PushReal(0xD8000002)), 29));
}
void RealDivide(benchmark::State& s) {  // 1 / 3
  Measure(s, Caller(Join(PushReal(0x40000001), PushReal(0x60000002)), 30));
}
void SquareRoot(benchmark::State& s) { Measure(s, Caller(PushReal(0x40000002), 34)); }  // SQRT(2)
void Factorial(benchmark::State& s) { Measure(s, Caller(PushWord(33), 37)); }          // FAK(33)
void Concat(benchmark::State& s) {
  Measure(s, Caller(Join(PushString(0x7000), PushString(0x7010)), 52));
}
void Copy(benchmark::State& s) {
  Measure(s, Caller(Join(PushString(0x7000), PushWord(3), PushWord(5)), 53));
}
void StringCompare(benchmark::State& s) {
  Measure(s, Caller(Join(PushString(0x7000), PushString(0x7010)), 55));
}
void GetPort(benchmark::State& s) { Measure(s, Caller(PushWord(0x1004), 68)); }
void SetPort(benchmark::State& s) { Measure(s, Caller(Join(PushWord(0x1004), PushWord(0x55)), 69)); }
// The EEPROM cells at $B600 on: erased ($FF), or $0F so that $F0 needs an erase first.
void EraseCells(Board& b) {
  for (int i = 0; i < 16; ++i) Poke(b, uint16_t(InternalEepromStart + i), 0xFF);
}
void ClearCell(Board& b) { Poke(b, InternalEepromStart, 0x0F); }
void EepromProg(benchmark::State& s) {
  Measure(s, Caller(Join(PushWord(InternalEepromStart), PushWord(0x5A)), 75), EraseCells);
}
void EepromProgErase(benchmark::State& s) {
  Measure(s, Caller(Join(PushWord(InternalEepromStart), PushWord(0xF0)), 75), ClearCell);
}
void EepromProgSame(benchmark::State& s) {  // the byte is there: nothing to program
  Measure(s, Caller(Join(PushWord(InternalEepromStart), PushWord(0xFF)), 75), EraseCells);
}
void EepromSProg(benchmark::State& s) {  // 10 characters and the count byte
  Measure(s, Caller(Join(PushWord(InternalEepromStart), PushString(0x7000)), 94), EraseCells);
}
// The transcendental functions on typical arguments; SIN also on a large one, whose
// reduction takes the most bytes of 2/pi.
void Sin(benchmark::State& s) { Measure(s, Caller(PushReal(0x5A7EFA01), 38)); }  // 1.4140
void SinLarge(benchmark::State& s) { Measure(s, Caller(PushReal(0x4CCCCD40), 38)); }  // 1.1e19
void Cos(benchmark::State& s) { Measure(s, Caller(PushReal(0x5A7EFA01), 39)); }
void Tan(benchmark::State& s) { Measure(s, Caller(PushReal(0x5A7EFA01), 40)); }
void Arcsin(benchmark::State& s) { Measure(s, Caller(PushReal(0x5A7EFA00), 41)); }  // 0.7070
void Arccos(benchmark::State& s) { Measure(s, Caller(PushReal(0x5A7EFA00), 42)); }
void Arctan(benchmark::State& s) { Measure(s, Caller(PushReal(0x5A7EFA01), 43)); }
void Exp(benchmark::State& s) { Measure(s, Caller(PushReal(0x5A7EFA01), 44)); }
void Ln(benchmark::State& s) { Measure(s, Caller(PushReal(0x5A7EFA01), 45)); }
void StrFree(benchmark::State& s) {  // STR(3.1415925, 1, 0, 0): 6 and 7 digits tried
  Measure(s, Caller(Join(PushReal(0x6487ED02), PushWord(1), PushWord(0), PushWord(0)), 25));
}
void StrFreeTiny(benchmark::State& s) {  // STR(-1.5E-30, 1, 0, 0)
  Measure(s, Caller(Join(PushReal(0xF9B1C89D), PushWord(1), PushWord(0), PushWord(0)), 25));
}
void StrFixed(benchmark::State& s) {  // STR(3.1415925, 2, 10, 4)
  Measure(s, Caller(Join(PushReal(0x6487ED02), PushWord(2), PushWord(10), PushWord(4)), 25));
}
void Val(benchmark::State& s) { Measure(s, Caller(PushString(0x7040), 26)); }
void ValTiny(benchmark::State& s) { Measure(s, Caller(PushString(0x7050), 26)); }
// The memory entries: values of 32 bytes (a set, or a record of that size) loaded
// from $7000 with entry 20, the size in B (LDAB #n); the heap from $1400.
std::vector<uint8_t> LoadBlock(uint16_t address, uint8_t size) {
  std::vector<uint8_t> c = PushWord(address);
  c.insert(c.end(), {0xC6, size, 0xBD, uint8_t(Entry(20) >> 8), uint8_t(Entry(20))});
  return c;
}
const std::vector<uint8_t> kSize32 = {0xC6, 32};              // LDAB #32
const std::vector<uint8_t> kHeapStart = {0xCE, 0x14, 0x00, 0xDF, 0x9E};  // LDX #$1400 STX $9E
void BlockLoad(benchmark::State& s) { Measure(s, Caller(Join(PushWord(0x7000), kSize32), 20)); }
void BlockStore(benchmark::State& s) {
  Measure(s, Caller(Join(PushWord(0x7100), LoadBlock(0x7000, 32), kSize32), 22));
}
void BlockCompare(benchmark::State& s) {  // equal: every byte compared
  Measure(s, Caller(Join(LoadBlock(0x7000, 32), LoadBlock(0x7000, 32), PushWord(32)), 24));
}
void SetUnion(benchmark::State& s) {
  Measure(s, Caller(Join(LoadBlock(0x7000, 32), LoadBlock(0x7000, 32)), 60));
}
void SetIn(benchmark::State& s) {  // LDAA #200 PSHA: the element, then the set
  Measure(s, Caller(Join(std::vector<uint8_t>{0x86, 200, 0x36}, LoadBlock(0x7000, 32)), 65));
}
void SetRange(benchmark::State& s) {  // [0..255]: every element added
  Measure(s, Caller(Join(LoadBlock(0x7000, 32), std::vector<uint8_t>{0x86, 0, 0x36, 0x86, 255, 0x36}), 67));
}
void StringParameter(benchmark::State& s) { Measure(s, Caller(PushString(0x7000), 78)); }
void StringResult(benchmark::State& s) { Measure(s, Caller(LoadBlock(0x7000, 80), 79)); }
void New(benchmark::State& s) {
  Measure(s, Caller(Join(kHeapStart, PushWord(0x7100), PushWord(20)), 56));
}
void MemAvail(benchmark::State& s) { Measure(s, Caller(kHeapStart, 59)); }

// The system started through entry 1 in bootstrap mode, so that its set-up and a
// program's start have run and the interrupts lead to the jump slots; `code` at $A000.
bool StartProgram(Board& b, const std::vector<uint8_t>& code) {
  InitBoard(b, BoardSetup{8000000, "RAM"});
  ResetBoard(b, true);
  Write(b, 0x103C, uint8_t(Read(b, 0x103C) | 0x20));  // the bus on
  if (!LoadSystem(b)) return false;
  for (size_t i = 0; i < code.size(); ++i) Poke(b, uint16_t(kCaller + i), code[i]);
  b.cpu.pc = Entry(1);
  b.cpu.x = kCaller;
  return true;
}

// Steps until the PC is at `pc`; the cycle count then, or 0.
uint64_t StepTo(Board& b, uint16_t pc) {
  for (long steps = 0; steps < 2000000; ++steps) {
    StepOne(b);
    if (b.cpu.pc == pc) return b.cycles;
  }
  return 0;
}

// A call at `jsr` in a program started as StartProgram does, from its JSR to the
// instruction after it.
void MeasureStarted(benchmark::State& state, const std::vector<uint8_t>& code, uint16_t jsr) {
  long cycles = -1;
  for (auto _ : state) {
    Board b;
    if (!StartProgram(b, code)) break;
    uint64_t start = StepTo(b, jsr), end = StepTo(b, jsr + 3);
    cycles = start && end ? long(end - start) : -1;
  }
  if (cycles < 0) state.SkipWithError("the call did not come back");
  state.counters["cycles/call"] = double(cycles);
}

// DELAY(10) once the tick runs: to the tick after the tenth millisecond, 20000 to 22000.
void Delay(benchmark::State& state) {
  std::vector<uint8_t> code = {0xBD, uint8_t(Entry(70) >> 8), uint8_t(Entry(70)), 0x38};
  code = Join(code, PushWord(10));
  code.insert(code.end(), {0xBD, uint8_t(Entry(71) >> 8), uint8_t(Entry(71)), 0x20, 0xFE});
  MeasureStarted(state, code, kCaller + 8);
}

// A task's EXITTASK with one other task ready: the switch to it, its own EXITTASK (a
// JSR and a BRA between) and the switch back, from the JSR to the instruction after it.
void TaskSwitchRoundTrip(benchmark::State& state) {
  std::vector<uint8_t> code;  // the start of a task: no frame, its code at $A026
  for (int w : {1, 0, 0, 0, 0, kCaller + 38}) code = Join(code, PushWord(uint16_t(w)));
  code.insert(code.end(), {0xBD, 0x81, 0x02});               // JSR entry 86
  code.insert(code.end(), {0xBD, 0x80, 0xFF, 0x20, 0xFE});   // $A01B: JSR EXITTASK, BRA *
  code.resize(38, 0x01);
  code.insert(code.end(), {0xBD, 0x80, 0xFF, 0x20, 0xFB});   // $A026: the task: JSR, BRA back
  MeasureStarted(state, code, kCaller + 27);
}

// One tick of the millisecond interrupt with no task and no tick routine, from the
// interrupt's entry (12 cycles) to the RTI's return.
void TickHandler(benchmark::State& state) {
  std::vector<uint8_t> code = {0xBD, uint8_t(Entry(70) >> 8), uint8_t(Entry(70)), 0x38, 0x20, 0xFE};
  long cycles = -1;
  for (auto _ : state) {
    Board b;
    if (!StartProgram(b, code)) break;
    uint64_t loop = StepTo(b, kCaller + 4), entered = StepTo(b, 0x00D6), back = StepTo(b, kCaller + 4);
    cycles = loop && entered && back ? long(back - entered) + 12 : -1;
  }
  if (cycles < 0) state.SkipWithError("no tick came");
  state.counters["cycles/call"] = double(cycles);
}

BENCHMARK(IntegerMultiply);
BENCHMARK(IntegerDivide);
BENCHMARK(IntegerModulo);
BENCHMARK(Float);
BENCHMARK(Trunc);
BENCHMARK(RealCompare);
BENCHMARK(RealAdd);
BENCHMARK(RealSubtract);
BENCHMARK(RealMultiply);
BENCHMARK(RealDivide);
BENCHMARK(SquareRoot);
BENCHMARK(Factorial);
BENCHMARK(Concat);
BENCHMARK(Copy);
BENCHMARK(StringCompare);
BENCHMARK(GetPort);
BENCHMARK(SetPort);
BENCHMARK(EepromProg);
BENCHMARK(EepromProgErase);
BENCHMARK(EepromProgSame);
BENCHMARK(EepromSProg);
BENCHMARK(Sin);
BENCHMARK(SinLarge);
BENCHMARK(Cos);
BENCHMARK(Tan);
BENCHMARK(Arcsin);
BENCHMARK(Arccos);
BENCHMARK(Arctan);
BENCHMARK(Exp);
BENCHMARK(Ln);
BENCHMARK(StrFree);
BENCHMARK(StrFreeTiny);
BENCHMARK(StrFixed);
BENCHMARK(Val);
BENCHMARK(ValTiny);
BENCHMARK(BlockLoad);
BENCHMARK(BlockStore);
BENCHMARK(BlockCompare);
BENCHMARK(SetUnion);
BENCHMARK(SetIn);
BENCHMARK(SetRange);
BENCHMARK(StringParameter);
BENCHMARK(StringResult);
BENCHMARK(New);
BENCHMARK(MemAvail);
BENCHMARK(Delay);
BENCHMARK(TaskSwitchRoundTrip);
BENCHMARK(TickHandler);

}  // namespace
}  // namespace tuko::vboard
