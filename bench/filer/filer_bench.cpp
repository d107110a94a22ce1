// Opening and paging a directory of 10 000 files in the filer.
#include <benchmark/benchmark.h>

#include "filer/filer.h"
#include "filer/lists.h"
#include "filer/window.h"
#include "platform/files.h"
#include "support/temp_dir.h"

namespace tuko {
namespace {

// One directory for all runs: 10 000 text files, a few code files and 50 directories.
const test::TempDir& BigDirectory() {
  static test::TempDir dir;
  static bool filled = false;
  if (!filled) {
    for (int i = 0; i < 10000; ++i) dir.Write("file" + std::to_string(100000 + i) + ".ktf", "");
    for (int i = 0; i < 20; ++i) dir.Write("code" + std::to_string(i) + ".kbf", "");
    for (int i = 0; i < 50; ++i) dir.Write("dir" + std::to_string(i) + "/x", "");
    filled = true;
  }
  return dir;
}

void ReadListsOfBigDirectory(benchmark::State& state) {
  Place place = PlaceOf(BigDirectory().Dir());
  for (auto _ : state) benchmark::DoNotOptimize(ReadLists(place, int(state.range(0))));
}
BENCHMARK(ReadListsOfBigDirectory)->Arg(KindAny)->Arg(KindText)->Arg(KindCode)->Unit(benchmark::kMillisecond);

// The whole filer: open the window, page through all six file pages and back, leave.
void OpenAndPageBigDirectory(benchmark::State& state) {
  std::string home = CurrentDirectory();
  ChangeDirectory(BigDirectory().Dir());
  MemoryBackend keys;
  Screen screen(keys);
  FileSelection files;
  for (auto _ : state) {
    for (int i = 0; i < 6; ++i) keys.Press(Scan::PgDn);
    for (int i = 0; i < 6; ++i) keys.Press(Scan::PgUp);
    keys.Type("\x1b");
    ChooseFile(screen, "Welche Datei ausw\x84hlen ?", KindAny, files);
  }
  ChangeDirectory(home);
}
BENCHMARK(OpenAndPageBigDirectory)->Unit(benchmark::kMillisecond);

// One page turn: what PgDn draws once the lists are read.
void DrawOnePage(benchmark::State& state) {
  DirLists lists = ReadLists(PlaceOf(BigDirectory().Dir()), KindAny);
  MemoryBackend keys;
  Screen screen(keys);
  int page = 0;
  for (auto _ : state) {
    DrawFiles(screen, lists.files, page, true);
    DrawDirs(screen, lists.dirs, 0);
    page = (page + 1) % 6;
  }
}
BENCHMARK(DrawOnePage)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tuko
