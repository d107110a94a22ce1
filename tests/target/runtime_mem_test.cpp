// The run-time library's memory entries on the virtual board: block loads, stores and
// comparisons, sets, string parameters and results, and the heap; called from a small
// driver as the Pascal compiler's code calls them, and from Pascal programs.
#include <bitset>

#include "runtime_fixture.h"

namespace tuko::test {
namespace {

// The driver pushes a guard word, then the stack image at $7100 ($7002 bytes, the
// byte at $7100 ending on the stack top), loads B from $7004 and Y with $5A5A, calls
// the entry whose address lies at $7000 and keeps the flags ($7018) and Y ($7016) it
// returns with. Then it pulls $7006 bytes to $7400 (the first from the stack top) and
// the guard word to $7010, and notes the stack pointer before ($7012) and after ($7014).
// With a period at $7008 (more than the 80 cycles its handler takes), output compare 2
// interrupts every that many cycles while the entry runs, the first one $700A cycles
// after the timer is set; each interrupt counts itself
// at $701A and leaves $EE bytes below the stack pointer, where an entry must keep
// nothing.
const char* const kStackDriver =
    "         ORG  $A000\r\n"
    "START    TSX\r\n"
    "         STX  $7012\r\n"
    "         LDX  #$C0DE\r\n"
    "         PSHX\r\n"
    "         LDY  $7002\r\n"
    "         BEQ  CALL\r\n"
    "         LDD  $7002\r\n"
    "         ADDD #$70FF\r\n"
    "         XGDX\r\n"
    "PUSH     LDAA 0,X\r\n"
    "         PSHA\r\n"
    "         DEX\r\n"
    "         DEY\r\n"
    "         BNE  PUSH\r\n"
    "CALL     LDX  $7008\r\n"
    "         BEQ  NOTICK\r\n"
    "         LDAA #$7E\r\n"
    "         STAA $00DC          the jump slot of output compare 2\r\n"
    "         LDX  #TICK\r\n"
    "         STX  $00DD\r\n"
    "         LDD  $100E          TCNT\r\n"
    "         ADDD $700A          the first one soon\r\n"
    "         STD  $1018          TOC2\r\n"
    "         LDAA #$40\r\n"
    "         STAA $1023          TFLG1: OC2F cleared\r\n"
    "         STAA $1022          TMSK1: OC2I\r\n"
    "         CLI\r\n"
    "NOTICK   LDAB $7004\r\n"
    "         LDY  #$5A5A\r\n"
    "         LDX  $7000\r\n"
    "         JSR  0,X\r\n"
    "         TPA\r\n"
    "         SEI\r\n"
    "         CLR  $1022\r\n"
    "         STAA $7018\r\n"
    "         STY  $7016\r\n"
    "         LDX  #$7400\r\n"
    "         LDY  $7006\r\n"
    "         BEQ  GUARD\r\n"
    "POP      PULA\r\n"
    "         STAA 0,X\r\n"
    "         INX\r\n"
    "         DEY\r\n"
    "         BNE  POP\r\n"
    "GUARD    PULX\r\n"
    "         STX  $7010\r\n"
    "         TSX\r\n"
    "         STX  $7014\r\n"
    "         RTS\r\n"
    "TICK     LDD  $1018\r\n"
    "         ADDD $7008\r\n"
    "         STD  $1018\r\n"
    "         LDAA #$40\r\n"
    "         STAA $1023\r\n"
    "         LDX  $701A\r\n"
    "         INX\r\n"
    "         STX  $701A\r\n"
    "         LDX  #$EEEE\r\n"
    "         PSHX\r\n"
    "         PSHX\r\n"
    "         PULX\r\n"
    "         PULX\r\n"
    "         RTI\r\n"
    "         END\r\n";

using Bytes = std::vector<int>;

Bytes Word(int w) { return {(w >> 8) & 0xFF, w & 0xFF}; }

Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

Bytes Pattern(int n, int seed) {
  std::mt19937 random(seed);
  Bytes b(n);
  for (int& x : b) x = int(random() & 0xFF);
  return b;
}

// Condition codes after an entry that compares: what the signed and the unsigned
// branches make of them (-1 less, 0 equal, 1 greater), which must agree.
int SignedOrder(int ccr) {
  bool n = ccr & 8, z = ccr & 4, v = ccr & 2;
  return z ? 0 : (n != v ? -1 : 1);
}
int UnsignedOrder(int ccr) {
  bool z = ccr & 4, c = ccr & 1;
  return z ? 0 : (c ? -1 : 1);
}

class MemEntryTest : public TargetTest {
 protected:
  void SetUp() override {
    Start();
    AssembleAndLoad("DRIVER.KTF", kStackDriver);
  }

  void Poke(uint16_t address, const Bytes& bytes) {
    for (size_t at = 0; at < bytes.size(); at += 200) {
      size_t n = std::min<size_t>(200, bytes.size() - at);
      Send({0x00});
      SendWord(uint16_t(address + at));
      Send({0x01, int(n)});
      for (size_t i = 0; i < n; ++i) Send({bytes[at + i]});
    }
  }
  Bytes Peek(uint16_t address, int n) {
    Bytes all;
    for (int at = 0; at < n; at += 200) {
      Bytes part = ReadMemory(uint16_t(address + at), std::min(200, n - at));
      all.insert(all.end(), part.begin(), part.end());
    }
    return all;
  }

  // Calls entry n on the stack image (its first byte on the stack top) with B = b and
  // returns the `leaves` bytes it left, the first from the stack top; `ccr` gets the
  // flags. Checks that exactly those bytes were left and that Y was kept.
  Bytes Call(int n, const Bytes& image, int leaves, int b = 0, int* ccr = nullptr) {
    Poke(0x7000, Join({Word(Entry(n)), Word(int(image.size())), {b, 0}, Word(leaves), Word(tick),
                       Word(tick - 70)}));
    Poke(0x7100, image);
    StartAt(0xA000);
    HostLog log;
    EXPECT_EQ(Serve(log), 0) << "entry " << n << " did not return: " << log.text;
    Bytes m = ReadMemory(0x7010, 9);
    EXPECT_EQ(m[0] << 8 | m[1], 0xC0DE) << "entry " << n << " left too much or too little";
    EXPECT_EQ(m[2] << 8 | m[3], m[4] << 8 | m[5]) << "entry " << n << " left the stack unbalanced";
    EXPECT_EQ(m[6] << 8 | m[7], 0x5A5A) << "entry " << n << " changed Y";
    if (ccr) *ccr = m[8];
    return Peek(0x7400, leaves);
  }

  // Cycles between two interrupts while an entry runs; 0 for none.
  int tick = 0;

  // The lowest stack byte the driver's entry sees beside its operands: under the guard.
  int StackTop() {
    Bytes m = ReadMemory(0x7012, 2);
    return (m[0] << 8 | m[1]) - 2;
  }
};

TEST_F(MemEntryTest, BlockLoadsPushTheBytesAtTheAddress) {
  for (int size : {3, 4, 7, 80, 255, 256, 300, 511}) {
    SCOPED_TRACE("size " + std::to_string(size));
    const Bytes value = Pattern(size, size);
    Poke(0x7800, value);
    // Up to 255 bytes the size comes in B (entry 20), beyond as a word on top (21).
    Bytes got = size <= 255 ? Call(20, Word(0x7800), size, size)
                            : Call(21, Join({Word(size), Word(0x7800)}), size);
    EXPECT_EQ(got, value);
    EXPECT_EQ(Peek(0x7800, size), value) << "the source changed";
  }
  // An empty record: B = 0 takes the address and leaves nothing.
  Call(20, Word(0x7800), 0, 0);
}

TEST_F(MemEntryTest, BlockStoresWriteExactlyTheValue) {
  for (int size : {3, 5, 128, 255, 256, 257, 400}) {
    SCOPED_TRACE("size " + std::to_string(size));
    Poke(0x77FF, Bytes(size + 2, 0xA5));  // a guard byte on each side
    const Bytes value = Pattern(size, 100 + size);
    if (size <= 255) Call(22, Join({value, Word(0x7800)}), 0, size);
    else Call(23, Join({Word(size), value, Word(0x7800)}), 0);
    Bytes got = Peek(0x77FF, size + 2);
    EXPECT_EQ(got.front(), 0xA5);
    EXPECT_EQ(got.back(), 0xA5);
    EXPECT_EQ(Bytes(got.begin() + 1, got.end() - 1), value);
  }
  Poke(0x7800, {0xA5});
  Call(22, Word(0x7800), 0, 0);  // an empty record stores nothing
  EXPECT_EQ(Peek(0x7800, 1), Bytes{0xA5});
}

TEST_F(MemEntryTest, BlockComparisonOrdersBytesFromTheLowestUnsigned) {
  struct Case {
    const char* what;
    int n, at, first, second, order;  // the values differ at byte `at` only
  };
  const Case cases[] = {
      {"equal", 6, -1, 0, 0, 0},
      {"first byte smaller", 6, 0, 0x10, 0x20, -1},
      {"last byte greater", 6, 5, 0x31, 0x30, 1},
      {"unsigned: $80 above $7F", 4, 1, 0x80, 0x7F, 1},
      {"unsigned: $00 below $FF", 4, 3, 0x00, 0xFF, -1},
      {"a long value, late difference", 300, 290, 0x01, 0x02, -1},
      {"a long value, equal", 300, -1, 0, 0, 0},
      {"a set", 32, 31, 0x80, 0x00, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes first = Pattern(c.n, c.n), second = first;
    if (c.at >= 0) {
      first[c.at] = c.first;
      second[c.at] = c.second;
    }
    int ccr = 0;
    Call(24, Join({Word(c.n), second, first}), 0, 0, &ccr);
    EXPECT_EQ(SignedOrder(ccr), c.order);
    EXPECT_EQ(UnsignedOrder(ccr), c.order);
  }
}

Bytes CompactString(int length) {
  Bytes s = {length};
  for (int i = 0; i < length; ++i) s.push_back('A' + i % 26);
  return s;
}

TEST_F(MemEntryTest, StringParameterIsAnEightyByteBlockCutTo79) {
  for (int length : {0, 1, 40, 79, 80, 200, 255}) {
    SCOPED_TRACE("length " + std::to_string(length));
    Bytes block = Call(78, CompactString(length), 80);
    Bytes kept = CompactString(std::min(length, 79));
    EXPECT_EQ(Bytes(block.begin(), block.begin() + kept.size()), kept);
  }
}

TEST_F(MemEntryTest, StringResultLeavesTheCompactFormCutTo79) {
  for (int count : {0, 3, 79, 80, 255}) {
    SCOPED_TRACE("count " + std::to_string(count));
    Bytes block = CompactString(79);
    block[0] = count;  // a count above 79 is what a result never assigned may hold
    int kept = std::min(count, 79);
    Bytes expected = CompactString(kept);
    EXPECT_EQ(Call(79, block, kept + 1), expected);
  }
}

// Sets on the host: bit e of the 256.
using Set = std::bitset<256>;

Bytes SetBytes(const Set& s) {
  Bytes b(32, 0);
  for (int e = 0; e < 256; ++e)
    if (s[e]) b[e / 8] |= 1 << (e % 8);
  return b;
}

Set RandomSet(std::mt19937& random, int percent) {
  Set s;
  for (int e = 0; e < 256; ++e) s[e] = int(random() % 100) < percent;
  return s;
}

TEST_F(MemEntryTest, SetConstructorLaysElementsOutByBit) {
  struct Case {
    const char* what;
    int low, high;  // a range, or one element when high < 0
  };
  const Case cases[] = {
      {"element 0", 0, -1},       {"element 255", 255, -1},    {"element 7", 7, -1},
      {"element 8", 8, -1},       {"range 0..255", 0, 255},    {"range 255..255", 255, 255},
      {"range 0..0", 0, 0},       {"range 5..4 is empty", 5, 4}, {"range 250..255", 250, 255},
      {"range 3..17", 3, 17},
  };
  Set start;
  start[100] = start[1] = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Set expected = start;
    Bytes got;
    if (c.high < 0) {
      expected[c.low] = true;
      got = Call(66, Join({{c.low}, SetBytes(start)}), 32);
    } else {
      for (int e = c.low; e <= c.high; ++e) expected[e] = true;
      got = Call(67, Join({{c.high, c.low}, SetBytes(start)}), 32);
    }
    EXPECT_EQ(got, SetBytes(expected));
  }
}

TEST_F(MemEntryTest, SetOperationsAndRelationsAgreeWithTheHost) {
  std::mt19937 random(60);
  std::vector<std::pair<Set, Set>> pairs = {{Set(), Set()}, {Set().set(), Set()}, {Set(), Set().set()}};
  Set low, high;
  low[0] = true;
  high[255] = true;
  pairs.push_back({low, high});
  pairs.push_back({low | high, high});
  for (int i = 0; i < 12; ++i) {
    Set a = RandomSet(random, 40), b = RandomSet(random, 40);
    pairs.push_back({a, b});
    pairs.push_back({a & b, a});  // a subset
    pairs.push_back({a, a});
  }
  for (size_t i = 0; i < pairs.size(); ++i) {
    SCOPED_TRACE("pair " + std::to_string(i));
    const Set &a = pairs[i].first, &b = pairs[i].second;
    const Bytes operands = Join({SetBytes(b), SetBytes(a)});  // a deeper, b on top
    EXPECT_EQ(Call(60, operands, 32), SetBytes(a | b)) << "union";
    EXPECT_EQ(Call(61, operands, 32), SetBytes(a & ~b)) << "difference";
    EXPECT_EQ(Call(62, operands, 32), SetBytes(a & b)) << "intersection";
    EXPECT_EQ(Call(63, operands, 1), Bytes{(a & ~b).none() ? 1 : 0}) << "<=";
    EXPECT_EQ(Call(64, operands, 1), Bytes{(b & ~a).none() ? 1 : 0}) << ">=";
  }
}

TEST_F(MemEntryTest, InFindsEveryElementFromFirstToLast) {
  std::mt19937 random(65);
  Set s = RandomSet(random, 50);
  s[0] = true;
  s[255] = true;
  s[254] = false;
  s[1] = false;
  for (int e : {0, 1, 7, 8, 9, 15, 16, 127, 128, 200, 254, 255}) {
    EXPECT_EQ(Call(65, Join({SetBytes(s), {e}}), 1), Bytes{s[e] ? 1 : 0}) << e;
  }
  EXPECT_EQ(Call(65, Join({SetBytes(Set()), {0}}), 1), Bytes{0});
  EXPECT_EQ(Call(65, Join({SetBytes(Set().set()), {255}}), 1), Bytes{1});
}

TEST_F(MemEntryTest, HeapHandsOutMarksReleasesAndReportsWhatIsFree) {
  const uint16_t p = 0x7600, q = 0x7602;  // two pointer variables
  Poke(0x009E, Word(0x1400));
  Bytes free = Call(59, {}, 2);
  const int top = StackTop();
  EXPECT_EQ(free[0] << 8 | free[1], top - 256 - 0x1400) << "MEMAVAIL of a fresh heap";

  Call(56, Join({Word(10), Word(p)}), 0);
  EXPECT_EQ(Peek(p, 2), Word(0x1400));
  Call(57, Word(q), 0);  // MARK(q)
  EXPECT_EQ(Peek(q, 2), Word(0x140A));
  Call(56, Join({Word(300), Word(p)}), 0);
  EXPECT_EQ(Peek(p, 2), Word(0x140A));
  Call(56, Join({Word(0), Word(p)}), 0);
  EXPECT_EQ(Peek(p, 2), Word(0x1536)) << "a size of 0 takes nothing";
  free = Call(59, {}, 2);
  EXPECT_EQ(free[0] << 8 | free[1], top - 256 - 0x1536);
  Call(58, Word(q), 0);  // RELEASE(q)
  Call(56, Join({Word(4), Word(p)}), 0);
  EXPECT_EQ(Peek(p, 2), Word(0x140A)) << "after RELEASE the marked place is handed out again";

  // Up to the reserve left for the stack: the last byte can be taken, then nothing.
  Poke(0x009E, Word(top - 256 - 40));
  free = Call(59, {}, 2);
  EXPECT_EQ(free[0] << 8 | free[1], 40);
  Call(56, Join({Word(40), Word(p)}), 0);
  EXPECT_EQ(Peek(0x009E, 2), Word(top - 256));
  EXPECT_EQ(Call(59, {}, 2), Word(0));
  // A heap top above the stack counts as nothing free, not as a huge number.
  Poke(0x009E, Word(top - 10));
  EXPECT_EQ(Call(59, {}, 2), Word(0));
}

TEST_F(MemEntryTest, NewBeyondTheFreeMemoryStopsWithARuntimeError) {
  const uint16_t p = 0x7600;
  Poke(p, Word(0x1234));
  Poke(0x009E, Word(0x1400));
  const int free = (Call(59, {}, 2)[0] << 8) | Call(59, {}, 2)[1];
  for (int size : {free + 1, 0xFFFF}) {
    SCOPED_TRACE(size);
    Poke(0x7000, Join({Word(Entry(56)), Word(4), {0, 0}, Word(0), Word(0), Word(0)}));
    Poke(0x7100, Join({Word(size), Word(p)}));
    StartAt(0xA000);
    HostLog log;
    EXPECT_EQ(Serve(log), 6) << log.text;
    EXPECT_EQ(Recv(), 0xFF) << "the stop's breakpoint number";
    EXPECT_EQ(log.text, "\r\nLaufzeitfehler: Speicher voll\r\n");
    EXPECT_EQ(Peek(p, 2), Word(0x1234)) << "the pointer stays as it was";
    EXPECT_EQ(Peek(0x009E, 2), Word(0x1400)) << "the heap stays as it was";
  }
}

// Interrupts every few dozen cycles, each writing below the stack pointer, change no
// result: the entries keep nothing there while they reshape the stack.
TEST_F(MemEntryTest, InterruptsInTheMiddleOfAnEntryDoNoHarm) {
  struct Case {
    int entry;
    Bytes image;
    int leaves, b;
    size_t defined = 0;  // of the bytes left, how many are defined (0: all)
  };
  Poke(0x7800, Pattern(300, 7));
  Poke(0x009E, Word(0x1400));
  std::mt19937 random(24);
  Set a = RandomSet(random, 50), c = RandomSet(random, 50);
  const Case cases[] = {
      {20, Word(0x7800), 40, 40},
      {21, Join({Word(300), Word(0x7800)}), 300, 0},
      {22, Join({Pattern(40, 8), Word(0x7A00)}), 0, 40},
      {23, Join({Word(260), Pattern(260, 9), Word(0x7A00)}), 0, 0},
      {24, Join({Word(32), SetBytes(a), SetBytes(a)}), 0, 0},
      {78, CompactString(30), 80, 0, 31},  // the block's rest is undefined
      {78, CompactString(120), 80, 0},
      {79, CompactString(79), 80, 0},
      {60, Join({SetBytes(c), SetBytes(a)}), 32, 0},
      {61, Join({SetBytes(c), SetBytes(a)}), 32, 0},
      {63, Join({SetBytes(c), SetBytes(a)}), 1, 0},
      {65, Join({SetBytes(a), {77}}), 1, 0},
      {67, Join({{200, 3}, SetBytes(c)}), 32, 0},
      {59, {}, 2, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE("entry " + std::to_string(k.entry));
    tick = 0;
    int quiet = 0;
    auto defined = [&](Bytes left) {
      if (k.defined) left.resize(k.defined);
      return left;
    };
    const Bytes expected = defined(Call(k.entry, k.image, k.leaves, k.b, &quiet));
    const Bytes stored = Peek(0x7A00, 300);
    // The handler takes about 80 cycles: between two interrupts the entry runs on
    // for 20 to 53 cycles, and the first comes 30 to 63 cycles after the timer is set,
    // so the interrupts fall at other places in every round.
    for (int period = 100; period <= 133; period += 3) {
      SCOPED_TRACE("every " + std::to_string(period) + " cycles");
      tick = period;
      Poke(0x701A, Word(0));
      int flags = 0;
      EXPECT_EQ(defined(Call(k.entry, k.image, k.leaves, k.b, &flags)), expected);
      EXPECT_EQ(flags & 0x0F, quiet & 0x0F) << "the flags of a comparison";
      EXPECT_EQ(Peek(0x7A00, 300), stored);
      Bytes ticks = Peek(0x701A, 2);
      EXPECT_GT(ticks[0] << 8 | ticks[1], 0) << "no interrupt came";
    }
  }
}

// Pascal programs whose records, arrays, sets, strings and pointers go through the
// memory entries, with what each must print.
TEST_F(PascalRunTest, StructuredValuesStringsAndPointersPrintWhatTheyShould) {
  struct Case {
    const char* what;
    std::string source, output;
  };
  const Case cases[] = {
      {"records and arrays: assignment and comparison",
       Lines({"PROGRAM R;", "TYPE PUNKT = RECORD X, Y: INTEGER; N: CHAR END;",
              "     FELD = ARRAY [1..200] OF INTEGER;", "VAR A, B: PUNKT; F, G: FELD; I: INTEGER;",
              "BEGIN", "  A.X := 1; A.Y := -2; A.N := 'a';", "  B := A;",
              "  WRITEINT(B.X, 3); WRITEINT(B.Y, 3); WRITECHR(B.N);",
              "  IF A = B THEN WRITESTR(' gleich', 0);", "  B.N := 'b';",
              "  IF A <> B THEN WRITESTR(' ungleich', 0);", "  IF A < B THEN WRITESTR(' kleiner', 0);",
              "  WRITELN;", "  FOR I := 1 TO 200 DO F[I] := I * 3;", "  G := F;",
              "  WRITEINT(G[1], 4); WRITEINT(G[200], 4);", "  IF F = G THEN WRITESTR(' gleich', 0);",
              "  G[200] := 0;", "  IF F <> G THEN WRITESTR(' ungleich', 0);", "  WRITELN", "END."}),
       "  1 -2a gleich ungleich kleiner\r\n   3 600 gleich ungleich\r\n"},
      {"sets: constructors, operations, relations, IN at both ends",
       Lines({"PROGRAM S;", "TYPE MENGE = SET OF 0..255;", "VAR A, B: MENGE;",
              "PROCEDURE ZEIGE(M: MENGE);", "VAR I: INTEGER; E: BYTE;", "BEGIN", "  WRITECHR('[');",
              "  FOR I := 0 TO 255 DO BEGIN E := I; IF E IN M THEN WRITEINT(I, 4) END;", "  WRITECHR(']'); WRITELN",
              "END;", "BEGIN", "  A := [1, 3..5, 255];", "  B := [0, 4..6];",
              "  ZEIGE(A + B); ZEIGE(A - B); ZEIGE(A * B); ZEIGE([]); ZEIGE([7..2]);",
              "  IF [3, 4] <= A THEN WRITESTR('ja', 0);",
              "  IF A >= [0] THEN WRITESTR(' nein', 0) ELSE WRITESTR(' auch', 0);",
              "  IF A = [255, 1, 3, 4, 5] THEN WRITESTR(' gleich', 0);",
              "  IF A <> B THEN WRITESTR(' ungleich', 0);", "  WRITELN", "END."}),
       "[   0   1   3   4   5   6 255]\r\n[   1   3 255]\r\n[   4   5]\r\n[]\r\n[]\r\n"
       "ja auch gleich ungleich\r\n"},
      {"string parameters and string functions, cut at 79",
       Lines({"PROGRAM T;", "VAR S: STRING;", "FUNCTION DOPPELT(X: STRING): STRING;",
              "BEGIN DOPPELT := CONCAT(X, X) END;", "PROCEDURE ZEIGE(X: STRING; N: INTEGER);",
              "BEGIN WRITESTR(X, 0); WRITEINT(LENGTH(X), N); WRITELN END;", "BEGIN", "  S := 'abc';",
              "  ZEIGE(S, 3);", "  ZEIGE(DOPPELT(S), 3);", "  ZEIGE(DOPPELT(DOPPELT('xy')), 3);",
              "  ZEIGE('', 2);", "  S := DOPPELT('0123456789012345678901234567890123456789');",
              "  ZEIGE(S, 3)", "END."}),
       "abc  3\r\nabcabc  6\r\nxyxyxyxy  8\r\n 0\r\n"
       "0123456789012345678901234567890123456789012345678901234567890123456789012345678 79\r\n"},
      {"pointers: a list on the heap, MEMAVAIL, MARK and RELEASE",
       Lines({"PROGRAM H;", "TYPE ZEIGER = ^KNOTEN;", "     KNOTEN = RECORD WERT: INTEGER; NAECHST: ZEIGER END;",
              "VAR KOPF, K, MARKE: ZEIGER; I, FREI: INTEGER;", "BEGIN", "  FREI := MEMAVAIL;",
              "  KOPF := NIL;", "  MARK(MARKE);", "  FOR I := 1 TO 5 DO", "  BEGIN",
              "    NEW(K); K^.WERT := I * I; K^.NAECHST := KOPF; KOPF := K", "  END;",
              "  WRITEINT(FREI - MEMAVAIL, 4);", "  K := KOPF;",
              "  WHILE K <> NIL DO BEGIN WRITEINT(K^.WERT, 3); K := K^.NAECHST END;",
              "  WRITELN;", "  RELEASE(MARKE);", "  WRITEINT(FREI - MEMAVAIL, 4);", "  ALLOCATE(K, 100);",
              "  WRITEINT(FREI - MEMAVAIL, 4);", "  IF K = MARKE THEN WRITESTR(' wieder', 0);", "  WRITELN",
              "END."}),
       "  20 25 16  9  4  1\r\n   0 100 wieder\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Run(c.source), c.output);
  }
}

}  // namespace
}  // namespace tuko::test
