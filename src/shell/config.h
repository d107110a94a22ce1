// The board configuration, read from TUKOINFO.KTF in the program's directory.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/clock.h"
#include "platform/files.h"
#include "core/records.h"

namespace tuko {

// How many "milliseconds" of the pause routine make up 18 real ones, measured over a
// 500 ms pause.
uint16_t CalibrateDelay();
// The same over a given time of day and pause routine.
struct CalibrationClock {
  std::function<TimeOfDay()> now;
  std::function<void(int ms)> pause;
};
uint16_t CalibrateDelayWith(const CalibrationClock& clock);

// Defaults, then the file, then the derived target-file paths. `programDir` is the
// directory (ending in "/") where TUKOINFO.KTF is looked for; `calibrate` measures the
// delay count (tests pass a fixed one).
void LoadConfiguration(BoardConfig& config, MessageLines& lines, const std::string& programDir,
                       uint16_t (*calibrate)() = CalibrateDelay);
// From the program's own directory.
void LoadConfiguration(BoardConfig& config, MessageLines& lines);

// The parser: reads key = value entries from an open text file. `prefix` is the
// directory prefix that PFAD and PATH replace.
void ReadConfigFile(TextReader& file, BoardConfig& config, std::string& prefix,
                    MessageLines& lines);

}  // namespace tuko
