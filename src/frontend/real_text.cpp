// Real number texts shared by the Pascal and the Basic scanner.
#include "frontend/real_text.h"

#include <charconv>
#include <cmath>

namespace tuko {
namespace {

double TextValue(const std::string& text, size_t length, bool& huge) {
  double value = 0;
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

double ExtendRealText(SourceState& state, std::string& text, RealPhase phase, bool& huge) {
  size_t validLength = text.size();
  double mantissa = 0;
  int exponent = 0;
  bool negativeExponent = false;
  for (;;) {
    validLength = text.size();
    NextChar(state);
    uint8_t c = state.CurChar;
    if (c == 'E' || c == 'e') {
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
      bool ignored;
      mantissa = TextValue(text, text.find_last_of("Ee"), ignored);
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
    // In the exponent: below 5000 in magnitude, and the value must stay finite. Well
    // below the host real's limit no value can overflow, and none is worked out.
    if (exponent >= 5000) break;
    const bool nearLimit = exponent >= 290 || mantissa >= 1e10;
    if (!negativeExponent && mantissa != 0 && nearLimit &&
        !std::isfinite(mantissa * std::pow(10.0, exponent)))
      break;
  }
  return TextValue(text, validLength, huge);
}

}  // namespace tuko
