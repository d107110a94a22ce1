// Compile speed of the Pascal compiler inside the process, on the programs that
// run_pascal_bench.sh times as whole tukoc runs: 25 and 50 procedures, half and all of
// the code space from $A000. The time a procedure shows whether the work grows with the
// size alone.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "pascal/pascal.h"

namespace tuko {
namespace {

// The same procedure as the script's: parameters, locals, FOR, IF, WHILE, arithmetic;
// about 480 bytes of code a procedure.
std::string Program(int procedures) {
  std::string text = "PROGRAM BENCH;\r\nVAR G, H: INTEGER;\r\n    B: BYTE;\r\n";
  char buffer[640];
  for (int i = 1; i <= procedures; ++i) {
    std::snprintf(buffer, sizeof buffer,
                  "PROCEDURE P%d(X: INTEGER; VAR Y: INTEGER);\r\nVAR I, K: INTEGER;\r\n"
                  "    C: BYTE;\r\nBEGIN\r\n  K := %d;\r\n  C := 0;\r\n  FOR I := 1 TO X DO\r\n"
                  "  BEGIN\r\n    IF (I MOD 3 = 0) AND (K < 1000) THEN\r\n      K := K + I * 2\r\n"
                  "    ELSE\r\n      K := K - 1;\r\n    WHILE K > 100 DO\r\n      K := K DIV 2;\r\n"
                  "    C := C + 1\r\n  END;\r\n  Y := K + G - H\r\nEND;\r\n\r\n",
                  i, i);
    text += buffer;
  }
  text += "BEGIN\r\n  G := 1;\r\n  H := 2;\r\n";
  for (int i = 1; i <= procedures; ++i) {
    std::snprintf(buffer, sizeof buffer, "  P%d(%d, G);\r\n", i, i);
    text += buffer;
  }
  return text + "  B := 0\r\nEND.\r\n";
}

void Compile(benchmark::State& state) {
  const int procedures = int(state.range(0));
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("pascal_bench_" + std::to_string(procedures) + ".PAS")).string();
  std::ofstream(path, std::ios::binary) << Program(procedures);
  RuntimeEntries entries;
  for (int n = 0; n < RuntimeEntryCount; ++n) entries[size_t(n)] = uint16_t(0x8000 + 3 * n);
  uint32_t bytes = 0;
  for (auto _ : state) {
    SourceState source;
    CodeBuffer code;
    if (!OpenSource(source, path)) state.SkipWithError("cannot open");
    if (!TranslatePascal(source, code, entries, 0xA000)) state.SkipWithError("failed");
    CloseSource(source);
    bytes = HeldBytes(code);
    benchmark::DoNotOptimize(bytes);
  }
  std::filesystem::remove(path);
  state.counters["bytes"] = bytes;
  state.counters["us_per_procedure"] = benchmark::Counter(
      double(procedures), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(Compile)->Arg(25)->Arg(50)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tuko

BENCHMARK_MAIN();
