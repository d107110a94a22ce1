// A 16 KiB code file sent to a fake board that takes bytes at 9600 baud: how far the
// download stays behind the time its bits need on the line.
#include <benchmark/benchmark.h>

#include <chrono>

#include "boardlink/boot.h"
#include "fakeboard/fakeboard.h"
#include "platform/clock.h"

namespace tuko {
namespace {

int64_t NowUs() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void BM_Download16KiB(benchmark::State& state) {
  constexpr int ImageBytes = 16 * 1024;
  CodeBuffer code;
  ResetCodeBuffer(code);
  code.LoadAddress = 0x2000;
  uint16_t lc = code.LoadAddress;
  for (int i = 0; i < ImageBytes; ++i) EmitByte(uint8_t(i * 13), code, lc);
  // On the line: the address command, 128 records of 2 + 128 bytes.
  const size_t lineBytes = 3 + ImageBytes / 128 * 130;

  MemoryBackend keys;
  Screen screen(keys);
  for (auto _ : state) {
    fake::FakeBoard board;
    board.faults.running = true;  // the monitor takes the download
    board.pace = true;
    fake::FakeBoardRunner runner(board);
    BoardConfig config;
    config.PortPath = runner.Path();
    BoardPort port;
    if (!SerialOpen(port, config, &screen) || !SerialInit(port, SpeedSystem)) {
      state.SkipWithError(port.error.c_str());
      return;
    }
    int64_t t0 = NowUs();
    SendCodeBuffer(screen, port, code, false, true);
    while (runner.ReceivedCount() < lineBytes) PauseMs(10);
    runner.Stop();
    double seconds = double(runner.Board().lastRxUs - t0) / 1e6;
    state.SetIterationTime(seconds);
    double imageBits = double(ImageBytes) * 10 / 9600;   // the file's bytes, 10 bits each
    double lineBits = double(lineBytes) * 10 / 9600;     // with the loader's framing
    state.counters["seconds"] = seconds;
    state.counters["over_image_pct"] = (seconds / imageBits - 1) * 100;
    state.counters["over_line_bytes_pct"] = (seconds / lineBits - 1) * 100;
  }
}
BENCHMARK(BM_Download16KiB)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace tuko

BENCHMARK_MAIN();
