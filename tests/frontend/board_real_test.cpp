/*
 * Pins down the conversion of doubles to four board bytes and back. The table fixes the layout:
 * three mantissa bytes, highest first, with the sign in the top bit, then a two's complement
 * exponent. The mantissa lies from 0.5 up to 1, so -2.5 is 0.625 * 2^2 and gives D0 00 00 02. The
 * second test asks only that a round trip stays close.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "frontend/board_real.h"

namespace tuko {
namespace {

struct RealCase {
  double value;
  BoardReal bytes;
  bool overflow;
};

TEST(BoardReal, DecimalValuesToBoardBytes) {
  // This is 0.5 * 2^-128, exponent byte 0x80; half of it already becomes zero.
  const double smallest = std::ldexp(1.0, -129);
  // All 23 mantissa bits set at exponent 127; 2^127 would need exponent 128 and overflows.
  const double largest = std::ldexp(double((1 << 23) - 1), 127 - 23);
  const RealCase cases[] = {
      {0, {0x00, 0x00, 0x00, 0x00}, false},
      {1, {0x40, 0x00, 0x00, 0x01}, false},
      {-1, {0xC0, 0x00, 0x00, 0x01}, false},
      {0.5, {0x40, 0x00, 0x00, 0x00}, false},
      {0.25, {0x40, 0x00, 0x00, 0xFF}, false},
      {3, {0x60, 0x00, 0x00, 0x02}, false},
      {1.5, {0x60, 0x00, 0x00, 0x01}, false},
      {-2.5, {0xD0, 0x00, 0x00, 0x02}, false},
      {1500, {0x5D, 0xC0, 0x00, 0x0B}, false},
      {0.1, {0x66, 0x66, 0x66, 0xFD}, false},
      {3.14159, {0x64, 0x87, 0xE8, 0x02}, false},
      {1234.5678, {0x4D, 0x29, 0x16, 0x0B}, false},
      {1E10, {0x4A, 0x81, 0x7D, 0x22}, false},
      {1E-10, {0x6D, 0xF3, 0x7F, 0xDF}, false},
      {1E38, {0x4B, 0x3B, 0x4D, 0x7F}, false},
      {smallest, {0x40, 0x00, 0x00, 0x80}, false},
      {largest, {0x7F, 0xFF, 0xFF, 0x7F}, false},
      // Rounding to 23 bits: below half a step down, half a step and above up.
      {1 + std::ldexp(1.0, -24), {0x40, 0x00, 0x00, 0x01}, false},
      {1 + std::ldexp(1.0, -23), {0x40, 0x00, 0x01, 0x01}, false},
      {1 + std::ldexp(1.0, -22), {0x40, 0x00, 0x01, 0x01}, false},
      // A mantissa that rounds up to 1 moves into the exponent, not the sign bit.
      {1.9999999, {0x40, 0x00, 0x00, 0x02}, false},
      {-1.9999999, {0xC0, 0x00, 0x00, 0x02}, false},
      {0.99999999, {0x40, 0x00, 0x00, 0x01}, false},
      // Outside the board's exponent range: overflow is reported, underflow is zero.
      {1E40, {0x7F, 0xFF, 0xFF, 0x7F}, true},
      {-1E40, {0xFF, 0xFF, 0xFF, 0x7F}, true},
      {std::ldexp(1.0, 127), {0x7F, 0xFF, 0xFF, 0x7F}, true},
      {1E-50, {0x00, 0x00, 0x00, 0x00}, false},
      {std::ldexp(1.0, -130), {0x00, 0x00, 0x00, 0x00}, false},
  };
  for (const auto& c : cases) {
    // Starts as the opposite of the expected flag, so the call must write it in both cases.
    bool overflow = !c.overflow;
    EXPECT_EQ(ToBoardReal(c.value, &overflow), c.bytes) << c.value;
    EXPECT_EQ(overflow, c.overflow) << c.value;
  }
}

TEST(BoardReal, ConvertsBackWithinOneMantissaStep) {
  for (double v : {1.0, -3.75, 1500.0, 0.1, 12345.678, 1E-30, 1E30}) {
    double back = FromBoardReal(ToBoardReal(v));
    // Rounding errs by at most 2^(e-24) and |v| is at least 2^(e-1), which bounds the relative
    // error by 2^-23.
    EXPECT_NEAR(back, v, std::fabs(v) * std::ldexp(1.0, -23)) << v;
  }
}

}  // namespace
}  // namespace tuko
