// Real number texts shared by the Pascal and the Basic scanner.
#include "frontend/real_text.h"

#include <charconv>
#include <cmath>

namespace tuko {
namespace {

// The powers of ten a double holds exactly.
constexpr double ExactPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                  1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                  1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The value of a real text whose digits, point left out, make an integer below 2^53 and
// whose power of ten lies within 22: both are exact doubles then, and the one
// multiplication or division rounds once, to the value from_chars gives. False for any
// other text, which from_chars reads.
bool QuickValue(const char* p, const char* end, double& value) {
  constexpr uint64_t DigitsMax = (uint64_t(1) << 53) / 10;  // one more digit stays below 2^53
  uint64_t digits = 0;
  int scale = 0;
  for (; p != end && IsDigit(uint8_t(*p)); ++p) {
    if (digits >= DigitsMax) return false;
    digits = digits * 10 + uint64_t(*p - '0');
  }
  if (p != end && *p == '.') {
    for (++p; p != end && IsDigit(uint8_t(*p)); ++p) {
      if (digits >= DigitsMax) return false;
      digits = digits * 10 + uint64_t(*p - '0');
      --scale;
    }
  }
  if (p != end && (*p == 'E' || *p == 'e')) {
    ++p;
    bool negative = false;
    if (p != end && (*p == '+' || *p == '-')) negative = *p++ == '-';
    if (p == end) return false;
    int exponent = 0;
    for (; p != end && IsDigit(uint8_t(*p)); ++p) {
      if (exponent >= 1000) return false;
      exponent = exponent * 10 + (*p - '0');
    }
    scale += negative ? -exponent : exponent;
  }
  if (p != end || scale < -22 || scale > 22) return false;
  value = scale < 0 ? double(digits) / ExactPowers[-scale] : double(digits) * ExactPowers[scale];
  return true;
}

double TextValue(const std::string& text, size_t length, bool& huge) {
  double value = 0;
  if (QuickValue(text.data(), text.data() + length, value)) {
    huge = false;
    return value;
  }
  auto [end, ec] = std::from_chars(text.data(), text.data() + length, value);
  (void)end;
  if (ec == std::errc::result_out_of_range) {
    // from_chars leaves the value alone: decide by the exponent's sign.
    size_t e = text.find_first_of("Ee");
    bool tiny = e != std::string::npos && e + 1 < length && text[e + 1] == '-';
    value = tiny ? 0 : HUGE_VAL;
  }
  huge = std::isinf(value);
  return value;
}

}  // namespace

// Both the digits and the power of ten are exact doubles; the one division rounds once.
double ShortRealValue(uint64_t digits, int fractionDigits) {
  return double(digits) / ExactPowers[fractionDigits];
}

double ExtendRealText(SourceState& state, std::string& text, RealPhase phase, bool& huge) {
  size_t validLength = text.size();
  size_t mantissaLength = 0;  // the text before the "E"
  double mantissa = 0;
  bool mantissaKnown = false;
  int exponent = 0;
  bool negativeExponent = false;
  for (;;) {
    validLength = text.size();
    NextChar(state);
    uint8_t c = state.CurChar;
    if (c == 'E' || c == 'e') {
      mantissaLength = text.size();
      text += char(c);
      NextChar(state);
      negativeExponent = false;
      if (state.CurChar == '+' || state.CurChar == '-') {
        negativeExponent = state.CurChar == '-';
        text += char(state.CurChar);
        NextChar(state);
      }
      c = state.CurChar;
      text += char(c);
      if (phase == RealPhase::Exponent || !IsDigit(c)) break;
      phase = RealPhase::Exponent;
      exponent = c - '0';
    } else {
      text += char(c);
      if (c == '.' && phase == RealPhase::Integer) {
        phase = RealPhase::Fraction;
        continue;
      }
      if (!IsDigit(c)) break;
      if (phase != RealPhase::Exponent) continue;
      exponent = exponent * 10 + (c - '0');
    }
    // In the exponent: below 5000 in magnitude, and the value must stay finite. Only
    // near the host real's limit can a value overflow: with an exponent from 290 on, or
    // a mantissa of 1e10 and more, which takes more than ten characters. The mantissa
    // is worked out only then.
    if (exponent >= 5000) break;
    if (negativeExponent || (exponent < 290 && mantissaLength <= 10)) continue;
    if (!mantissaKnown) {
      bool ignored;
      mantissa = TextValue(text, mantissaLength, ignored);
      mantissaKnown = true;
    }
    if (mantissa != 0 && !std::isfinite(mantissa * std::pow(10.0, exponent))) break;
  }
  return TextValue(text, validLength, huge);
}

}  // namespace tuko
