// The run-time library's entries on the virtual board: each entry called from a small
// driver program as the translators' code calls it, its result compared with the rule
// the library keeps, worked out on the host.
#include "runtime_fixture.h"

namespace tuko::test {
namespace {

// The rule Call(6) is held to: a zero divisor gives 0 and does not stop the program. The
// parameters are int, so -32768 / -1 is 32768 on the host without overflow and only the return
// type wraps it.
int16_t Quotient(int a, int b) {
  if (b == 0) return 0;
  return int16_t(a / b);  // C++ truncates toward zero; -32768 / -1 wraps to -32768
}

// Takes the sign of the dividend, so -7 and 2 give -1. A zero divisor hands back the dividend,
// which keeps quotient * b + remainder equal to a in 16 bits in that case too: 0 * 0 + a.
int16_t Remainder(int a, int b) {
  if (b == 0) return int16_t(a);
  return int16_t(a % b);
}

// Both sides are narrowed to int16_t before comparing, so only the low 16 bits of a product count:
// 300 * 300 is 90000, which wraps to 24464. The host's product itself cannot overflow, as its
// largest magnitude is 2^30.
TEST_F(RuntimeTest, MultiplyDivideAndModuloKeepTheirRules) {
  struct Case {
    int a, b;
  };
  std::vector<Case> cases = {{7, 2},     {-7, 2},     {7, -2},   {-7, -2},  {0, 5},
                             {5, 0},     {-5, 0},     {0, 0},    {-32768, -1}, {-32768, 1},
                             {32767, 32767}, {300, 300}, {-1, -1}, {255, 257}, {-32768, 2},
                             {1, -32768}, {-32768, -32768}, {12345, 1}};
  // The fixed seed repeats the same pairs on each run with a given standard library. The
  // distributions may draw other numbers with another library, so no expectation may depend on a
  // particular draw; all are worked out from the pair.
  std::mt19937 random(27);
  std::uniform_int_distribution<int> word(-32768, 32767), small(-300, 300);
  for (int i = 0; i < 60; ++i) cases.push_back({word(random), word(random)});
  // Two words of full range mostly give quotients near 0. A divisor of at most 300 in magnitude
  // brings long quotients, and now and then a zero divisor.
  for (int i = 0; i < 30; ++i) cases.push_back({word(random), small(random)});
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.a) + " and " + std::to_string(c.b));
    EXPECT_EQ(int16_t(Call(5, c.a, c.b)), int16_t(c.a * c.b));
    EXPECT_EQ(int16_t(Call(6, c.a, c.b)), Quotient(c.a, c.b));
    EXPECT_EQ(int16_t(Call(7, c.a, c.b)), Remainder(c.a, c.b));
  }
}

TEST_F(RuntimeTest, BitOperationsTruthAndUpcase) {
  struct Case {
    int entry, a, b;
    // Passed on to Call; it is false for the entries that take a single operand, where b is only a
    // filler.
    bool two;
    int result;
  };
  const Case cases[] = {
      {47, 0x0F0F, 0x3300, true, 0x3F0F},  // BITOR
      {48, 0x0F0F, 0x33F0, true, 0x0300},  // BITAND
      {80, 0x0F0F, 0xFFF0, true, 0xF0FF},  // BITEOR
      {81, 0x1234, 0, false, 0xEDCB},      // BITNOT
      {8, 0, 0, false, 0},                 // an integer's truth
      {8, 0x0100, 0, false, 1},            // the high byte counts too
      {8, -1, 0, false, 1},
  };
  for (const Case& c : cases) {
    // There is no int16_t cast here: an expected word such as 0xEDCB is a positive int, so the
    // comparison needs Call's value as an unsigned word.
    EXPECT_EQ(Call(c.entry, c.a, c.b, c.two), c.result) << "entry " << c.entry;
  }
  // UPCASE takes and leaves one byte: the driver's word carries it in its high byte.
  for (int ch : {int('a'), int('z'), int('m'), int('A'), int('`'), int('{'), int('1'), 0xE4}) {
    // Only a to z change. The characters just outside that range, ` and {, and the byte 0xE4 must
    // come back as they went in.
    int expected = ch >= 'a' && ch <= 'z' ? ch - 32 : ch;
    // For 'a' the word 0x6155 must return as 0x4155. The 0x55 in the low byte shows that the entry
    // leaves the byte next to its operand alone.
    EXPECT_EQ(Call(16, ch << 8 | 0x55, 0, false), expected << 8 | 0x55) << ch;
  }
}

TEST_F(RuntimeTest, IncAndDecOfBytesAndWordsWrap) {
  struct Case {
    int entry, before, after;
    bool word;
  };
  const Case cases[] = {
      {97, 0x41, 0x42, false},     {97, 0xFF, 0x00, false},     {98, 0x00, 0xFF, false},
      {99, 0x7FFF, 0x8000, true},  {99, 0xFFFF, 0x0000, true},  {100, 0x0000, 0xFFFF, true},
      {100, 0x8000, 0x7FFF, true}, {98, 0x10, 0x0F, false},
  };
  for (const Case& c : cases) {
    // The variable at $7100 with a guard byte after it that must stay.
    Send({0x00});
    // The address goes out first, then the bytes to store there. The count after 0x01 includes the
    // guard, so it is 3 for a word and 2 for a byte; words lie high byte first.
    SendWord(0x7100);
    if (c.word) Send({0x01, 3, c.before >> 8, c.before & 0xFF, 0xA5});
    else Send({0x01, 2, c.before, 0xA5});
    // The entry gets the variable's address, not its value, and changes it in place. The result is
    // therefore read back from memory and Call's own value is ignored.
    Call(c.entry, 0x7100, 0, false, false);
    std::vector<int> m = ReadMemory(0x7100, 3);
    if (c.word) {
      EXPECT_EQ(m[0] << 8 | m[1], c.after) << "entry " << c.entry;
      EXPECT_EQ(m[2], 0xA5);
    } else {
      // A byte entry that worked on a word would show here: 0x41 followed by 0xA5 would become
      // 0x41 and 0xA6.
      EXPECT_EQ(m[0], c.after) << "entry " << c.entry;
      EXPECT_EQ(m[1], 0xA5);
    }
  }
}

// The string entries called in a row as compiled code calls them: each leaves exactly
// its result, so the stack ends where it began, and Y is kept throughout.
TEST_F(RuntimeTest, StringEntriesLeaveTheStackBalancedAndKeepY) {
  // Each destination address is pushed before the operands and stays beneath them until $8099
  // stores the string. The results lie packed from $7020: the stack at the start, POS at $7022,
  // the flags as one byte at $7024, LENGTH at $7025, the stack at the end at $7027 and Y at $7029.
  // Changing the width of one moves the indices checked below.
  Assemble("STRINGS.KTF",
           Lines({"         ORG  $A100", "START    TSX", "         STX  $7020",
                   "         LDY  #$5A5A",
                   // $7100 := CONCAT(S1, S2), stored with capacity 79
                   "         LDX  #$7100", "         PSHX", "         LDX  #S1", "         PSHX",
                   "         JSR  $8096", "         LDX  #S2", "         PSHX", "         JSR  $8096",
                   "         JSR  $809C", "         LDX  #79", "         PSHX", "         JSR  $8099",
                   // $7180 := COPY(S1, 2, 3), capacity 2
                   "         LDX  #$7180", "         PSHX", "         LDX  #S1", "         PSHX",
                   "         JSR  $8096", "         LDX  #2", "         PSHX", "         LDX  #3",
                   "         PSHX", "         JSR  $809F", "         LDX  #2", "         PSHX",
                   "         JSR  $8099",
                   // $7022 := POS(S2, S1)
                   "         LDX  #S2", "         PSHX", "         JSR  $8096", "         LDX  #S1",
                   "         PSHX", "         JSR  $8096", "         JSR  $80A2", "         PULX",
                   "         STX  $7022",
                   // $7024 := the flags of S2 compared with S1
                   "         LDX  #S2", "         PSHX", "         JSR  $8096", "         LDX  #S1",
                   "         PSHX", "         JSR  $8096", "         JSR  $80A5", "         TPA",
                   "         STAA $7024",
                   // $7025 := LENGTH of the empty string
                   "         LDX  #S0", "         PSHX", "         JSR  $8096", "         JSR  $8093",
                   "         PULX", "         STX  $7025",
                   "         TSX", "         STX  $7027", "         STY  $7029", "         RTS",
                   "S0       FCB  0", "S1       FCB  5", "         FCC  'Hallo'", "S2       FCB  2",
                   "         FCC  'lo'", "         END"}));
  Load();
  StartAt(0xA100);
  HostLog log;
  // A program that did not end properly leaves no results worth reading, so the test stops here
  // with the log.
  ASSERT_EQ(Serve(log), 0) << log.text;
  std::vector<int> m = ReadMemory(0x7020, 11);
  EXPECT_EQ(m[7] << 8 | m[8], m[0] << 8 | m[1]) << "the stack is where it was";
  EXPECT_EQ(m[9] << 8 | m[10], 0x5A5A) << "Y is kept";
  EXPECT_EQ(m[2] << 8 | m[3], 4) << "POS";
  // The program copies the flags with TPA straight after the call, before another instruction can
  // alter them. The mask drops the upper four bits of the condition codes, which hold the
  // interrupt masks, the half carry and the stop bit.
  EXPECT_EQ(m[4] & 0x0F, 0x00) << "lo > Hallo: none of N, Z, V, C";
  EXPECT_EQ(m[5] << 8 | m[6], 0) << "LENGTH";
  // A string is stored as its length byte and then its characters, so seven characters take eight
  // bytes.
  std::vector<int> concat = ReadMemory(0x7100, 8);
  EXPECT_EQ(concat, (std::vector<int>{7, 'H', 'a', 'l', 'l', 'o', 'l', 'o'}));
  std::vector<int> copy = ReadMemory(0x7180, 3);
  EXPECT_EQ(copy, (std::vector<int>{2, 'a', 'l'})) << "all, cut to the capacity 2";
}


// A real is four bytes: a sign bit, a 23-bit mantissa read as a fraction, and a signed exponent of
// two. 1500 is 0x5DC000 / 2^23 = 0.732421875 times 2^11, hence 5D C0 00 0B. Every 16-bit integer
// fits the mantissa, so the values are compared for exact equality.
TEST_F(RealEntryTest, FloatGivesTheExactNormalisedReal) {
  std::vector<int> values = {0, 1, -1, 2, 3, -3, 1500, 32767, -32768, -32767, 255, 256, 0x5555};
  std::mt19937 random(32);
  std::uniform_int_distribution<int> word(-32768, 32767);
  for (int i = 0; i < 300; ++i) values.push_back(word(random));
  for (int v : values) {
    std::vector<int> r = Run(0xA200, {(v >> 8) & 0xFF, v & 0xFF});
    r.resize(4);
    EXPECT_EQ(RealValue(r), (long double)v) << v;
    if (v != 0) EXPECT_TRUE(r[0] & 0x40) << v << ": mantissa bit 22 set";
    else EXPECT_EQ(r, (std::vector<int>{0, 0, 0, 0}));
  }
  // Two fixed encodings, as literals of the translators are written.
  std::vector<int> one = Run(0xA200, {0, 1});
  EXPECT_EQ(std::vector<int>(one.begin(), one.begin() + 4), (std::vector<int>{0x40, 0, 0, 1}));
  std::vector<int> big = Run(0xA200, {0x05, 0xDC});
  EXPECT_EQ(std::vector<int>(big.begin(), big.begin() + 4), (std::vector<int>{0x5D, 0xC0, 0, 0x0B}));
}

TEST_F(RealEntryTest, TruncCutsTowardZeroAndSaturates) {
  std::vector<std::vector<int>> reals = {
      {0, 0, 0, 0},          {0x40, 0, 0, 1},       {0xC0, 0, 0, 1},    {0x60, 0, 0, 1},
      {0xE0, 0, 0, 1},       {0x7F, 0xFF, 0xFF, 0}, {0x40, 0, 0, 16},   {0xC0, 0, 0, 16},
      {0x7F, 0xFF, 0xFF, 15}, {0x40, 0, 0, 0x80},   {0xC0, 0, 0, 17},   {0x66, 0x66, 0x66, 0xFD}};
  std::mt19937 random(31);
  for (int i = 0; i < 400; ++i) reals.push_back(RandomReal(random, -3, 18));
  for (int i = 0; i < 50; ++i) reals.push_back(RandomReal(random, -128, 127));
  for (const auto& r : reals) {
    long double t = std::trunc(RealValue(r));
    // The limits are tested while t is still a long double, because converting a value beyond
    // int's range to int is undefined in C++ and the reals here can be far larger.
    int expected = t > 32767 ? 32767 : t < -32768 ? -32768 : int(t);
    std::vector<int> m = Run(0xA240, r);
    EXPECT_EQ(int16_t(m[0] << 8 | m[1]), expected)
        << std::hex << r[0] << " " << r[1] << " " << r[2] << " " << r[3];
  }
}

// One comparison must serve both kinds of branch: C alone answers less-than for the unsigned ones,
// N differing from V for the signed ones. A zero mantissa with the sign bit set has to compare
// equal to plain zero.
TEST_F(RealEntryTest, ComparisonOrdersLikeTheValues) {
  std::mt19937 random(46);
  std::vector<std::pair<std::vector<int>, std::vector<int>>> pairs = {
      {{0, 0, 0, 0}, {0, 0, 0, 0}},          {{0x40, 0, 0, 1}, {0, 0, 0, 0}},
      {{0xC0, 0, 0, 1}, {0, 0, 0, 0}},       {{0x40, 0, 0, 1}, {0x40, 0, 0, 1}},
      {{0x40, 0, 0, 0xFE}, {0x7F, 0xFF, 0xFF, 0xFD}}, {{0xC0, 0, 0, 0xFE}, {0xFF, 0xFF, 0xFF, 0xFD}},
      {{0x80, 0, 0, 0}, {0, 0, 0, 0}},       {{0x40, 0, 0, 5}, {0x40, 0, 1, 5}}};
  for (int i = 0; i < 300; ++i) {
    std::vector<int> a = RandomReal(random, -128, 127), b = RandomReal(random, -128, 127);
    if (i % 3 == 0) b[3] = a[3];                  // the same exponent
    // Flips one bit of the lowest mantissa byte, so the operands differ only in their last places.
    // The line below comes later on purpose: at i = 7 it replaces the neighbour with an equal
    // pair.
    if (i % 3 == 1) { b = a; b[2] ^= 1 << (i % 8); }  // a neighbour
    if (i % 7 == 0) b = a;                        // equal
    pairs.push_back({a, b});
  }
  for (const auto& [a, b] : pairs) {
    std::vector<int> operands = a;
    operands.insert(operands.end(), b.begin(), b.end());
    int ccr = Run(0xA280, operands)[0];
    long double x = RealValue(a), y = RealValue(b);
    bool z = ccr & 0x04, c = ccr & 0x01, n = ccr & 0x08, v = ccr & 0x02;
    SCOPED_TRACE(std::to_string((double)x) + " against " + std::to_string((double)y));
    EXPECT_EQ(z, x == y);
    EXPECT_EQ(c, x < y) << "the unsigned branches";
    EXPECT_EQ(n != v, x < y) << "the signed branches";
  }
}


// The results are compared byte by byte with ExactSum, so the normalised form is checked as well
// as the value. For 1 plus 40 00 01 with exponent -22, the addend is just over half of the last
// place, 2^-22; the sum must round up to 40 00 01 with exponent 1, which only the bits shifted out
// can decide.
TEST_F(RealEntryTest, AddAndSubtractRoundOnceToNearestEven) {
  std::mt19937 random(27);
  std::uniform_int_distribution<int> near(-3, 3), far(-30, 30), kind(0, 9);
  std::vector<std::pair<std::vector<int>, std::vector<int>>> pairs = {
      {{0x40, 0, 0, 1}, {0x40, 0, 0, 1}},           // 1 + 1
      {{0x40, 0, 0, 1}, {0xC0, 0, 0, 1}},           // 1 + -1
      {{0, 0, 0, 0}, {0x60, 0, 0, 2}},              // 0 + 3
      {{0x7F, 0xFF, 0xFF, 1}, {0x40, 0, 0, 0xE9}},  // a tie that rounds up and carries
      {{0x40, 0, 0, 1}, {0x40, 0, 0, 0xE9}},        // a tie that stays even
      {{0x40, 0, 1, 1}, {0x40, 0, 0, 0xE9}},        // a tie that rounds up to even
      {{0x7F, 0xFF, 0xFF, 0x7F}, {0x7F, 0xFF, 0xFF, 0x7F}},  // past the largest
      {{0x40, 0, 0, 0x80}, {0xC0, 0, 1, 0x80}},     // below the smallest
      {{0x40, 0, 0, 1}, {0xC0, 0, 0, 0xE9}},        // 1 - 2^-24: the mantissa refills
      {{0x40, 0, 0, 1}, {0x40, 0, 1, 0xEA}},        // just above a tie: only lost bits tell
      {{0x40, 0, 0, 1}, {0xC0, 0, 1, 0xE9}}};       // just below a tie after the refill
  for (int i = 0; i < 1500; ++i) {
    std::vector<int> a = RandomReal(random, -20, 20), b = a;
    int k = kind(random);
    b = RandomReal(random, -20, 20);
    // The exponent is widened as a signed byte, moved and cut back to a byte: 0xFE is -2, and
    // adding 3 gives 1. Distances up to 3 make the mantissas overlap; those up to 30 can push the
    // smaller operand wholly past the 23 bits.
    if (k < 5) b[3] = (int8_t(a[3]) + near(random)) & 0xFF;
    else if (k < 8) b[3] = (int8_t(a[3]) + far(random)) & 0xFF;
    // b becomes -a with one low bit changed, so the sum keeps only a single mantissa bit and must
    // be shifted far to normalise. The exponent chosen above is discarded here.
    if (k == 0) {  // near cancellation: b close to -a
      b = a;
      b[0] ^= 0x80;
      b[2] ^= 1 << (i % 8);
    }
    if (k == 9) {  // the edges of the exponent
      a[3] = (i % 2 ? 126 : -127) & 0xFF;
      // b's exponent may wrap to the other end: 126 + 3 is 129, which as a signed byte is -127.
      // Such pairs combine the largest and the smallest magnitudes.
      b[3] = (int8_t(a[3]) + near(random)) & 0xFF;
    }
    pairs.push_back({a, b});
  }
  for (const auto& [a, b] : pairs) {
    std::vector<int> operands = a;
    operands.insert(operands.end(), b.begin(), b.end());
    std::vector<int> negB = b;
    // Zero keeps its sign bit clear, so that no negative zero reaches ExactSum. The first byte is
    // enough to recognise it, since a normalised mantissa has 0x40 set there.
    if (negB[0] & 0x7F) negB[0] ^= 0x80;
    for (int entry : {27, 28}) {
      std::vector<int> ops = operands;
      // The entry's address follows the eight operand bytes, high byte first, so the same driver
      // at $A2C0 serves addition and subtraction. Subtraction is expected to equal adding negB.
      ops.push_back(Entry(entry) >> 8);
      ops.push_back(Entry(entry) & 0xFF);
      std::vector<int> r = Run(0xA2C0, ops);
      r.resize(4);
      std::vector<int> expected = ExactSum(a, entry == 27 ? b : negB);
      ASSERT_EQ(r, expected) << "entry " << entry << std::hex << " a " << a[0] << " " << a[1]
                             << " " << a[2] << " " << a[3] << " b " << b[0] << " " << b[1] << " "
                             << b[2] << " " << b[3];
    }
  }
}


TEST_F(BasicRunTest, StringsAndIntegerArithmeticPrintWhatTheyShould) {
  struct Case {
    const char* name;
    std::string source, keys, output;
  };
  // Numbers are shown as characters through CHR$: -7 / 2 is -3 and 48 + 3 prints 3, while the
  // remainder -1 prints 1. With a zero divisor, 42 MOD 0 stays 42 and prints an asterisk.
  const Case cases[] = {
      {"literal and variable", Lines({"A$ = \"Hallo\"", "PRINT A$; \", \"; \"TUKO\"", "END"}), "",
       "Hallo, TUKO\r\n"},
      {"an empty string", Lines({"A$ = \"\"", "PRINT \"[\"; A$; \"]\"", "END"}), "", "[]\r\n"},
      {"assignment cut to the capacity", Lines({"STRLENGTH 3", "A$ = \"abcdef\"", "PRINT A$",
                                                 "END"}),
       "", "abc\r\n"},
      {"LEN through CHR$", Lines({"A$ = \"abcdefg\"", "PRINT CHR$(48 + LEN(A$))", "END"}), "",
       "7\r\n"},
      {"negative DIV and MOD", Lines({"A% = -7", "B% = 2", "PRINT CHR$(48 - A% / B%); CHR$(48 - A% MOD B%)",
                                      "END"}),
       "", "31\r\n"},
      {"multiply and divide by zero", Lines({"A% = 6 * 7", "B% = 0",
                                              "PRINT CHR$(A%); CHR$(65 + A% / B%); CHR$(A% MOD B%)",
                                              "END"}),
       "", "*A*\r\n"},
      {"INPUT into a string", Lines({"INPUT \"Name\"; N$", "PRINT \"Hallo \"; N$", "END"}), "Ute\r",
       "NameUte\r\nHallo Ute\r\n"},
      {"bit functions", Lines({"PRINT CHR$(BITOR(64, 1)); CHR$(BITAND(127, 66)); CHR$(BITEOR(32, 99))",
                               "END"}),
       "", "ABC\r\n"},
  };
  const std::string s80(80, 'x');
  const std::string long200(200, 'a');
  // MID$ counts positions from 1 and drops those outside the string: from -5 for 7 characters only
  // position 1 remains, giving a. In the 255 case the 400 characters are cut, 255 / 5 is 51 and
  // prints 3, and adding xyz to the full string changes nothing.
  const Case more[] = {
      {"concatenation", Lines({"A$ = \"Hal\" + \"lo\"", "B$ = A$ + \"\" + \" Welt\"", "PRINT B$", "END"}),
       "", "Hallo Welt\r\n"},
      {"LEFT$, RIGHT$ and MID$",
       Lines({"B$ = \"Hallo Welt\"", "PRINT LEFT$(B$, 5); \"/\"; RIGHT$(B$, 4); \"/\"; MID$(B$, 7, 2)",
              "END"}),
       "", "Hallo/Welt/We\r\n"},
      {"substrings cut to the string",
       Lines({"B$ = \"abc\"", "PRINT \"[\"; RIGHT$(B$, 3); \"|\"; MID$(B$, 3, 9); \"|\"; MID$(B$, 4, 1);",
              "PRINT \"|\"; MID$(B$, 0, 2); \"|\"; LEFT$(B$, 0); \"|\"; MID$(B$, -5, 7); \"]\"", "END"}),
       "", "[abc|c||a||a]\r\n"},
      {"RIGHT$ beyond the length is the whole string",
       Lines({"B$ = \"abc\"", "PRINT \"[\"; RIGHT$(B$, 4); \"|\"; RIGHT$(B$, 255); \"|\"; RIGHT$(B$, 300);",
              "PRINT \"|\"; RIGHT$(B$, 0); \"|\"; RIGHT$(B$, -1); \"|\"; RIGHT$(B$, 1); \"]\"", "END"}),
       "", "[abc|abc|abc|||c]\r\n"},
      {"POS", Lines({"B$ = \"abcabc\"", "PRINT CHR$(48 + POS(\"ca\", B$)); CHR$(48 + POS(\"x\", B$));",
                     "PRINT CHR$(48 + POS(\"\", B$)); CHR$(48 + POS(B$, \"abc\")); CHR$(48 + POS(\"bc\", B$))",
                     "END"}),
       "", "30002\r\n"},
      {"string comparisons",
       Lines({"A$ = \"abc\"", "IF A$ = \"abc\" THEN PRINT \"=\";", "IF A$ < \"abd\" THEN PRINT \"<\";",
              "IF A$ > \"ab\" THEN PRINT \">\";", "IF A$ <= \"abc\" THEN PRINT \"l\";",
              "IF A$ >= \"b\" THEN PRINT \"X\";", "IF A$ <> \"abc\" THEN PRINT \"Y\";",
              "IF \"\" < A$ THEN PRINT \"e\";", "IF \"\xe4\" > A$ THEN PRINT \"u\";", "PRINT", "END"}),
       "", "=<>leu\r\n"},
      {"numeric conditions and loops",
       Lines({"A% = 5", "IF A% > 3 THEN PRINT \"g\";", "IF A% < 3 THEN PRINT \"k\";",
              "IF A% = 5 THEN PRINT \"=\";", "I% = 0", "WHILE I% < 3", "PRINT \"x\";", "I% = I% + 1",
              "WEND", "PRINT", "END"}),
       "", "g=xxx\r\n"},
      {"reals cut to integers", Lines({"B = 7.9", "A% = B", "C = -7.9", "D% = C",
                                       "PRINT CHR$(48 + A%); CHR$(48 - D%)", "END"}),
       "", "77\r\n"},
      {"strings at 79 and 80 characters",
       "A$ = \"" + s80 + "\"\r\nPRINT CHR$(LEN(A$))\r\nSTRLENGTH 80\r\nB$ = \"" + s80 +
           "\"\r\nPRINT CHR$(LEN(B$))\r\nEND\r\n",
       "", "O\r\nP\r\n"},
      {"concatenation cut to 255 characters",
       "STRLENGTH 255\r\nA$ = \"" + long200 + "\"\r\nB$ = A$ + A$\r\nPRINT CHR$(LEN(B$) / 5)\r\n" +
           "PRINT RIGHT$(B$ + \"xyz\", 3)\r\nEND\r\n",
       "", "3\r\naaa\r\n"},
  };
  std::vector<Case> all(std::begin(cases), std::end(cases));
  all.insert(all.end(), std::begin(more), std::end(more));
  for (const Case& c : all) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Run(c.source, c.keys), c.output);
    // The old board is detached before the assignment destroys it, so no pointer to it is left
    // behind. Each program then starts on a new board, without memory or state from the one
    // before.
    SetSimulatedBoard(nullptr);
    board = std::make_unique<vboard::Board>();
  }
}

}  // namespace
}  // namespace tuko::test
