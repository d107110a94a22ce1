// The number texts of both scanners, extended one character at a time for as long as
// the text gathered so far is a valid number.
#pragma once

#include <cstdint>
#include <string>

#include "frontend/source.h"

namespace tuko {

// Where a real text stands: digits only, after the point, in the exponent.
enum class RealPhase { Integer, Fraction, Exponent };

// `text` is a valid real text ending with the character before the next one to read.
// Reads on while the text stays valid (digits, an optional point and digits, an
// optional exponent of "E" or "e", a sign and digits below 5000, a finite value),
// leaving CurChar at the character that made it invalid. Gives the value of the last
// valid text; `huge` is set when that value lies beyond the host real.
double ExtendRealText(SourceState& state, std::string& text, RealPhase phase, bool& huge);

// The value of the real text of `digits` with the point before its last
// `fractionDigits`, for at most 15 digits in all: rounded as reading the text rounds.
double ShortRealValue(uint64_t digits, int fractionDigits);

inline bool IsDigit(uint8_t c) { return c >= '0' && c <= '9'; }
inline int HexValue(uint8_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace tuko
