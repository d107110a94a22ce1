// The real multiply and divide, SQR, SQRT, FRAC, Basic's TRUNC of a real and FAK on
// the virtual board, against results worked out exactly on the host and rounded once.
#include <cmath>
#include <random>

#include "target/runtime_fixture.h"

namespace tuko::test {
namespace {

using Real = std::vector<int>;

// Pushes the bytes at $7000 (count at $7030) so that the first lies on top, calls the
// entry whose address lies at $7032 and pulls the bytes it leaves (count at $7031) to
// $7010, in the order they lie on the stack. Between a guard word under the operands
// and the stack pointer and Y before and after, it shows what the entry took and kept.
const char* const kStackDriver =
    "         ORG  $A000\r\n"
    "START    TSX\r\n"
    "         STX  $7020\r\n"
    "         LDY  #$5A5A\r\n"
    "         LDX  #$C0DE\r\n"
    "         PSHX\r\n"
    "         LDX  #$7000\r\n"
    "         LDAB $7030\r\n"
    "         ABX\r\n"
    "PUSH     TSTB\r\n"
    "         BEQ  CALL\r\n"
    "         DEX\r\n"
    "         LDAA 0,X\r\n"
    "         PSHA\r\n"
    "         DECB\r\n"
    "         BRA  PUSH\r\n"
    "CALL     LDX  $7032\r\n"
    "         JSR  0,X\r\n"
    "         LDX  #$7010\r\n"
    "         LDAB $7031\r\n"
    "PULL     TSTB\r\n"
    "         BEQ  DONE\r\n"
    "         PULA\r\n"
    "         STAA 0,X\r\n"
    "         INX\r\n"
    "         DECB\r\n"
    "         BRA  PULL\r\n"
    "DONE     PULX\r\n"
    "         STX  $7022\r\n"
    "         TSX\r\n"
    "         STX  $7024\r\n"
    "         STY  $7026\r\n"
    "         RTS\r\n"
    "         END\r\n";

class RealMathTest : public TargetTest {
 protected:
  void SetUp() override {
    Start();
    AssembleAndLoad("DRIVER.KTF", kStackDriver);
  }

  // Entry n on the operands (the first pushed first, each as it lies in memory);
  // the `size` bytes it leaves.
  std::vector<int> Call(int n, const std::vector<Real>& operands, int size = 4) {
    std::vector<int> image;  // as the operands lie on the stack, from the top down
    for (auto o = operands.rbegin(); o != operands.rend(); ++o) image.insert(image.end(), o->begin(), o->end());
    Send({0x00});
    SendWord(0x7030);
    Send({0x01, 4, int(image.size()), size, Entry(n) >> 8, Entry(n) & 0xFF});
    Send({0x00});
    SendWord(0x7000);
    Send({0x01, int(image.size())});
    for (int b : image) Send({b});
    StartAt(0xA000);
    HostLog log;
    EXPECT_EQ(Serve(log), 0) << "entry " << n << " did not return: " << log.text;
    std::vector<int> frame = ReadMemory(0x7020, 8);
    EXPECT_EQ(frame[2] << 8 | frame[3], 0xC0DE) << "entry " << n << " took too much or too little";
    EXPECT_EQ(frame[0] << 8 | frame[1], frame[4] << 8 | frame[5]) << "entry " << n << ": the stack";
    EXPECT_EQ(frame[6] << 8 | frame[7], 0x5A5A) << "entry " << n << " changed Y";
    return ReadMemory(0x7010, size);
  }
  Real Call1(int n, const Real& x) { return Call(n, {x}); }
  Real Call2(int n, const Real& a, const Real& b) { return Call(n, {a, b}); }
};

int Mantissa(const Real& r) { return (r[0] & 0x7F) << 16 | r[1] << 8 | r[2]; }
bool IsZero(const Real& r) { return (r[0] & 0x7F) == 0; }
bool IsNegative(const Real& r) { return r[0] & 0x80; }
int Exponent(const Real& r) { return int8_t(r[3]); }

std::string Hex(const Real& r) {
  char text[16];
  std::snprintf(text, sizeof text, "%02X %02X %02X %02X", r[0], r[1], r[2], r[3]);
  return text;
}

const Real kZero = {0, 0, 0, 0}, kLargest = {0x7F, 0xFF, 0xFF, 0x7F},
           kNegLargest = {0xFF, 0xFF, 0xFF, 0x7F};

// a * b: the product of the mantissas is exact in 46 bits.
Real ExactProduct(const Real& a, const Real& b) {
  if (IsZero(a) || IsZero(b)) return kZero;
  unsigned __int128 p = (unsigned __int128)Mantissa(a) * Mantissa(b);
  return RoundToReal(IsNegative(a) != IsNegative(b), p, Exponent(a) + Exponent(b) - 46);
}

// a / b: 60 bits of the quotient and whether a remainder is left.
Real ExactQuotient(const Real& a, const Real& b) {
  if (IsZero(a)) return kZero;
  bool negative = IsNegative(a) != IsNegative(b);
  if (IsZero(b)) return negative ? kNegLargest : kLargest;
  unsigned __int128 n = (unsigned __int128)Mantissa(a) << 60;
  return RoundToReal(negative, n / Mantissa(b), Exponent(a) - Exponent(b) - 60, n % Mantissa(b) != 0);
}

// The integer square root of n and whether n was a square.
unsigned __int128 IntegerRoot(unsigned __int128 n, bool& exact) {
  unsigned __int128 root = 0;
  for (int bit = 63; bit >= 0; --bit) {
    unsigned __int128 trial = root | (unsigned __int128)1 << bit;
    if (trial * trial <= n) root = trial;
  }
  exact = root * root == n;
  return root;
}

// SQRT(x): M * 2^(E-23) with an even power of two made of the exponent, then the
// integer root of the mantissa shifted up by an even number of places.
Real ExactRoot(const Real& x) {
  if (IsZero(x) || IsNegative(x)) return kZero;
  int e = Exponent(x) - 23;
  unsigned __int128 m = Mantissa(x);
  if (e % 2 != 0) {
    m <<= 1;
    --e;
  }
  bool exact;
  unsigned __int128 root = IntegerRoot(m << 80, exact);  // 52 bits or more
  return RoundToReal(false, root, e / 2 - 40, !exact);
}

TEST_F(RealMathTest, MultiplyAndDivideRoundOnceToNearestEven) {
  std::mt19937 random(29);
  std::uniform_int_distribution<int> kind(0, 9), near(-2, 2);
  std::vector<std::pair<Real, Real>> pairs = {
      {{0x40, 0, 0, 1}, {0x40, 0, 0, 1}},              // 1 * 1, 1 / 1
      {{0x60, 0, 0, 2}, {0xC0, 0, 0, 1}},              // 3 and -1
      {{0x40, 0, 1, 1}, {0x60, 0, 0, 1}},              // a product tie that rounds up to even
      {{0x40, 0, 3, 1}, {0x60, 0, 0, 1}},              // a product tie that stays even
      {{0x7F, 0xFF, 0xFF, 1}, {0x40, 0, 1, 1}},        // a carry into the exponent
      {{0x7F, 0xFF, 0xFF, 1}, {0x7F, 0xFF, 0xFF, 1}},  // (1 - 2^-23)^2
      {{0x40, 0, 0, 1}, {0x7F, 0xFF, 0xFF, 1}},        // 1 / (1 - 2^-23)
      {{0x7F, 0xFF, 0xFF, 0x7F}, {0x40, 0, 0, 2}},     // past the largest: * 2
      {{0x7F, 0xFF, 0xFF, 0x7F}, {0x40, 0, 0, 0}},     // past the largest: / 0.5
      {{0x40, 0, 0, 0x80}, {0x40, 0, 0, 0}},           // below the smallest: * 0.5
      {{0x40, 0, 0, 0x80}, {0x40, 0, 0, 2}},           // below the smallest: / 2
      {{0x7F, 0xFF, 0xFF, 0x80}, {0x7F, 0xFF, 0xFF, 1}},  // just above the smallest
      {{0, 0, 0, 0}, {0x60, 0, 0, 2}},                 // 0 * 3, 0 / 3
      {{0x60, 0, 0, 2}, {0, 0, 0, 0}},                 // 3 * 0, 3 / 0
      {{0xE0, 0, 0, 2}, {0, 0, 0, 0}},                 // -3 / 0
      {{0, 0, 0, 0}, {0, 0, 0, 0}},                    // 0 / 0
      {{0x80, 0, 0, 0}, {0x60, 0, 0, 2}},              // a minus zero
      {{0x55, 0x55, 0x55, 0x7F}, {0x60, 0, 0, 0x82}},  // a quotient from the far ends
  };
  for (int i = 0; i < 2000; ++i) {
    Real a = RandomReal(random, -60, 60), b = RandomReal(random, -60, 60);
    int k = kind(random);
    if (k == 0) b[3] = (near(random) - Exponent(a)) & 0xFF;  // a product near 1
    if (k == 1) {  // the edges of the exponent
      a[3] = (i % 2 ? 120 : -120) & 0xFF;
      b[3] = (i % 4 < 2 ? 7 + near(random) : -8 + near(random)) & 0xFF;
    }
    if (k == 2) b[2] = b[1] = 0;  // few bits: exact products, ties
    if (k == 3) b = {a[0] ^ 0x80, a[1], a[2] ^ (1 << (i % 8)), a[3]};  // near a or -a
    pairs.push_back({a, b});
  }
  for (const auto& [a, b] : pairs) {
    ASSERT_EQ(Call2(29, a, b), ExactProduct(a, b)) << Hex(a) << " * " << Hex(b);
    ASSERT_EQ(Call2(30, a, b), ExactQuotient(a, b)) << Hex(a) << " / " << Hex(b);
  }
}

TEST_F(RealMathTest, SqrAndSqrtRoundOnce) {
  std::mt19937 random(34);
  std::vector<Real> reals = {
      {0x40, 0, 0, 1},       {0x40, 0, 0, 3},       {0x48, 0, 0, 2},        // 1, 4, 2.25
      {0x40, 0, 0, 2},       {0x7F, 0xFF, 0xFF, 1}, {0x7F, 0xFF, 0xFF, 0},  // 2, the largest mantissas
      {0x7F, 0xFF, 0xFF, 0x7F}, {0x40, 0, 0, 0x80}, {0x40, 0, 1, 0x81},    // the far ends
      {0x51, 0, 0, 7},       {0, 0, 0, 0},          {0xC0, 0, 0, 3},        // 81, zero, -4
      {0x80, 0, 0, 0},       {0x66, 0x66, 0x66, 0xFD}};                     // a minus zero, 0.1
  for (int i = 0; i < 2500; ++i) reals.push_back(RandomReal(random, -128, 127));
  for (int i = 0; i < 200; ++i) {  // squares of short mantissas: exact roots
    int m = 0x400 + i * 3;
    reals.push_back(RoundToReal(false, (unsigned __int128)m * m, 2 * (i % 40) - 40));
  }
  for (const Real& x : reals) {
    ASSERT_EQ(Call1(34, x), ExactRoot(x)) << "SQRT " << Hex(x);
    ASSERT_EQ(Call1(33, x), ExactProduct(x, x)) << "SQR " << Hex(x);
  }
  EXPECT_EQ(Call1(34, {0x51, 0, 0, 7}), (Real{0x48, 0, 0, 4})) << "SQRT(81) = 9";
  EXPECT_EQ(Call1(34, {0xC0, 0, 0, 3}), kZero) << "SQRT of a negative real";
}

TEST_F(RealMathTest, FracAndTruncOfARealAreExact) {
  std::mt19937 random(36);
  std::vector<Real> reals = {
      {0x74, 0x80, 0, 3},    {0xF4, 0x80, 0, 3},     {0x40, 0, 0, 1},        // 7.25, -7.25, 1
      {0x7E, 0x66, 0x66, 3}, {0xFE, 0x66, 0x66, 3},  {0x40, 0, 0, 0},        // 7.9, -7.9, 0.5
      {0x7F, 0xFF, 0xFF, 22}, {0x7F, 0xFF, 0xFF, 23}, {0x7F, 0xFF, 0xFF, 24},
      {0x7F, 0xFF, 0xFF, 0x7F}, {0x40, 0, 0, 0x80},  {0, 0, 0, 0},  {0x80, 0, 0, 0}};
  for (int i = 0; i < 1500; ++i) reals.push_back(RandomReal(random, -4, 26));
  for (int i = 0; i < 100; ++i) reals.push_back(RandomReal(random, -128, 127));
  for (const Real& x : reals) {
    SCOPED_TRACE(Hex(x));
    long double v = RealValue(x), whole = std::trunc(v);
    Real t = Call1(35, x), f = Call1(36, x);
    EXPECT_EQ(RealValue(t), whole) << "TRUNC gives " << Hex(t);
    EXPECT_EQ(RealValue(f), v - whole) << "FRAC gives " << Hex(f);
    for (const Real& r : {t, f}) {
      bool normalised = RealValue(r) == 0 ? (r[0] & 0x7F) == 0 : (r[0] & 0x40) != 0;
      EXPECT_TRUE(normalised) << Hex(r);
    }
    if (v != 0 && v == whole) {
      EXPECT_EQ(f, kZero) << "FRAC of a whole number";
    }
  }
}

TEST_F(RealMathTest, FakIsTheFactorialRoundedOnce) {
  unsigned __int128 factorial = 1;
  for (int n = -3; n <= 40; ++n) {
    if (n >= 2 && n <= 34) factorial *= n;
    Real expected = n >= 35 ? kLargest : RoundToReal(false, factorial, 0);
    EXPECT_EQ(Call(37, {{(n >> 8) & 0xFF, n & 0xFF}}), expected) << "FAK(" << n << ")";
  }
  EXPECT_EQ(Call(37, {{0x7F, 0xFF}}), kLargest) << "FAK(32767)";
  EXPECT_EQ(Call(37, {{0x80, 0x00}}), (Real{0x40, 0, 0, 1})) << "FAK(-32768)";
}

TEST_F(BasicRunTest, RealArithmeticAndFunctionsPrintWhatTheyShould) {
  struct Case {
    const char* name;
    std::string source, output;
  };
  const Case cases[] = {
      // An integer expression takes a real variable as TRUNC of it: each real result
      // is kept in a real variable before it becomes an integer.
      {"multiply", Lines({"A = 2.5 * 3", "B = A * 2", "A% = A", "B% = B", "PRINT CHR$(48 + A%); CHR$(64 + B%)",
                          "END"}),
       "7O\r\n"},
      {"divide", Lines({"A = 7", "B = A / 2", "C = B * 2", "C% = C", "D% = B", "PRINT CHR$(48 + C%); CHR$(48 + D%)",
                        "END"}),
       "73\r\n"},
      {"divide by zero", Lines({"Z = 0", "A = 5 / Z", "B = -5 / Z", "IF A > 30000 THEN PRINT \"g\";",
                                "IF B < -30000 THEN PRINT \"k\";", "C = Z / Z", "IF C = 0 THEN PRINT \"0\";", "PRINT",
                                "END"}),
       "gk0\r\n"},
      {"SQRT and SQR", Lines({"A = SQR(1.5) * 4", "A% = A", "PRINT CHR$(48 + SQRT(81)); CHR$(48 + A%)", "END"}),
       "99\r\n"},
      {"TRUNC and FRAC", Lines({"A = -TRUNC(-7.9)", "B = FRAC(7.25) * 4", "C = FRAC(-7.25) * -8", "A% = A",
                                "B% = B", "C% = C", "PRINT CHR$(48 + A%); CHR$(48 + B%); CHR$(48 + C%)", "END"}),
       "712\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Run(c.source), c.output);
    SetSimulatedBoard(nullptr);
    board = std::make_unique<vboard::Board>();
  }
}

}  // namespace
}  // namespace tuko::test
