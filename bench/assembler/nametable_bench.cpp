// The name table under the label patterns of the assembler benchmark: numbered labels
// defined in ascending order, each looked up again soon after it was defined.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "frontend/nametable.h"

namespace {

// The names are made before the clock starts: their formatting is no part of the table.
std::vector<std::string> Numbered(const char* format, int count, int step = 1) {
  std::vector<std::string> names;
  char name[16];
  for (int n = 0; n < count; ++n) {
    std::snprintf(name, sizeof name, format, unsigned(n) * unsigned(step) % 1000003u);
    names.push_back(name);
  }
  return names;
}

// The mix source: two numbered labels every unit (P and W), the equate of a unit
// referring back to the one before.
void BM_InsertAscendingPairs(benchmark::State& state) {
  const int units = int(state.range(0));
  const std::vector<std::string> p = Numbered("P%06u", units), w = Numbered("W%06u", units);
  for (auto _ : state) {
    tuko::NameTable t;
    uint8_t kind;
    uint16_t value;
    for (int n = 0; n < units; ++n) {
      if (n > 0) benchmark::DoNotOptimize(tuko::LookupName(t, p[n - 1], kind, value));
      tuko::InsertName(t, p[n], 48, uint16_t(n));
      tuko::InsertName(t, w[n], 48, uint16_t(n));
    }
    benchmark::DoNotOptimize(tuko::NameCount(t));
  }
  state.SetItemsProcessed(state.iterations() * units * 2);
}
BENCHMARK(BM_InsertAscendingPairs)->Arg(100000)->Unit(benchmark::kMillisecond);

// Names in an order with no pattern to exploit.
void BM_InsertScattered(benchmark::State& state) {
  const int count = int(state.range(0));
  const std::vector<std::string> names = Numbered("N%u", count, 2654435761u % 1000003u);
  for (auto _ : state) {
    tuko::NameTable t;
    for (int n = 0; n < count; ++n) tuko::InsertName(t, names[n], 48, uint16_t(n));
    benchmark::DoNotOptimize(tuko::NameCount(t));
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_InsertScattered)->Arg(200000)->Unit(benchmark::kMillisecond);

// The labels source: each label looked up before its definition (not yet there), then
// defined, the one before it looked up again; at the end every forward reference is
// resolved, in the order of the source.
void BM_LabelsSource(benchmark::State& state) {
  const int count = int(state.range(0));
  const std::vector<std::string> names = Numbered("L%06u", count);
  for (auto _ : state) {
    tuko::NameTable t;
    uint8_t kind;
    uint16_t value;
    for (int n = 0; n < count; ++n) {
      benchmark::DoNotOptimize(tuko::LookupName(t, names[n], kind, value));
      tuko::InsertName(t, names[n], 48, uint16_t(n));
      if (n > 0) benchmark::DoNotOptimize(tuko::LookupName(t, names[n - 1], kind, value));
    }
    for (int n = 0; n < count; ++n)
      benchmark::DoNotOptimize(tuko::LookupName(t, names[n], kind, value));
  }
  state.SetItemsProcessed(state.iterations() * count * 4);
}
BENCHMARK(BM_LabelsSource)->Arg(50000)->Unit(benchmark::kMillisecond);

// Lookups of the labels of a big table in an order with no pattern, as the references
// of a program that jumps all over find them.
void BM_LookupScattered(benchmark::State& state) {
  const int count = int(state.range(0));
  const std::vector<std::string> names = Numbered("L%06u", count);
  std::vector<int> order;
  for (int n = 0; n < count; ++n) order.push_back(int(int64_t(n) * 7919 % count));
  tuko::NameTable t;
  for (int n = 0; n < count; ++n) tuko::InsertName(t, names[n], 48, uint16_t(n));
  uint8_t kind;
  uint16_t value;
  for (auto _ : state)
    for (int n : order) benchmark::DoNotOptimize(tuko::LookupName(t, names[n], kind, value));
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_LookupScattered)->Arg(50000)->Arg(200000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
