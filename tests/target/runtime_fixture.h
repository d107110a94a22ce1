// What the run-time tests share: drivers that call an entry as the translators' code
// calls it, the exact value of a BoardReal, the exact sum as the oracle of the real
// entries, and Basic programs run through the menu with the PC as host.
#pragma once

#include <cmath>
#include <random>

#include "target_fixture.h"

namespace tuko::test {

// The driver: pushes a guard word, the operand at $7000 and, when $700E is non-zero,
// the second one at $7002, calls the entry whose address lies at $7006 and stores the
// word it leaves at $7004 (unless $700F says it leaves nothing), then the guard word at
// $7010. It also notes the stack pointer before ($700A) and after ($7008) and Y after
// the call ($700C), which the entry must keep.
inline const char* const kDriver =
    "         ORG  $A000\r\n"
    "START    TSX\r\n"
    "         STX  $700A\r\n"
    "         LDY  #$5A5A\r\n"
    "         LDX  #$C0DE\r\n"
    "         PSHX\r\n"
    "         LDX  $7000\r\n"
    "         PSHX\r\n"
    "         TST  $700E\r\n"
    "         BEQ  ONE\r\n"
    "         LDX  $7002\r\n"
    "         PSHX\r\n"
    "ONE      LDX  $7006\r\n"
    "         JSR  0,X\r\n"
    "         TST  $700F\r\n"
    "         BNE  GUARD\r\n"
    "         PULX\r\n"
    "         STX  $7004\r\n"
    "GUARD    PULX\r\n"
    "         STX  $7010\r\n"
    "         TSX\r\n"
    "         STX  $7008\r\n"
    "         STY  $700C\r\n"
    "         RTS\r\n"
    "         END\r\n";

// Lines of a source, CR LF ended.
inline std::string Lines(std::initializer_list<const char*> lines) {
  std::string text;
  for (const char* l : lines) text += std::string(l) + "\r\n";
  return text;
}

inline uint16_t Entry(int n) { return uint16_t(0x8000 + 3 * n); }

class RuntimeTest : public TargetTest {
 protected:
  void SetUp() override {
    Start();
    AssembleAndLoad("DRIVER.KTF", kDriver);
  }

  // One call of entry n with one or two operands; the word it left, if any.
  int Call(int n, int a, int b, bool two = true, bool result = true) {
    Send({0x00});
    SendWord(0x7000);
    Send({0x01, 16, (a >> 8) & 0xFF, a & 0xFF, (b >> 8) & 0xFF, b & 0xFF, 0, 0,
          Entry(n) >> 8, Entry(n) & 0xFF, 0, 0, 0, 0, 0, 0, two ? 1 : 0, result ? 0 : 1});
    StartAt(0xA000);
    HostLog log;
    EXPECT_EQ(Serve(log), 0) << "entry " << n << " did not return: " << log.text;
    std::vector<int> m = ReadMemory(0x7004, 14);
    EXPECT_EQ(m[12] << 8 | m[13], 0xC0DE) << "entry " << n << " took too much or too little";
    EXPECT_EQ(m[4] << 8 | m[5], m[6] << 8 | m[7]) << "entry " << n << " left the stack unbalanced";
    EXPECT_EQ(m[8] << 8 | m[9], 0x5A5A) << "entry " << n << " changed Y";
    return m[0] << 8 | m[1];
  }
};

// A BoardReal's exact value: sign, mantissa M (23 bits), exponent E; M / 2^23 * 2^E.
inline long double RealValue(const std::vector<int>& r) {
  int m = (r[0] & 0x7F) << 16 | r[1] << 8 | r[2];
  if ((r[0] & 0x7F) == 0) return 0;
  long double v = std::ldexp((long double)m, int8_t(r[3]) - 23);
  return r[0] & 0x80 ? -v : v;
}

inline std::vector<int> RandomReal(std::mt19937& random, int lowE, int highE) {
  std::uniform_int_distribution<int> mantissa(0x400000, 0x7FFFFF), exponent(lowE, highE), bit(0, 1);
  int m = mantissa(random);
  return {(bit(random) ? 0x80 : 0) | m >> 16, (m >> 8) & 0xFF, m & 0xFF, exponent(random) & 0xFF};
}

// FLOAT, TRUNC and the real comparison against the exact values on the host.
class RealEntryTest : public RuntimeTest {
 protected:
  void SetUp() override {
    Start();
    std::string source = "         ORG  $A200\r\n";
    const char* prologue = "         TSX\r\n         STX  $7020\r\n         LDY  #$5A5A\r\n"
                           "         LDX  #$C0DE\r\n         PSHX\r\n";
    source += prologue;  // $A200: FLOAT of the integer at $7000
    source += Lines({"         LDX  $7000", "         PSHX", "         JSR  $8060", "         PULX",
                     "         STX  $7010", "         PULX", "         STX  $7012", "         JMP  FIN",
                     "         ORG  $A240"});
    source += prologue;  // $A240: TRUNC of the real at $7000
    source += Lines({"         LDX  $7002", "         PSHX", "         LDX  $7000", "         PSHX",
                     "         JSR  $805D", "         PULX", "         STX  $7010", "         JMP  FIN",
                     "         ORG  $A280"});
    source += prologue;  // $A280: the real at $7000 compared with the one at $7004
    source += Lines({"         LDX  $7002", "         PSHX", "         LDX  $7000", "         PSHX",
                     "         LDX  $7006", "         PSHX", "         LDX  $7004", "         PSHX",
                     "         JSR  $808A", "         TPA", "         STAA $7010", "         JMP  FIN",
                     "         ORG  $A2C0"});
    source += prologue;  // $A2C0: the entry at $7008 on the reals at $7000 and $7004
    source += Lines({"         LDX  $7002", "         PSHX", "         LDX  $7000", "         PSHX",
                     "         LDX  $7006", "         PSHX", "         LDX  $7004", "         PSHX",
                     "         LDX  $7008", "         JSR  0,X", "         PULX", "         STX  $7010",
                     "         PULX", "         STX  $7012", "         JMP  FIN",
                     "         ORG  $A300", "FIN      PULX", "         STX  $7014", "         TSX",
                     "         STX  $7022", "         STY  $7024", "         RTS", "         END"});
    AssembleAndLoad("REALS.KTF", source);
  }

  // Writes the bytes at $7000, runs the routine at `start`; the 6 bytes from $7010.
  std::vector<int> Run(uint16_t start, const std::vector<int>& operands) {
    Send({0x00});
    SendWord(0x7000);
    Send({0x01, int(operands.size())});
    for (int b : operands) Send({b});
    StartAt(start);
    HostLog log;
    EXPECT_EQ(Serve(log), 0) << log.text;
    std::vector<int> m = ReadMemory(0x7010, 6);
    std::vector<int> frame = ReadMemory(0x7020, 6);
    EXPECT_EQ(m[4] << 8 | m[5], 0xC0DE) << "the entry took too much or too little";
    EXPECT_EQ(frame[0] << 8 | frame[1], frame[2] << 8 | frame[3]) << "the stack is unbalanced";
    EXPECT_EQ(frame[4] << 8 | frame[5], 0x5A5A) << "Y changed";
    return m;
  }
};

// u * 2^e, or a little more when `inexact` (bits below u were lost, not all zero),
// rounded once to the nearest BoardReal, a tie to the even mantissa; beyond the largest
// real the largest of the sign, below the smallest zero. When inexact, u needs 25 bits
// or more, so that the lost bits lie below the rounding bit.
inline std::vector<int> RoundToReal(bool negative, unsigned __int128 u, int e, bool inexact = false) {
  if (u == 0) return {0, 0, 0, 0};
  int length = 0;
  while (length < 128 && (u >> length) != 0) ++length;
  int shift = length - 23;
  unsigned __int128 q = shift > 0 ? u >> shift : u << -shift;
  if (shift > 0) {
    unsigned __int128 one = 1, r = u & ((one << shift) - 1), half = one << (shift - 1);
    if (r > half || (r == half && (inexact || (q & 1)))) ++q;
    if (q == (one << 23)) {
      q >>= 1;
      ++shift;
    }
  }
  int exponent = e + shift + 23;  // the value is q / 2^23 * 2^exponent
  if (exponent > 127) return {negative ? 0xFF : 0x7F, 0xFF, 0xFF, 0x7F};
  if (exponent < -128) return {0, 0, 0, 0};
  int m = int(q);
  return {(negative ? 0x80 : 0) | m >> 16, (m >> 8) & 0xFF, m & 0xFF, exponent & 0xFF};
}

// The sum of two BoardReals worked out exactly in integers and rounded once.
inline std::vector<int> ExactSum(const std::vector<int>& a, const std::vector<int>& b) {
  auto zero = [](const std::vector<int>& r) { return (r[0] & 0x7F) == 0; };
  if (zero(b)) return a;
  if (zero(a)) return b;
  auto mant = [](const std::vector<int>& r) { return (r[0] & 0x7F) << 16 | r[1] << 8 | r[2]; };
  int ea = int8_t(a[3]), eb = int8_t(b[3]);
  if (ea - eb > 90) return a;  // b is far below half of a's last place
  if (eb - ea > 90) return b;
  int emin = std::min(ea, eb);
  __int128 sa = __int128(mant(a)) << (ea - emin), sb = __int128(mant(b)) << (eb - emin);
  __int128 sum = (a[0] & 0x80 ? -sa : sa) + (b[0] & 0x80 ? -sb : sb);
  return RoundToReal(sum < 0, sum < 0 ? -sum : sum, emin - 23);
}

// Small programs through a compiler of the menu and the menu's X with the PC as host:
// each prints what its run-time entries make of the values.
class ProgramRunTest : public TargetTest {
 protected:
  // Translates `source`, saved as `name`, with the menu's `key` (B or P) and runs it in
  // RAM; the text the host showed.
  std::string RunWith(char key, const char* name, const std::string& source, const std::string& keys) {
    Start();
    dir.Write(name, source);
    session.files.TextName = UpperCase(dir.Path(name));
    session.files.TextPath = dir.Path(name);
    session.files.TextChosen = true;
    RunMenuKey(session, key);
    EXPECT_TRUE(session.files.CodeChosen) << session.messages.Get(5);
    if (!session.files.CodeChosen) return "";
    HostLog log;
    log.keys = keys;
    int report = -1;
    this->keys.Answer("H");
    RunInRam(screen, session.files, session.config, session.messages,
             [&](Screen&, BoardPort& p) {
               std::swap(port, p);
               report = Serve(log);
               std::swap(port, p);
               return report == 0;
             });
    EXPECT_EQ(report, 0) << log.text;
    return log.text;
  }
};

// Basic programs, translated with the menu's B.
class BasicRunTest : public ProgramRunTest {
 protected:
  std::string Run(const std::string& source, const std::string& keys = "") {
    return RunWith('B', "PROG.KTF", source, keys);
  }
};

// Pascal programs, translated with the menu's P.
class PascalRunTest : public ProgramRunTest {
 protected:
  std::string Run(const std::string& source, const std::string& keys = "") {
    return RunWith('P', "PROG.PAS", source, keys);
  }
};

}  // namespace tuko::test
