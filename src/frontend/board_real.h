// The board's 4-byte real: sign and 23-bit mantissa (bit 22 set in every value but
// zero) in bytes 0 to 2, high first, and an 8-bit two's-complement exponent in byte 3.
// The value is (-1)^sign * M / 2^23 * 2^E with 0.5 <= M / 2^23 < 1; zero is 00 00 00 00.
#pragma once

#include <array>
#include <cstdint>

namespace tuko {

using BoardReal = std::array<uint8_t, 4>;

// Converts a host real. A value whose exponent lies above the board's range sets
// `overflow` (when given) and gives the largest board real of its sign; a value below
// the smallest board real gives zero.
BoardReal ToBoardReal(double value, bool* overflow = nullptr);

// The host value of a board real, for listings and tests.
double FromBoardReal(const BoardReal& real);

}  // namespace tuko
