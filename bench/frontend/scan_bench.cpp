// Scanning speed of the Pascal and the Basic scanner over generated texts of 250 000 to
// 1 000 000 lines, read from a file through the source reader.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "frontend/basic_scanner.h"
#include "frontend/pascal_scanner.h"
#include "frontend/source.h"

namespace tuko {
namespace {

const char* const PascalLines[] = {
    "  count := count + 1; { next one }\r\n",
    "  IF value[index] >= $7F00 THEN total := total DIV 2 ELSE total := total * 3;\r\n",
    "  WHILE NOT done AND (position < 1000) DO BEGIN position := position + step END;\r\n",
    "  ratio := 1.5E+3 / 12.25; text := 'Messwert';\r\n",
    "PROCEDURE ShowResult(VAR result: INTEGER; limit: INTEGER);\r\n",
};

const char* const BasicLines[] = {
    "100 LET COUNT% = COUNT% + 1 : REM next one\r\n",
    "110 IF VALUE(INDEX%) >= $7F00 THEN TOTAL = TOTAL / 2 ELSE TOTAL = TOTAL * 3\r\n",
    "120 WHILE POSITION% < 1000 : POSITION% = POSITION% + STEPSIZE% : WEND\r\n",
    "130 RATIO = 1.5E3 / 12.25 : PRINT \"Messwert\"; RATIO\r\n",
    "140 GOSUB 2000 : POKE $1004, BITAND(PEEK($1003), 15)\r\n",
};

// The generated text of `lines` lines, written once into the temporary directory.
const std::string& TextFile(bool pascal, int lines, size_t& chars) {
  static std::map<std::pair<bool, int>, std::pair<std::string, size_t>> files;
  auto& entry = files[{pascal, lines}];
  if (entry.first.empty()) {
    entry.first = (std::filesystem::temp_directory_path() /
                   ("tuko-bench-" + std::string(pascal ? "pas-" : "bas-") +
                    std::to_string(lines) + ".ktf"))
                      .string();
    std::ofstream out(entry.first, std::ios::binary);
    const char* const* table = pascal ? PascalLines : BasicLines;
    for (int i = 0; i < lines; ++i) {
      std::string line = table[i % 5];
      out << line;
      entry.second += line.size();
    }
  }
  chars = entry.second;
  return entry.first;
}

void BM_PascalScanner(benchmark::State& state) {
  size_t chars = 0;
  const std::string& path = TextFile(true, int(state.range(0)), chars);
  size_t tokens = 0;
  for (auto _ : state) {
    SourceState s;
    OpenSource(s, path);
    s.CurChar = ' ';
    for (;;) {
      NextPascalToken(s);
      if (s.PascalToken == PasApostrophe) ReadPascalString(s);
      if (s.AtTextEnd || !s.NoError) break;
      ++tokens;
    }
    if (!s.NoError) state.SkipWithError("scan error");
    CloseSource(s);
  }
  benchmark::DoNotOptimize(tokens);
  state.counters["chars/s"] =
      benchmark::Counter(double(chars) * double(state.iterations()), benchmark::Counter::kIsRate);
  state.SetComplexityN(state.range(0));
}

void BM_BasicScanner(benchmark::State& state) {
  size_t chars = 0;
  const std::string& path = TextFile(false, int(state.range(0)), chars);
  NameTable keywords;
  BuildBasicKeywords(keywords);
  size_t tokens = 0;
  for (auto _ : state) {
    SourceState s;
    OpenSource(s, path);
    NextChar(s);
    for (;;) {
      NextBasicToken(s, keywords);
      if (s.BasicToken == BasQuote) {  // the compiler reads a string's body itself
        while (s.CurChar != '"' && s.CurChar != '\r' && !s.AtTextEnd) NextChar(s);
        NextChar(s);
      }
      if (s.BasicToken == BasTextEnd || !s.NoError) break;
      ++tokens;
    }
    if (!s.NoError) state.SkipWithError("scan error");
    CloseSource(s);
  }
  benchmark::DoNotOptimize(tokens);
  state.counters["chars/s"] =
      benchmark::Counter(double(chars) * double(state.iterations()), benchmark::Counter::kIsRate);
  state.SetComplexityN(state.range(0));
}

// The reader alone: every character through NextChar.
void BM_NextChar(benchmark::State& state) {
  size_t chars = 0;
  const std::string& path = TextFile(true, int(state.range(0)), chars);
  size_t sum = 0;
  for (auto _ : state) {
    SourceState s;
    OpenSource(s, path);
    do {
      NextChar(s);
      sum += s.CurChar;
    } while (!s.AtTextEnd);
    CloseSource(s);
  }
  benchmark::DoNotOptimize(sum);
  state.counters["chars/s"] =
      benchmark::Counter(double(chars) * double(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_NextChar)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PascalScanner)->Arg(250000)->Arg(500000)->Arg(1000000)
    ->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_BasicScanner)->Arg(250000)->Arg(500000)->Arg(1000000)
    ->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace
}  // namespace tuko

BENCHMARK_MAIN();
