// Burning a code file into the board's 28C256 EEPROM (menu key S): the EEPROM
// programmer as the bootstrap block at 1200 baud, then the code in chunks of 64 bytes at
// 9600 baud, each confirmed by its check sum, and the start question.
#pragma once

#include <cstdint>

#include "boardlink/boot.h"

namespace tuko {

// The board's EEPROM: a 28C256, 32 KiB from $8000 to $FFFF.
constexpr uint32_t EepromFirst = 0x8000;
constexpr uint32_t EepromEnd = 0x10000;
constexpr int EepromChunkSize = 64;  // the 28C256's page

// Menu action S. True when the user chose to start the burned program with the PC as its
// host; that session runs here, through `hostSession`, on the port of the burn. The
// program's end is not answered with $05: the programmer has handed the board over.
bool ProgramEeprom(Screen& screen, FileSelection& files, const BoardConfig& config,
                   MessageLines& lines, const HostSessionFn& hostSession = {});

}  // namespace tuko
