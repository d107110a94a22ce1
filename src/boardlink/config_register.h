// Programming the 68HC11's CONFIG register (menu key C): the CONFIG programmer goes to
// the board as its bootstrap block with the new value in its second byte.
#pragma once

#include <string_view>

#include "boardlink/boot.h"

namespace tuko {

// The typed value: one to six hexadecimal digits (either case) of a value up to $FF;
// -1 when the text is not such a value.
int ConfigValue(std::string_view text);

// Menu action C.
void ProgramConfigRegister(Screen& screen, const BoardConfig& config, MessageLines& lines);

}  // namespace tuko
