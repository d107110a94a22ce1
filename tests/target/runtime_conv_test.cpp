// Reals to text and back on the virtual board: STR and VAL called straight on a board
// that holds SYS6811 (thousands of values, each against the exact decimal worked out on
// the host), WRITEREAL through the host session, and Basic programs that PRINT and
// INPUT numbers.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "codefile/code_buffer.h"
#include "runtime_fixture.h"
#include "vboard/board.h"

namespace tuko::test {
namespace {

using Real = std::vector<int>;

// A positive decimal: digits without leading or trailing zeros, and the power of ten of
// the first one (value = d.ddd * 10^first). No digits is zero.
struct Decimal {
  std::string digits;
  int first = 0;
};

// The exact decimal of a long double (a BoardReal or the midpoint of two fits its 64
// bits exactly); 200 digits hold every one of them whole.
Decimal ExactDecimal(long double v) {
  if (v == 0) return {};
  char text[256];
  std::snprintf(text, sizeof text, "%.200Le", v);
  Decimal d;
  const char* p = text;
  for (; *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') d.digits += *p;
  d.first = std::atoi(p + 1);
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  return d;
}

int Compare(const Decimal& a, const Decimal& b) {
  if (a.digits.empty() || b.digits.empty()) return int(!a.digits.empty()) - int(!b.digits.empty());
  if (a.first != b.first) return a.first < b.first ? -1 : 1;
  size_t n = std::max(a.digits.size(), b.digits.size());
  for (size_t i = 0; i < n; ++i) {
    char x = i < a.digits.size() ? a.digits[i] : '0', y = i < b.digits.size() ? b.digits[i] : '0';
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

// Cut to the digits down to 10^last, rounded there: a dropped 5 or more rounds up.
Decimal RoundAt(Decimal d, int last) {
  int keep = d.first - last + 1;
  if (keep < 0 || d.digits.empty()) return {};
  if (size_t(keep) >= d.digits.size()) return d;
  bool up = d.digits[size_t(keep)] >= '5';
  d.digits.resize(size_t(keep));
  if (up) {
    int i = keep - 1;
    while (i >= 0 && d.digits[size_t(i)] == '9') d.digits[size_t(i--)] = '0';
    if (i < 0) {
      d.digits.insert(d.digits.begin(), '1');
      d.first++;
    } else {
      d.digits[size_t(i)]++;
    }
  }
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  return d;
}

long double Value(int m, int e) { return std::ldexp((long double)m, e - 23); }

// The BoardReal nearest to a decimal, a tie to the even mantissa; beyond the largest
// real the largest, below the smallest zero. Positive only: the magnitude.
Real Nearest(const Decimal& d) {
  if (d.digits.empty()) return {0, 0, 0, 0};
  if (d.first > 40) return {0x7F, 0xFF, 0xFF, 0x7F};
  if (d.first < -45) return {0, 0, 0, 0};
  std::string text = d.digits.substr(0, 1) + "." + d.digits.substr(1) + "e" + std::to_string(d.first);
  int e;
  long double f = std::frexp(std::strtold(text.c_str(), nullptr), &e);
  int m = int(std::ldexp(f, 23));
  auto down = [](int& m, int& e) { if (--m < 0x400000) { m = 0x7FFFFF; --e; } };
  auto up = [](int& m, int& e) { if (++m > 0x7FFFFF) { m = 0x400000; ++e; } };
  while (Compare(ExactDecimal(Value(m, e)), d) > 0) down(m, e);
  for (;;) {
    int m2 = m, e2 = e;
    up(m2, e2);
    if (Compare(ExactDecimal(Value(m2, e2)), d) > 0) break;
    m = m2, e = e2;
  }
  int mh = m, eh = e;
  up(mh, eh);
  int c = Compare(d, ExactDecimal((Value(m, e) + Value(mh, eh)) / 2));
  if (c > 0 || (c == 0 && (m & 1))) m = mh, e = eh;
  if (e > 127) return {0x7F, 0xFF, 0xFF, 0x7F};
  if (e < -128) return {0, 0, 0, 0};
  return {m >> 16, (m >> 8) & 0xFF, m & 0xFF, e & 0xFF};
}

bool IsZero(const Real& r) { return (r[0] & 0x7F) == 0; }
Real Magnitude(const Real& r) { return IsZero(r) ? Real{0, 0, 0, 0} : Real{r[0] & 0x7F, r[1], r[2], r[3]}; }

// The free form: the fewest of 6, 7 or 8 significant digits that read back as the real.
Decimal FreeDigits(const Real& r) {
  if (IsZero(r)) return {};
  Decimal exact = ExactDecimal(std::fabs(RealValue(r)));
  for (int n = 6; n < 8; ++n) {
    Decimal d = RoundAt(exact, exact.first - n + 1);
    if (Nearest(d) == Magnitude(r)) return d;
  }
  return RoundAt(exact, exact.first - 7);
}

std::string Digits(const Decimal& d, int from, int to) {  // the digits for 10^from down to 10^to
  std::string s;
  for (int p = from; p >= to; --p) {
    int i = d.first - p;
    s += i >= 0 && size_t(i) < d.digits.size() ? d.digits[size_t(i)] : '0';
  }
  return s;
}

std::string FreeText(const Real& r) {
  Decimal d = FreeDigits(r);
  if (d.digits.empty()) return "0";
  std::string sign = r[0] & 0x80 ? "-" : "";
  int last = d.first - int(d.digits.size()) + 1;
  if (last >= 0 && d.first < 8) return sign + Digits(d, d.first, 0);
  if (last < 0 && d.first >= -5) {
    if (d.first >= 0) return sign + Digits(d, d.first, 0) + "." + Digits(d, -1, last);
    return sign + "0." + Digits(d, -1, last);
  }
  std::string text = sign + d.digits.substr(0, 1);
  if (d.digits.size() > 1) text += "." + d.digits.substr(1);
  return text + "E" + std::to_string(d.first);
}

std::string FixedText(const Real& r, int decimals) {
  Decimal d = RoundAt(ExactDecimal(std::fabs(RealValue(r))), -decimals);
  std::string sign = (r[0] & 0x80) && !d.digits.empty() ? "-" : "";
  std::string text = sign + Digits(d, std::max(d.first, 0), 0);
  if (decimals > 0) text += "." + Digits(d, -1, -decimals);
  return text;
}

std::string Padded(const std::string& text, int width) {
  return std::string(size_t(std::max(0, width - int(text.size()))), ' ') + text;
}

std::string Hex(const Real& r) {
  char text[16];
  std::snprintf(text, sizeof text, "%02X %02X %02X %02X", r[0], r[1], r[2], r[3]);
  return text;
}

// A board with SYS6811 in its memory and no PC: a caller at $A000 pushes the operands,
// calls the entry and notes the stack pointer and Y; the result is read from the stack.
class ConvBoardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vboard::InitBoard(board, vboard::BoardSetup{8000000, "RAM"});
    vboard::ResetBoard(board, false);
    CodeBuffer code;
    std::string error;
    ASSERT_TRUE(ReadCodeFile(code, std::string(TUKO_TARGET_DIR) + "/SYS6811.KBF", "SYS6811.KBF", error))
        << error;
    for (uint32_t i = 0; i < HeldBytes(code); ++i)
      vboard::Poke(board, uint16_t(code.LoadAddress + i), ImageByte(code, i));
  }

  // Runs `setup` (which pushes the operands) and a JSR to entry n; the bytes the entry
  // left on the stack (`result` of them, or a string when `result` is 0). With `tick`
  // set, output compare 2 interrupts the entry every `tick` cycles, and each interrupt
  // leaves $EE bytes below the stack pointer, where an entry must keep nothing.
  std::vector<int> Call(std::vector<uint8_t> setup, int n, int result) {
    std::vector<uint8_t> code = {0x8E, 0x7E, 0xFF, 0x18, 0xCE, 0x5A, 0x5A};  // LDS #$7EFF LDY #$5A5A
    if (tick) {
      const uint8_t handler[] = {0xFC, 0x10, 0x18, 0xF3, 0x70, 0x08, 0xFD, 0x10, 0x18,  // TOC2 += tick
                                 0x86, 0x40, 0xB7, 0x10, 0x23,                          // OC2F cleared
                                 0xFE, 0x70, 0x1A, 0x08, 0xFF, 0x70, 0x1A,              // counted
                                 0xCE, 0xEE, 0xEE, 0x3C, 0x3C, 0x38, 0x38, 0x3B};       // $EE below SP, RTI
      for (size_t i = 0; i < sizeof handler; ++i) vboard::Poke(board, uint16_t(0xA400 + i), handler[i]);
      vboard::Poke(board, 0xFFE6, 0xA4);  // the output compare 2 vector
      vboard::Poke(board, 0xFFE7, 0x00);
      vboard::Write16(board, 0x7008, uint16_t(tick));
      code.insert(code.end(), {0x86, 0x40, 0xB7, 0x10, 0x23, 0xB7, 0x10, 0x22,  // OC2F cleared, OC2I on
                               0xFC, 0x10, 0x0E, 0xC3, 0x00, 0x40, 0xFD, 0x10, 0x18, 0x0E});  // soon, CLI
    }
    code.insert(code.end(), setup.begin(), setup.end());
    code.insert(code.end(), {0xBD, uint8_t(Entry(n) >> 8), uint8_t(Entry(n)),  // JSR entry
                             0x0F, 0x7F, 0x10, 0x22,                          // SEI, OC2I off
                             0xBF, 0x70, 0x00, 0x18, 0xFF, 0x70, 0x02,        // STS $7000 STY $7002
                             0x20, 0xFE});                                    // BRA *
    for (size_t i = 0; i < code.size(); ++i) vboard::Poke(board, uint16_t(0xA000 + i), code[i]);
    const uint16_t halt = uint16_t(0xA000 + code.size() - 2);
    board.cpu.pc = 0xA000;
    long steps = 0;
    while (board.cpu.pc != halt && ++steps < 3000000) vboard::StepOne(board);
    EXPECT_EQ(board.cpu.pc, halt) << "entry " << n << " did not return";
    EXPECT_EQ(vboard::Read16(board, 0x7002), 0x5A5A) << "entry " << n << " changed Y";
    uint16_t sp = vboard::Read16(board, 0x7000);
    int size = result ? result : vboard::Read(board, uint16_t(sp + 1)) + 1;
    EXPECT_EQ(sp + size, 0x7EFF) << "entry " << n << " left the stack unbalanced";
    std::vector<int> bytes;
    for (int i = 1; i <= size; ++i) bytes.push_back(vboard::Read(board, uint16_t(sp + i)));
    return bytes;
  }

  static void PushWord(std::vector<uint8_t>& c, int w) {  // LDX #w PSHX
    c.insert(c.end(), {0xCE, uint8_t(w >> 8), uint8_t(w), 0x3C});
  }

  std::string Str(const Real& r, int a, int b, int c) {
    std::vector<uint8_t> setup;
    PushWord(setup, r[2] << 8 | r[3]);
    PushWord(setup, r[0] << 8 | r[1]);
    PushWord(setup, a);
    PushWord(setup, b);
    PushWord(setup, c);
    std::vector<int> s = Call(setup, 25, 0);
    return std::string(s.begin() + 1, s.end());
  }

  Real Val(const std::string& text) {
    std::vector<uint8_t> setup;  // the string at $7100, pushed by entry 50
    vboard::Poke(board, 0x7100, uint8_t(text.size()));
    for (size_t i = 0; i < text.size(); ++i) vboard::Poke(board, uint16_t(0x7101 + i), uint8_t(text[i]));
    PushWord(setup, 0x7100);
    setup.insert(setup.end(), {0xBD, uint8_t(Entry(50) >> 8), uint8_t(Entry(50))});
    return Call(setup, 26, 4);
  }

  vboard::Board board;
  int tick = 0;  // cycles between interrupts while an entry runs; 0 for none
};

Real Pattern(uint32_t bits) { return {int(bits >> 24), int(bits >> 16) & 0xFF, int(bits >> 8) & 0xFF, int(bits) & 0xFF}; }

TEST_F(ConvBoardTest, FreeFormShowsTheShortestDigitsThatReadBack) {
  struct Case {
    uint32_t bits;
    const char* text;
  };
  const Case cases[] = {
      {0x00000000, "0"},          {0x80000000, "0"},           {0x40000001, "1"},
      {0xC0000001, "-1"},         {0x40000000, "0.5"},         {0x5DC0000B, "1500"},
      {0x666666FD, "0.1"},        {0x7FFFFF7F, "1.701412E38"}, {0x40000080, "1.469368E-39"},
      {0x4C4B4018, "10000000"},   {0x5F5E101B, "1E8"},         {0x7FFFFF18, "16777214"},
      {0x431BDEEF, "3.9999995E-6"}, {0x7FFFFFEF, "7.629394E-6"}, {0x51EB85FA, "0.01"},
      {0x6487ED02, "3.1415925"},
  };
  for (const Case& c : cases) {
    Real r = Pattern(c.bits);
    EXPECT_EQ(Str(r, 1, 0, 0), c.text) << Hex(r);
    EXPECT_EQ(FreeText(r), c.text) << "the oracle on " << Hex(r);
  }
}

// The real a number text stands for, as VAL reads it: blanks, a sign, digits with a
// point, an exponent; the first character that does not fit ends it. Worked out on the
// host from the text's own digits, all of them.
Real Near(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = i < text.size() && text[i] == '-';
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  Decimal d;
  bool point = false;
  int last = 0;  // the power of ten of the last digit read
  for (; i < text.size(); ++i) {
    char ch = text[i];
    if (ch == '.' && !point) {
      point = true;
    } else if (ch >= '0' && ch <= '9') {
      if (point) --last;
      if (!d.digits.empty() || ch != '0') d.digits += ch;
    } else {
      break;
    }
  }
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    bool minus = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    int exponent = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) exponent = std::min(exponent * 10 + text[i] - '0', 9999);
    last += minus ? -exponent : exponent;
  }
  d.first = last + int(d.digits.size()) - 1;
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  Real r = Nearest(d);
  if (negative && !IsZero(r)) r[0] |= 0x80;
  return r;
}

TEST_F(ConvBoardTest, FreeFormOfThousandsOfRealsMatchesTheExactDecimal) {
  std::mt19937 random(13);
  std::vector<Real> reals;
  for (int i = 0; i < 1500; ++i) reals.push_back(RandomReal(random, -128, 127));
  for (int i = 0; i < 600; ++i) reals.push_back(RandomReal(random, -20, 30));
  std::uniform_int_distribution<int> integer(-99999, 99999);
  for (int i = 0; i < 200; ++i) {  // integers: no point
    int v = integer(random);
    long double a = std::fabs((long double)v);
    int e;
    long double f = std::frexp(a, &e);
    int m = int(std::ldexp(f, 23));
    reals.push_back(v == 0 ? Real{0, 0, 0, 0} : Real{(v < 0 ? 0x80 : 0) | m >> 16, (m >> 8) & 0xFF, m & 0xFF, e & 0xFF});
  }
  int wrong = 0;
  for (const Real& r : reals) {
    std::string board = Str(r, 1, 0, 0);
    if (board != FreeText(r) && ++wrong < 20) ADD_FAILURE() << Hex(r) << ": " << board << " instead of " << FreeText(r);
  }
  EXPECT_EQ(wrong, 0);
}

TEST_F(ConvBoardTest, FixedFormRoundsAtTheDecimalsAndFillsTheWidth) {
  struct Case {
    uint32_t bits;
    int a, b, c;
    const char* text;
  };
  const Case cases[] = {
      {0x40000000, 2, 0, 0, "1"},            // 0.5: a 5 rounds away from zero
      {0xC0000000, 2, 0, 0, "-1"},
      {0x60000001, 2, 6, 2, "  1.50"},       // 1.5 in 6 characters
      {0x40000080, 2, 0, 8, "0.00000000"},   // the smallest real
      {0xC0000080, 2, 0, 2, "0.00"},         // no minus before zeros
      {0x6487ED02, 2, 1, 9, "3.14159250"},   // at most 8 decimals; a longer text shows whole
      {0x6487ED02, 10, 4, 0, "    3.1416"},  // Pascal's WRITEREAL(x, 10, 4, 0)
      {0x6487ED02, 0, 2, 0, "3.14"},
      {0x6487ED02, 2, -5, -1, "3"},          // negative width and decimals count as 0
      {0x7FFFFF7F, 2, 0, 1, "170141163178059628080016879768632819712.0"},
      {0x00000000, 1, 5, 0, "    0"},        // the free form in a width
  };
  for (const Case& c : cases) EXPECT_EQ(Str(Pattern(c.bits), c.a, c.b, c.c), c.text) << Hex(Pattern(c.bits));
  // The longest string, 255 characters: a width above 255 counts as 255.
  EXPECT_EQ(Str(Pattern(0x40000001), 2, 300, 1), std::string(252, ' ') + "1.0");
  EXPECT_EQ(Str(Pattern(0xC0000001), 1, 255, 0), std::string(253, ' ') + "-1");
  std::mt19937 random(31);
  std::uniform_int_distribution<int> decimals(0, 8), width(0, 30), form(0, 1);
  int wrong = 0;
  for (int i = 0; i < 1500; ++i) {
    Real r = i < 500 ? RandomReal(random, -128, 127) : RandomReal(random, -30, 40);
    int d = decimals(random), w = width(random);
    bool pascal = form(random) && w > 2;  // WRITEREAL(x, w, d, 0) for a width from 3
    std::string board = pascal ? Str(r, w, d, 0) : Str(r, 2, w, d);
    std::string expected = Padded(FixedText(r, d), w);
    if (board != expected && ++wrong < 20) ADD_FAILURE() << Hex(r) << " " << w << ":" << d << ": " << board << " instead of " << expected;
  }
  EXPECT_EQ(wrong, 0);
}

TEST_F(ConvBoardTest, ValRoundsTheExactDecimalOnceToTheNearestEven) {
  struct Case {
    const char* text;
    uint32_t bits;
  };
  const Case cases[] = {
      {"1", 0x40000001},        {"-1", 0xC0000001},       {"  +1500", 0x5DC0000B},
      {"0.1", 0x666666FD},      {"", 0},                  {"abc", 0},
      {"-0", 0},                {"-", 0},                 {".5", 0x40000000},
      {"1.5E+3", 0x5DC0000B},   {"15e2", 0x5DC0000B},     {"1.5x7", 0x60000001},
      {"1..5", 0x40000001},     {"2E", 0x40000002},       {"1E39", 0x7FFFFF7F},
      {"-1E39", 0xFFFFFF7F},    {"1E-40", 0},             {"1E-9999", 0},
      {"1E99999", 0x7FFFFF7F},  {"0E99", 0},              {"16777218", 0x40000019},  // ties: to the even mantissa
      {"16777222", 0x40000219}, {"16777219", 0x40000119}, {"1.4693679E-39", 0x40000080},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Val(c.text), Pattern(c.bits)) << c.text;
    EXPECT_EQ(Near(c.text), Pattern(c.bits)) << "the oracle on " << c.text;
  }
  std::mt19937 random(41);
  std::uniform_int_distribution<int> digits(1, 11), digit(0, 9), exponent(-45, 38), shape(0, 3);
  int wrong = 0;
  for (int i = 0; i < 2000; ++i) {
    std::string text;
    int n = digits(random);
    for (int k = 0; k < n; ++k) text += char('0' + digit(random));
    if (shape(random) > 0) text.insert(size_t(std::uniform_int_distribution<int>(0, n)(random)), ".");
    if (shape(random) > 1) text += "E" + std::to_string(exponent(random));
    if (shape(random) == 0) text = "-" + text;
    Real board = Val(text), expected = Near(text);
    if (board != expected && ++wrong < 20) ADD_FAILURE() << text << ": " << Hex(board) << " instead of " << Hex(expected);
  }
  EXPECT_EQ(wrong, 0);
}

TEST_F(ConvBoardTest, EveryRealReadsBackFromItsFreeForm) {
  std::mt19937 random(53);
  int wrong = 0;
  for (int i = 0; i < 800; ++i) {
    Real r = RandomReal(random, -128, 127);
    std::string text = Str(r, 1, 0, 0);
    if (Val(text) != r && ++wrong < 20) ADD_FAILURE() << Hex(r) << " " << text << " read back as " << Hex(Val(text));
  }
  EXPECT_EQ(wrong, 0);
}

// Interrupts every 100 to 133 cycles, each writing below the stack pointer, change no
// result: the conversions keep nothing there, also while they reshape the stack.
TEST_F(ConvBoardTest, InterruptsInTheMiddleOfAConversionDoNoHarm) {
  std::mt19937 random(61);
  std::vector<Real> reals = {Pattern(0x6487ED02), Pattern(0x7FFFFF7F), Pattern(0xC0000080)};
  for (int i = 0; i < 12; ++i) reals.push_back(RandomReal(random, -128, 127));
  for (const Real& r : reals) {
    std::string quiet = Str(r, 1, 0, 0), fixed = Str(r, 2, 60, 3), wide = Str(r, 2, 255, 8);
    Real back = Val(quiet);
    for (tick = 100; tick <= 133; tick += 11) {
      SCOPED_TRACE(Hex(r) + " every " + std::to_string(tick) + " cycles");
      vboard::Write16(board, 0x701A, 0);
      EXPECT_EQ(Str(r, 1, 0, 0), quiet);
      EXPECT_EQ(Str(r, 2, 60, 3), fixed);
      EXPECT_EQ(Str(r, 2, 255, 8), wide);
      EXPECT_EQ(Val(quiet), back);
      EXPECT_GT(vboard::Read16(board, 0x701A), 100) << "the interrupts came";
    }
    tick = 0;
  }
}

TEST_F(BasicRunTest, PrintAndInputOfNumbers) {
  struct Case {
    const char* name;
    std::string source, keys, output;
  };
  const Case cases[] = {
      {"integers and reals in the free form",
       Lines({"A% = -42", "X = 1.5", "PRINT A%; \" \"; X; \" \"; 0.1; \" \"; 1500; \" \"; 0", "END"}), "",
       "-42 1.5 0.1 1500 0\r\n"},
      {"large and small values", Lines({"PRINT 12345678; \"/\"; 123456789; \"/\"; 0.00001; \"/\"; 2.5E-7", "END"}),
       "", "12345678/1.2345678E8/0.00001/2.5E-7\r\n"},
      {"width and decimals", Lines({"X = 3.14159", "Y = -2.5", "PRINT X \\ 8 \\ 2; \"|\"; X \\ 4; \"|\"; Y \\ 1 \\ 0", "END"}),
       "", "    3.14|3.141590|-3\r\n"},
      {"INPUT of a real and an integer",
       Lines({"INPUT \"Zahl\"; X", "INPUT I%", "PRINT X; \"/\"; I%", "END"}), "-2.5E3\r7.9\r",
       "Zahl-2.5E3\r\n7.9\r\n-2500/7\r\n"},
      {"a text that is no number reads as 0", Lines({"INPUT X", "PRINT X", "END"}), "abc\r", "abc\r\n0\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(Run(c.source, c.keys), c.output) << c.name;
}

TEST_F(RuntimeTest, WriteRealShowsItsTextThroughTheHost) {
  // WRITEREAL(1.5, 2, 6, 2) and WRITEREAL(-0.1, 1, 0, 0) from a small program.
  Assemble("WREAL.KTF", Lines({"         ORG  $A100", "         LDY  #$5A5A", "         LDX  #$0001", "         PSHX",
                               "         LDX  #$6000", "         PSHX", "         LDX  #2", "         PSHX",
                               "         LDX  #6", "         PSHX", "         LDX  #2", "         PSHX",
                               "         JSR  $8027", "         LDX  #$66FD", "         PSHX", "         LDX  #$E666",
                               "         PSHX", "         LDX  #1", "         PSHX", "         PSHX", "         PSHX",
                               "         JSR  $8027", "         STY  $7000", "         TSX", "         STX  $7002",
                               "         RTS", "         END"}));
  Load();
  StartAt(0xA100);
  HostLog log;
  EXPECT_EQ(Serve(log), 0);
  EXPECT_EQ(log.text, "  1.50-0.1");
  std::vector<int> m = ReadMemory(0x7000, 4);
  EXPECT_EQ(m[0] << 8 | m[1], 0x5A5A) << "Y kept";
  EXPECT_EQ(m[2] << 8 | m[3], 0x7EFE) << "the operands are gone";
}

}  // namespace
}  // namespace tuko::test
