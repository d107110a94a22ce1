// Programs of random words and symbols: the compiler ends every one of them with
// either a code image or a message, never a crash (the sanitizer build checks memory).
#include <gtest/gtest.h>

#include <cstdint>

#include "basic_helper.h"

namespace tuko::test {
namespace {

const char* const Pieces[] = {
    "A", "B%", "C$", "X(", "T%(", "S$(", "1", "-", "+", "*", "/", "=", "<", ">", "<>", "(",
    ")", ",", ";", ":", "\\", "\"AB\"", "\"", "$FF", "2.5", "40000", "\r\n", "\r\n10 ",
    "L:", "GOTO", "GOSUB", "RETURN", "IF", "IFL", "THEN", "ELSE", "ENDIF", "FOR", "TO",
    "STEP", "NEXT", "WHILE", "WEND", "REPEAT", "UNTIL", "ON", "PRINT", "INPUT", "GET",
    "READ", "DATA", "RESTORE", "DIM", "DEF", "FN(", "LET", "INC", "DEC", "POKE", "CALL",
    "END", "STOP", "REM", "STRLENGTH", "AND", "OR", "NOT", "MOD", "DIV", "SIN(", "PEEK(",
    "ABS(", "SQR(", "LEN(", "ASC(", "ADDR(", "CHR$", "STR$(", "LEFT$(", "RIGHT$(", "MID$(",
    "SPC(", "KEYPRESS", "AWAITED", "BITAND(", "EEPROMRREAD(", "EEPROMSREAD", "GOTOXY",
    "DELAY", "INITTASK", "SETCLOCK", "READCLOCK", "ASSEMBLER\r\n NOP\r\nENDASS\r\n",
    "NOLIST", "TRON", "RETURNI", "ENDTASK",  // no LISTP: the printer stays untouched
};

TEST(Robustness, RandomProgramsEndWithCodeOrAMessage) {
  uint64_t state = 0x9E3779B97F4A7C15ull;
  auto next = [&state] {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return uint32_t(state >> 32);
  };
  TempDir dir;
  for (int program = 0; program < 500; ++program) {
    std::string text;
    const int length = 1 + int(next() % 40);
    for (int i = 0; i < length; ++i) {
      text += Pieces[next() % (sizeof Pieces / sizeof Pieces[0])];
      text += next() % 3 ? " " : "";
    }
    Compiled r;
    CompileBody(text, r, 0xA000, &dir);
    EXPECT_TRUE(r.ok || !r.message.empty()) << text;
  }
}

}  // namespace
}  // namespace tuko::test
