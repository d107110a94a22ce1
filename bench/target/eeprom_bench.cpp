// Burning a code file into the 28C256 with the menu's S on the virtual board: the time
// the burn takes on the board's clock, from the first byte of the programmer block to the
// last check sum, against the chip's own write time (a page of 64 bytes each write cycle,
// tWC = 10 ms) and against the time the bytes need on the line at 9600 baud. The line is
// paced by the wall clock as in TUKO, so the run takes about as long as the burn.
#include <benchmark/benchmark.h>

#include <string>

#include "boardlink/eeprom.h"
#include "platform/serial.h"
#include "shell/menu.h"
#include "support/temp_dir.h"
#include "vboard/board.h"
#include "vboard/board_line.h"

namespace tuko {
namespace {

uint16_t Fixed18() { return 18; }

void BurnEeprom(benchmark::State& state) {
  const uint32_t imageBytes = uint32_t(state.range(0));
  test::TempDir dir;
  CodeBuffer code;
  ResetCodeBuffer(code);
  code.LoadAddress = uint16_t(EepromFirst);
  uint16_t lc = code.LoadAddress;
  for (uint32_t i = 0; i < imageBytes; ++i) EmitByte(uint8_t(i * 13 + 1), code, lc);
  std::string error;
  if (!WriteCodeFile(code, dir.Path("IMAGE.KBF"), error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  dir.Write("TUKOINFO.KTF", "COM = 0\r\nMEMORY = EEPR256\r\nPFAD = " +
                                std::string(TUKO_TARGET_DIR) + "/\r\n");

  double seconds = 0;
  for (auto _ : state) {
    static vboard::Board board;
    vboard::InitBoard(board, vboard::BoardSetup{8000000, "EEPR256"});
    uint64_t start = 0;
    SetSimulatedBoard([&] {
      vboard::ResetBoard(board, true);
      start = board.cycles;
      return vboard::MakeBoardLine(board, true);
    });
    MemoryBackend keys;
    Screen screen(keys);
    Session session(screen);
    session.programDir = dir.Dir();
    session.calibrate = Fixed18;
    StartUp(session);
    session.files.CodeName = "IMAGE.KBF";
    session.files.CodePath = dir.Path("IMAGE.KBF");
    session.files.CodeChosen = true;
    keys.Answer("\rN");  // the board is in bootstrap mode; N(icht starten
    RunMenuKey(session, 'S');
    SetSimulatedBoard(nullptr);
    seconds = double(board.cycles - start) / board.eHz;
    vboard::RunBoard(board, board.cycles + uint64_t(0.02 * board.eHz), false);  // the last page
    for (uint32_t i = 0; i < imageBytes; ++i)
      if (board.ext[EepromFirst + i] != uint8_t(i * 13 + 1)) {
        state.SkipWithError(("the EEPROM does not hold the image: " + session.messages.Get(5)).c_str());
        return;
      }
  }
  const double pages = double((imageBytes + EepromChunkSize - 1) / EepromChunkSize);
  state.counters["burn_s"] = seconds;
  state.counters["chip_write_s"] = pages * 0.010;
  state.counters["line_s"] = double(imageBytes) * 10 / 9600;
  state.counters["burn_over_chip"] = seconds / (pages * 0.010);
}
BENCHMARK(BurnEeprom)->Arg(8192)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace tuko

BENCHMARK_MAIN();
