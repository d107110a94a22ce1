// Compile speed of the Basic compiler inside the process, on the programs that
// run_basic_bench.sh times as whole tukoc runs: 20 and 40 groups of lines, half and all
// of the code space from $A000. The time a group shows whether the work grows with the
// size alone.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "basic/basic.h"

namespace tuko {
namespace {

// The same group of lines as the script's: assignments, a condition, a loop, output,
// strings, arrays, jumps; about 590 bytes of code a group.
std::string Program(int groups) {
  std::string text = "DIM T%(9)\r\n";
  char line[160];
  for (int g = 1; g <= groups; ++g) {
    const char* lines[] = {
        "L%d: A%% = A%% + %d * B%% - T%%(3)\r\n",
        "IF A%% > %d THEN X = X * 2.5 + SIN(X) ELSE X = X - 1\r\n",
        "FOR I%% = 1 TO %d : T%%(I%% MOD 10) = I%% : NEXT I%%\r\n",
        "PRINT \"Gruppe \"; %d; \" \"; X \\ 8 \\ 2\r\n",
        "S$ = LEFT$(S$ + \"ab\", 10) + STR$(X)\r\n",
        "WHILE A%% < 100 : INC A%%, 3 : WEND\r\n",
        "ON A%% GOSUB L%d, L%d\r\n",
        "REPEAT : DEC B%% : UNTIL (B%% < 0) OR (PEEK($1004) = 0)\r\n",
    };
    for (const char* form : lines) {
      std::snprintf(line, sizeof line, form, g, g);
      text += line;
    }
  }
  return text + "END\r\n";
}

void Compile(benchmark::State& state) {
  const int groups = int(state.range(0));
  const std::string path =
      (std::filesystem::temp_directory_path() / ("basic_bench_" + std::to_string(groups) +
                                                 ".KTF")).string();
  std::ofstream(path, std::ios::binary) << Program(groups);
  RuntimeEntries entries;
  for (int n = 0; n < RuntimeEntryCount; ++n) entries[size_t(n)] = uint16_t(0x8000 + 3 * n);
  uint32_t bytes = 0;
  for (auto _ : state) {
    CodeBuffer code;
    BasicReport report;
    if (!CompileBasicBody(path, entries, 0xA000, code, report)) state.SkipWithError("failed");
    bytes = HeldBytes(code);
    benchmark::DoNotOptimize(bytes);
  }
  std::filesystem::remove(path);
  state.counters["bytes"] = bytes;
  state.counters["us_per_group"] = benchmark::Counter(
      double(groups), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(Compile)->Arg(20)->Arg(40)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tuko

BENCHMARK_MAIN();
