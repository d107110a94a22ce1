// Emulated E-clock cycles per second of host time, flat out, on a tight loop that
// loads, adds, stores, counts down and branches, with the timer and RTI running.
#include <benchmark/benchmark.h>

#include "vboard/board.h"

namespace tuko::vboard {
namespace {

void TightLoop(benchmark::State& state) {
  Board b;
  InitBoard(b, BoardSetup{});
  const uint8_t code[] = {
      0xCE, 0x10, 0x00,  // $A000 LDX #$1000
      0x96, 0x40,        // $A003 LDAA $40
      0x8B, 0x01,        // $A005 ADDA #1
      0x97, 0x40,        // $A007 STAA $40
      0xB6, 0x20, 0x00,  // $A009 LDAA $2000
      0x09,              // $A00C DEX
      0x26, 0xF4,        // $A00D BNE $A003
      0x20, 0xEF,        // $A00F BRA $A000
  };
  for (size_t i = 0; i < sizeof code; i++) b.ext[0xA000 + i] = code[i];
  b.ext[0xFFFE] = 0xA0;
  b.ext[0xFFFF] = 0x00;
  ResetBoard(b, false);
  const uint64_t slice = 10000000;
  for (auto _ : state) RunBoard(b, b.cycles + slice, false);
  state.counters["Ecycles/s"] =
      benchmark::Counter(double(slice) * double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["x realtime"] = benchmark::Counter(
      double(slice) * double(state.iterations()) / b.eHz, benchmark::Counter::kIsRate);
}
BENCHMARK(TightLoop)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tuko::vboard
