// The editor on a 20 000-line and a 1 000 000-line text: opening it, and the work of one
// keystroke (to the end, a line inserted in the middle, a page turn), which must not grow
// with the text. The store's bytes per line show that its memory grows with the text.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>

#include "editor/editor.h"
#include "support/temp_dir.h"

namespace tuko {
namespace {

constexpr int64_t BenchBudget = int64_t(1) << 32;

// Source-like lines of 10 to 60 characters.
const std::string& TextFile(int lines) {
  static test::TempDir dir;
  static std::map<int, std::string> made;
  auto it = made.find(lines);
  if (it != made.end()) return it->second;
  std::string bytes;
  for (int i = 0; i < lines; ++i) {
    std::string line = "L";
    line += std::to_string(i);
    line += "     LDAA  #$";
    line += std::to_string(i % 100);
    line.resize(size_t(10 + i % 51), ' ');
    line.back() = ';';
    bytes += line;
    bytes += "\r\n";
  }
  std::string name = "T";
  name += std::to_string(lines);
  name += ".KTF";
  dir.Write(name, bytes);
  return made[lines] = dir.Path(name);
}

struct Bench {
  explicit Bench(int lines) {
    files.TextName = "T.KTF";
    files.TextPath = TextFile(lines);
    ed = std::make_unique<Editor>(screen, files);
    ed->store.Budget = BenchBudget;
    StartEditor(*ed);
  }
  void Run() {
    while (!keys.ScriptDone()) EditorKey(*ed);
  }
  // Keys pressed in the middle of the text, `rounds` times over.
  void InTheMiddle(benchmark::State& state, std::initializer_list<int> script) {
    for (int i = 0; i < int(state.range(0)) / 2 / 24; ++i) keys.Press(Scan::PgDn);
    Run();
    for (auto _ : state) {
      for (int key : script) keys.Key(key);
      Run();
    }
    state.SetLabel("at line " + std::to_string(ed->store.CursorLineNo));
  }
  MemoryBackend keys;
  Screen screen{keys};
  FileSelection files;
  std::unique_ptr<Editor> ed;
};

void Open(benchmark::State& state) {
  const int lines = int(state.range(0));
  TextFile(lines);
  int64_t used = 0;
  for (auto _ : state) {
    Bench b(lines);
    used = b.ed->store.Used;
  }
  state.counters["lines/s"] = benchmark::Counter(double(lines), benchmark::Counter::kIsIterationInvariantRate);
  state.counters["store bytes/line"] = double(used) / lines;
}
BENCHMARK(Open)->Arg(20000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// ^Q C from the first line, ^Q R back: the walk to the end is the only work that
// counts lines.
void MoveToEnd(benchmark::State& state) {
  Bench b(int(state.range(0)));
  for (auto _ : state) {
    b.keys.Press(Scan::CtrlPgDn);
    b.keys.Press(Scan::CtrlPgUp);
    b.Run();
  }
}
BENCHMARK(MoveToEnd)->Arg(20000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// In the middle of the text: Enter splits a line, Backspace joins it again.
void InsertLineInTheMiddle(benchmark::State& state) {
  Bench(int(state.range(0))).InTheMiddle(state, {13, 8});
}
BENCHMARK(InsertLineInTheMiddle)->Arg(20000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

// One page turn down and one up.
void PageTurn(benchmark::State& state) {
  Bench(int(state.range(0))).InTheMiddle(state, {KeyExtended + Scan::PgDn, KeyExtended + Scan::PgUp});
}
BENCHMARK(PageTurn)->Arg(20000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

// A typed character and its Backspace.
void TypeAndBackspace(benchmark::State& state) {
  Bench(int(state.range(0))).InTheMiddle(state, {'x', 8});
}
BENCHMARK(TypeAndBackspace)->Arg(20000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tuko
