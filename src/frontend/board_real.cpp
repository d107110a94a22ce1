// Host reals to the board's 4-byte real and back.
#include "frontend/board_real.h"

#include <cmath>

namespace tuko {

BoardReal ToBoardReal(double value, bool* overflow) {
  if (overflow) *overflow = false;
  if (value == 0 || std::isnan(value)) return {0, 0, 0, 0};
  const bool negative = value < 0;
  const double a = std::fabs(value);
  const uint8_t sign = negative ? 0x80 : 0;
  if (std::isinf(a)) {
    if (overflow) *overflow = true;
    return {uint8_t(sign | 0x7F), 0xFF, 0xFF, 0x7F};
  }
  // The exponent from the logarithm; the small additions make exact powers of two and
  // values just below a mantissa step come out right despite rounding.
  double e = std::log(a) / std::log(2.0) + 1.00000006;
  if (e < 0) e -= 1;
  int E = int(std::trunc(e));
  double f = a / std::exp(E * std::log(2.0)) + 6E-8;
  if (f >= 1.0) {
    // Rounding carried the mantissa up to 1: one more in the exponent, or the carry
    // would run into the sign bit.
    ++E;
    f = a / std::exp(E * std::log(2.0)) + 6E-8;
  }
  if (E > 127) {
    if (overflow) *overflow = true;
    return {uint8_t(sign | 0x7F), 0xFF, 0xFF, 0x7F};
  }
  if (E < -128) return {0, 0, 0, 0};
  double m = f * 128;
  const int b0 = int(m);
  m = (m - b0) * 256;
  const int b1 = int(m);
  m = (m - b1) * 256;
  const int b2 = int(m);
  return {uint8_t(sign | b0), uint8_t(b1), uint8_t(b2), uint8_t(E)};
}

double FromBoardReal(const BoardReal& real) {
  const int32_t mantissa = ((real[0] & 0x7F) << 16) | (real[1] << 8) | real[2];
  if (mantissa == 0) return 0;
  const double value = std::ldexp(double(mantissa), int(int8_t(real[3])) - 23);
  return (real[0] & 0x80) ? -value : value;
}

}  // namespace tuko
