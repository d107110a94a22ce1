// The board configuration, read from TUKOINFO.KTF in the program's directory.
#pragma once

#include <cstdint>
#include <string>

#include "platform/files.h"
#include "shell/records.h"

namespace tuko {

// Defaults, then the file, then the derived target-file paths. `programDir` is the
// directory prefix (ending in "/") where TUKOINFO.KTF is looked for.
void LoadConfiguration(BoardConfig& config, MessageLines& lines, const std::string& programDir);
void LoadConfiguration(BoardConfig& config, MessageLines& lines);  // from ProgramDirectory()

// The parser: reads key = value entries from an open text file.
void ReadConfigFile(TextReader& file, BoardConfig& config, std::string& prefix,
                    MessageLines& lines);

// How many "milliseconds" of the pause routine make up 18 real ones, measured over a
// 500 ms pause.
uint16_t CalibrateDelay();

}  // namespace tuko
