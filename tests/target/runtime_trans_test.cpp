// SIN, COS, TAN, ARCSIN, ARCCOS, ARCTAN, EXP and LN on the virtual board, against the
// true value worked out on the host with 200 bits (MPFR) and rounded once to the nearest
// BoardReal, ties to even. Each result must lie within 2 units in the last place; the
// largest error and the share of correctly rounded results are printed per function.
#include <mpfr.h>

#include <algorithm>
#include <cstdio>
#include <functional>

#include "runtime_fixture.h"

namespace tuko::test {
namespace {

using Real = std::vector<int>;  // a BoardReal's 4 bytes, byte 0 first

// The driver: calls the entry whose address lies at $7000 on each real from $7100 up to
// the address at $7004, leaving each result in its argument's place. Every call must keep
// Y, leave the stack as it found it and take no more than its real (the guard word
// under it); otherwise the driver sets $700A and stops. When $7006 holds a number of
// cycles, output compare 2 interrupts the entries that often, counting at $7010, and
// each interrupt leaves $EE bytes below the stack pointer, where an entry must keep
// nothing.
const std::string kBatchDriver = Lines({
    "         ORG  $A000",
    "START    TSX",
    "         STX  $700C",
    "         LDX  #$7100",
    "         STX  $7002",
    "         CLR  $700A",
    "         LDD  $7006",
    "         BEQ  LOOP",
    "         LDAA #$7E           the jump slot of output compare 2",
    "         STAA $00DC",
    "         LDX  #TICK",
    "         STX  $00DD",
    "         LDAA #$40",
    "         STAA $1023",
    "         STAA $1022",
    "         LDD  $100E",
    "         ADDD #64",
    "         STD  $1018",
    "         CLI",
    "LOOP     LDY  #$5A5A",
    "         LDX  #$C0DE",
    "         PSHX",
    "         TSX",
    "         STX  $7008",
    "         LDX  $7002",
    "         LDD  2,X",
    "         PSHB",
    "         PSHA",
    "         LDD  0,X",
    "         PSHB",
    "         PSHA",
    "         LDX  $7000",
    "         JSR  0,X",
    "         LDX  $7002",
    "         PULA",
    "         PULB",
    "         STD  0,X",
    "         PULA",
    "         PULB",
    "         STD  2,X",
    "         TSX",
    "         CPX  $7008",
    "         BNE  BAD",
    "         PULX",
    "         CPX  #$C0DE",
    "         BNE  BAD",
    "         CPY  #$5A5A",
    "         BNE  BAD",
    "         LDX  $7002",
    "         INX",
    "         INX",
    "         INX",
    "         INX",
    "         STX  $7002",
    "         CPX  $7004",
    "         BNE  LOOP",
    "DONE     SEI",
    "         CLR  $1022",
    "         RTS",
    "BAD      INC  $700A",
    "         LDX  $700C",
    "         TXS",
    "         BRA  DONE",
    "TICK     LDD  $1018",
    "         ADDD $7006",
    "         STD  $1018",
    "         LDAA #$40",
    "         STAA $1023",
    "         LDX  $7010",
    "         INX",
    "         STX  $7010",
    "         LDX  #$EEEE",
    "         PSHX",
    "         PSHX",
    "         PULX",
    "         PULX",
    "         RTI",
    "         END"});

// A BoardReal as an exact MPFR value.
void ToMpfr(mpfr_t v, const Real& r) {
  int m = (r[0] & 0x7F) << 16 | r[1] << 8 | r[2];
  if ((r[0] & 0x7F) == 0) {
    mpfr_set_zero(v, 1);
    return;
  }
  mpfr_set_si_2exp(v, r[0] & 0x80 ? -m : m, int8_t(r[3]) - 23, MPFR_RNDN);
}

// v rounded once to the nearest BoardReal, a tie to the even mantissa; beyond the largest
// real the largest of the sign, below the smallest (2^-129) zero.
Real FromMpfr(const mpfr_t v) {
  if (mpfr_zero_p(v)) return {0, 0, 0, 0};
  mpfr_t r;
  mpfr_init2(r, 23);
  mpfr_set(r, v, MPFR_RNDN);
  int sign = mpfr_sgn(r) < 0 ? 0x80 : 0;
  long e = mpfr_get_exp(r);  // r = f 2^e with f from 1/2 to 1
  Real result;
  if (e > 127) {
    result = {sign | 0x7F, 0xFF, 0xFF, 0x7F};
  } else if (e < -128) {
    result = {0, 0, 0, 0};
  } else {
    mpfr_abs(r, r, MPFR_RNDN);
    mpfr_mul_2si(r, r, 23 - e, MPFR_RNDN);
    long m = mpfr_get_si(r, MPFR_RNDN);
    result = {sign | int(m >> 16), int(m >> 8) & 0xFF, int(m) & 0xFF, int(e) & 0xFF};
  }
  mpfr_clear(r);
  return result;
}

// How many units in the last place `got` lies from the true value v: the place of a
// BoardReal with v's exponent, 2^(e - 23).
double UlpError(const Real& got, const mpfr_t v) {
  mpfr_t g, d;
  mpfr_inits2(256, g, d, (mpfr_ptr)nullptr);
  ToMpfr(g, got);
  mpfr_sub(d, g, v, MPFR_RNDN);
  double error = 0;
  if (mpfr_zero_p(v)) {
    error = mpfr_zero_p(g) ? 0 : 1e9;
  } else {
    mpfr_abs(d, d, MPFR_RNDN);
    mpfr_mul_2si(d, d, 23 - mpfr_get_exp(v), MPFR_RNDN);
    error = mpfr_get_d(d, MPFR_RNDN);
  }
  mpfr_clears(g, d, (mpfr_ptr)nullptr);
  return error;
}

std::string Hex(const Real& r) {
  char text[16];
  std::snprintf(text, sizeof text, "%02X %02X %02X %02X", r[0], r[1], r[2], r[3]);
  return text;
}

Real Bits(int sign, long mantissa, int exponent) {
  return {sign | int(mantissa >> 16 & 0x7F), int(mantissa >> 8 & 0xFF), int(mantissa & 0xFF),
          exponent & 0xFF};
}

// The BoardReal nearest to x, and its neighbours a few places away.
Real Nearest(double x) {
  mpfr_t v;
  mpfr_init2(v, 64);
  mpfr_set_d(v, x, MPFR_RNDN);
  Real r = FromMpfr(v);
  mpfr_clear(v);
  return r;
}
Real Step(Real r, int places) {
  long m = (r[0] & 0x7F) << 16 | r[1] << 8 | r[2];
  m += places;
  int e = int8_t(r[3]);
  if (m >= 1 << 23) m >>= 1, ++e;
  if (m < 1 << 22) m = m << 1 | 1, --e;
  return Bits(r[0] & 0x80, m, e);
}

using Exact = std::function<void(mpfr_t, const mpfr_t)>;

class TranscendentalTest : public RuntimeTest {
 protected:
  void SetUp() override {
    Start();
    AssembleAndLoad("BATCH.KTF", kBatchDriver);
  }

  // Every argument through entry n, 60 a run of the driver; the results in order.
  std::vector<Real> Results(int n, const std::vector<Real>& arguments) {
    std::vector<Real> results;
    for (size_t first = 0; first < arguments.size(); first += 60) {
      size_t count = std::min<size_t>(60, arguments.size() - first);
      uint16_t end = uint16_t(0x7100 + 4 * count);
      Send({0x00});
      SendWord(0x7000);
      Send({0x01, 8, Entry(n) >> 8, Entry(n) & 0xFF, 0, 0, end >> 8, end & 0xFF, tick >> 8,
            tick & 0xFF});
      Send({0x00});
      SendWord(0x7100);
      Send({0x01, int(4 * count)});
      for (size_t i = first; i < first + count; ++i)
        for (int b : arguments[i]) Send({b});
      StartAt(0xA000);
      HostLog log;
      EXPECT_EQ(Serve(log), 0) << "entry " << n << " did not return: " << log.text;
      EXPECT_EQ(ReadMemory(0x700A, 1)[0], 0)
          << "entry " << n << " changed Y or the stack, near " << Hex(arguments[first]);
      std::vector<int> bytes = ReadMemory(0x7100, int(4 * count));
      for (size_t i = 0; i < count; ++i)
        results.push_back({bytes[4 * i], bytes[4 * i + 1], bytes[4 * i + 2], bytes[4 * i + 3]});
    }
    return results;
  }

  // Runs every argument through entry n and checks each result within 2 units in the
  // last place of the exact value; prints the largest error and how many were exact.
  void CheckAgainstExact(const char* name, int n, const std::vector<Real>& arguments,
                         const Exact& exact) {
    std::vector<Real> results = Results(n, arguments);
    ASSERT_EQ(results.size(), arguments.size());
    mpfr_t x, y;
    mpfr_inits2(200, x, y, (mpfr_ptr)nullptr);
    double worst = 0;
    int rounded = 0;
    std::string worstAt;
    for (size_t i = 0; i < arguments.size(); ++i) {
      ToMpfr(x, arguments[i]);
      exact(y, x);
      Real expected = FromMpfr(y);
      bool same = results[i] == expected;  // also where the nearest is zero or the largest
      double error = same ? 0 : UlpError(results[i], y);
      if (same) ++rounded;
      if (error > worst) worst = error, worstAt = Hex(arguments[i]);
      EXPECT_LE(error, 2)
          << name << "(" << Hex(arguments[i]) << ") gave " << Hex(results[i]) << ", nearest "
          << Hex(expected) << ", " << error << " units off";
    }
    mpfr_clears(x, y, (mpfr_ptr)nullptr);
    std::printf("%s: %zu arguments, %d correctly rounded, largest error %.3f units at %s\n", name,
                arguments.size(), rounded, worst, worstAt.c_str());
  }

  // Runs the arguments through entry n: each result must be the one given.
  void CheckDefined(int n, const std::vector<std::pair<Real, Real>>& cases) {
    std::vector<Real> arguments;
    for (const auto& c : cases) arguments.push_back(c.first);
    std::vector<Real> results = Results(n, arguments);
    for (size_t i = 0; i < cases.size(); ++i)
      EXPECT_EQ(Hex(results[i]), Hex(cases[i].second)) << "entry " << n << " of " << Hex(cases[i].first);
  }


  int tick = 0;  // cycles between interrupts while the entries run; 0 for none

 public:
  std::mt19937 random{27};

  Real Random(int lowE, int highE, bool negativeToo = true) {
    Real r = RandomReal(random, lowE, highE);
    if (!negativeToo) r[0] &= 0x7F;
    return r;
  }
  // A real drawn evenly from low to high.
  Real Uniform(double low, double high) {
    std::uniform_real_distribution<double> d(low, high);
    return Nearest(d(random));
  }
};

const Real kZero = {0, 0, 0, 0};
const Real kOne = {0x40, 0, 0, 1};
const Real kLargest = {0x7F, 0xFF, 0xFF, 0x7F};
const Real kMinusLargest = {0xFF, 0xFF, 0xFF, 0x7F};

// Arguments near the multiples of pi/2, where the reduction loses most, on both sides.
std::vector<Real> NearQuadrants(int count) {
  std::vector<Real> v;
  for (int k = 1; k <= count; ++k) {
    Real r = Nearest(k * M_PI / 2);
    for (int d : {-1, 0, 1}) v.push_back(Step(r, d));
  }
  return v;
}

// For each exponent from 1 to 127 the real that comes nearest to a multiple of pi/2,
// where the reduction cancels the most bits: x = M 2^(E-23) is nearest when M a, a =
// 2^(E-23) 2/pi taken mod 1, is nearest to an integer. The candidates are the multiples
// of the continued fraction's denominators of a that fall among the 23-bit mantissas.
std::vector<Real> HardestReductions() {
  std::vector<Real> v;
  mpfr_t a, t, f, best, d;
  mpfr_inits2(600, a, t, f, best, d, (mpfr_ptr)nullptr);
  double nearest = 0;  // the smallest distance found, as a power of two
  for (int e = 1; e <= 127; ++e) {
    mpfr_const_pi(a, MPFR_RNDN);
    mpfr_ui_div(a, 2, a, MPFR_RNDN);
    mpfr_mul_2si(a, a, e - 23, MPFR_RNDN);
    mpfr_frac(a, a, MPFR_RNDN);
    std::vector<long> q = {1, 0};  // denominators q(n-1), q(n-2) of the convergents
    mpfr_set(f, a, MPFR_RNDN);
    long bestM = 0x400000;
    mpfr_set_ui(best, 1, MPFR_RNDN);
    for (int n = 0; n < 60 && q[0] < (1L << 23); ++n) {
      for (long m = q[0] * ((1L << 22) / q[0] + 1); m < (1L << 23) && m < q[0] * ((1L << 22) / q[0] + 4); m += q[0]) {
        mpfr_mul_si(t, a, m, MPFR_RNDN);  // the distance of m a to the nearest integer
        mpfr_rint(d, t, MPFR_RNDN);
        mpfr_sub(d, t, d, MPFR_RNDN);
        mpfr_abs(d, d, MPFR_RNDN);
        if (mpfr_less_p(d, best)) mpfr_set(best, d, MPFR_RNDN), bestM = m;
      }
      mpfr_ui_div(f, 1, f, MPFR_RNDN);  // the next partial quotient
      long k = mpfr_get_si(f, MPFR_RNDZ);
      mpfr_frac(f, f, MPFR_RNDN);
      q = {k * q[0] + q[1], q[0]};
      if (mpfr_zero_p(f)) break;
    }
    v.push_back(Bits(0, bestM, e));
    v.push_back(Bits(0x80, bestM, e));
    nearest = std::min(nearest, std::log2(mpfr_get_d(best, MPFR_RNDN)));
  }
  mpfr_clears(a, t, f, best, d, (mpfr_ptr)nullptr);
  std::printf("the hardest argument lies 2^%.1f quarter turns from a multiple of pi/2\n", nearest);
  return v;
}

std::vector<Real> TrigArguments(TranscendentalTest& t) {
  std::vector<Real> v = NearQuadrants(200);
  std::vector<Real> hard = HardestReductions();
  v.insert(v.end(), hard.begin(), hard.end());
  for (int i = 0; i < 900; ++i) v.push_back(t.Uniform(-8, 8) );
  for (int i = 0; i < 600; ++i) v.push_back(t.Random(-30, 20));
  for (int i = 0; i < 600; ++i) v.push_back(t.Random(20, 127));
  for (int e : {1, 2, 8, 23, 24, 25, 64, 126, 127}) {  // each byte of 2/pi's window
    v.push_back(Bits(0, 0x400000, e));
    v.push_back(Bits(0x80, 0x7FFFFF, e));
  }
  v.push_back(kZero);
  v.push_back(kLargest);
  v.push_back(Bits(0, 0x400000, -128));  // the smallest real
  return v;
}

TEST_F(TranscendentalTest, SinIsWithinTwoUnitsOfTheTrueValue) {
  CheckAgainstExact("SIN", 38, TrigArguments(*this), [](mpfr_t y, const mpfr_t x) { mpfr_sin(y, x, MPFR_RNDN); });
}

TEST_F(TranscendentalTest, CosIsWithinTwoUnitsOfTheTrueValue) {
  CheckAgainstExact("COS", 39, TrigArguments(*this), [](mpfr_t y, const mpfr_t x) { mpfr_cos(y, x, MPFR_RNDN); });
}

TEST_F(TranscendentalTest, TanIsWithinTwoUnitsOfTheTrueValue) {
  CheckAgainstExact("TAN", 40, TrigArguments(*this), [](mpfr_t y, const mpfr_t x) { mpfr_tan(y, x, MPFR_RNDN); });
}

// Arguments from -1 to 1: even ones, tiny ones, the last places below 1 and the
// threshold of ARCTAN's reduction.
std::vector<Real> UnitArguments(TranscendentalTest& t) {
  std::vector<Real> v;
  for (int i = 0; i < 1200; ++i) v.push_back(t.Uniform(-1, 1));
  for (int i = 0; i < 400; ++i) v.push_back(t.Random(-128, 0));
  for (int d = 0; d < 40; ++d) {
    v.push_back(Step(kOne, -1 - d));
    v.push_back(Step({0xC0, 0, 0, 1}, -1 - d));
  }
  for (double x : {0.5, std::sqrt(0.5), 0.25, 2 - std::sqrt(3.0)})
    for (int d = -2; d <= 2; ++d) v.push_back(Step(Nearest(x), d));
  v.push_back(kOne);
  v.push_back({0xC0, 0, 0, 1});
  v.push_back(kZero);
  return v;
}

TEST_F(TranscendentalTest, ArcsinAndArccosAreWithinTwoUnitsOfTheTrueValue) {
  std::vector<Real> arguments = UnitArguments(*this);
  CheckAgainstExact("ARCSIN", 41, arguments, [](mpfr_t y, const mpfr_t x) { mpfr_asin(y, x, MPFR_RNDN); });
  CheckAgainstExact("ARCCOS", 42, arguments, [](mpfr_t y, const mpfr_t x) { mpfr_acos(y, x, MPFR_RNDN); });
}

TEST_F(TranscendentalTest, ArctanIsWithinTwoUnitsOfTheTrueValue) {
  std::vector<Real> arguments = UnitArguments(*this);
  for (int i = 0; i < 600; ++i) arguments.push_back(Uniform(-20, 20));
  for (int i = 0; i < 400; ++i) arguments.push_back(Random(0, 127));
  arguments.push_back(kLargest);
  arguments.push_back(kMinusLargest);
  CheckAgainstExact("ARCTAN", 43, arguments, [](mpfr_t y, const mpfr_t x) { mpfr_atan(y, x, MPFR_RNDN); });
}

TEST_F(TranscendentalTest, ExpIsWithinTwoUnitsOfTheTrueValue) {
  std::vector<Real> v;
  for (int i = 0; i < 1600; ++i) v.push_back(Uniform(-89.4, 88.02));
  for (int i = 0; i < 300; ++i) v.push_back(Random(-128, -1));
  for (double x : {88.0297, -89.4159, 0.5 * std::log(2.0), -0.5 * std::log(2.0), 1.0})
    for (int d = -3; d <= 3; ++d) v.push_back(Step(Nearest(x), d));
  for (int k = -128; k <= 127; k += 5) v.push_back(Nearest(k * std::log(2.0)));
  v.push_back(kZero);
  CheckAgainstExact("EXP", 44, v, [](mpfr_t y, const mpfr_t x) { mpfr_exp(y, x, MPFR_RNDN); });
}

TEST_F(TranscendentalTest, LnIsWithinTwoUnitsOfTheTrueValue) {
  std::vector<Real> v;
  for (int i = 0; i < 1200; ++i) v.push_back(Random(-128, 127, false));
  for (int i = 0; i < 400; ++i) v.push_back(Uniform(0.5, 2));
  for (int d = 1; d <= 60; ++d) {  // the last places on both sides of 1
    v.push_back(Step(kOne, d));
    v.push_back(Step(kOne, -d));
  }
  v.push_back(kOne);
  v.push_back(kLargest);
  v.push_back(Bits(0, 0x400000, -128));
  v.push_back(Step(Nearest(std::sqrt(0.5)), 0));
  v.push_back(Step(Nearest(std::sqrt(0.5)), 1));
  CheckAgainstExact("LN", 45, v, [](mpfr_t y, const mpfr_t x) { mpfr_log(y, x, MPFR_RNDN); });
}

// Where the functions leave their domain or the reals' range, they give the results
// written down in RUNTIME.md instead of stopping.
TEST_F(TranscendentalTest, OutsideTheDomainTheResultsAreTheDefinedOnes) {
  const Real half = {0x40, 0, 0, 0}, two = {0x40, 0, 0, 2}, minusTwo = {0xC0, 0, 0, 2};
  const Real pio2 = Nearest(M_PI / 2), minusPio2 = Nearest(-M_PI / 2), pi = Nearest(M_PI);
  CheckDefined(45, {{kZero, kMinusLargest}, {{0x80, 0, 0, 0}, kMinusLargest}, {{0xC0, 0, 0, 1}, kMinusLargest}, {kMinusLargest, kMinusLargest}});
  CheckDefined(44, {{Nearest(88.8), kLargest}, {{0x40, 0, 0, 8}, kLargest}, {kLargest, kLargest}, {Nearest(-89.5), kZero}, {kMinusLargest, kZero}, {kZero, kOne}});
  CheckDefined(41, {{two, pio2}, {minusTwo, minusPio2}, {kLargest, pio2}, {kOne, pio2}});
  CheckDefined(42, {{two, kZero}, {minusTwo, pi}, {kOne, kZero}, {{0xC0, 0, 0, 1}, pi}, {kZero, pio2}});
  CheckDefined(43, {{kZero, kZero}, {kLargest, pio2}, {kMinusLargest, minusPio2}, {kOne, Nearest(M_PI / 4)}});
  CheckDefined(38, {{kZero, kZero}, {half, Nearest(std::sin(0.5))}});
  CheckDefined(39, {{kZero, kOne}});
  CheckDefined(40, {{kZero, kZero}});
}

// Interrupts every 100 to 133 cycles, each writing below the stack pointer, change no
// result: the entries keep their frame above the stack pointer for the whole call.
TEST_F(TranscendentalTest, InterruptsInTheMiddleOfAnEntryDoNoHarm) {
  std::vector<Real> arguments = {Nearest(0.5), Nearest(-2.5), Nearest(1.0E30), Nearest(100.0),
                                 Step(kOne, -1), Bits(0, 0x400000, -128)};
  for (int i = 0; i < 6; ++i) arguments.push_back(Random(-10, 10));
  for (int n = 38; n <= 45; ++n) {
    std::vector<Real> quiet = Results(n, arguments);
    for (tick = 100; tick <= 133; tick += 11) {
      SCOPED_TRACE("entry " + std::to_string(n) + ", every " + std::to_string(tick) + " cycles");
      Send({0x00});
      SendWord(0x7010);
      Send({0x01, 2, 0, 0});
      EXPECT_EQ(Results(n, arguments), quiet);
      std::vector<int> count = ReadMemory(0x7010, 2);
      EXPECT_GT(count[0] << 8 | count[1], 1000) << "the interrupts came";
    }
    tick = 0;
  }
}

}  // namespace
}  // namespace tuko::test
