// The Basic scanner.
#include "frontend/basic_scanner.h"

#include <cmath>
#include <cstring>
#include <string>

#include "frontend/real_text.h"

namespace tuko {

const BasicKeyword BasicKeywordList[101] = {
    {"LISTP", 0},        {"END", 2},          {"LET", 3},          {"DEF", 4},
    {"RETURN", 6},       {"RETURNI", 7},      {"PRINT", 8},        {"GOTOXY", 9},
    {"EEPROMPROG", 10},  {"EEPROMWPROG", 12}, {"EEPROMWREAD", 13}, {"EEPROMRPROG", 14},
    {"EEPROMRREAD", 15}, {"EEPROMSPROG", 16}, {"EEPROMSREAD", 17}, {"POKE", 18},
    {"WPOKE", 19},       {"CALL", 20},        {"GOTO", 21},        {"GOSUB", 22},
    {"REM", 23},         {"INPUT", 24},       {"GET", 25},         {"READ", 26},
    {"DATA", 27},        {"INC", 28},         {"DEC", 29},         {"RESTORE", 30},
    {"FOR", 31},         {"REPEAT", 32},      {"IF", 33},          {"IFL", 34},
    {"WHILE", 35},       {"ON", 36},          {"STOP", 37},        {"INCLUDE", 38},
    {"DIM", 39},         {"ASSEMBLER", 40},   {"TRON", 41},        {"TROFF", 42},
    {"DELAY", 43},       {"SETCLOCK", 44},    {"READCLOCK", 45},   {"LCDINIT", 46},
    {"COPRESET", 47},    {"STRLENGTH", 53},   {"ENDTASK", 54},     {"SLEEP", 55},
    {"WAIT", 56},        {"SEND", 57},        {"INITINT", 58},     {"INITTASK", 59},
    {"EXITINT", 60},     {"NOLIST", 61},      {"SIN", 63},         {"COS", 64},
    {"TAN", 65},         {"ASN", 66},         {"ACS", 67},         {"ATN", 68},
    {"EXP", 69},         {"LN", 70},          {"SQRT", 71},        {"FRAC", 72},
    {"TRUNC", 73},       {"SGN", 74},         {"VAL", 75},         {"ABS", 76},
    {"SQR", 77},         {"PEEK", 78},        {"LEN", 79},         {"ASC", 80},
    {"POS", 81},         {"ADDR", 82},        {"KEYPRESS", 83},    {"READTIMER", 84},
    {"AWAITED", 85},     {"BITAND", 86},      {"BITOR", 87},       {"BITEOR", 88},
    {"BITNOT", 89},      {"WPEEK", 90},       {"CHR$", 91},        {"STR$", 92},
    {"LEFT$", 93},       {"RIGHT$", 94},      {"MID$", 95},        {"SPC", 96},
    {"TO", 97},          {"STEP", 98},        {"NEXT", 99},        {"WEND", 100},
    {"UNTIL", 101},      {"THEN", 102},       {"ELSE", 103},       {"ENDIF", 104},
    {"NOT", 105},        {"AND", 106},        {"OR", 107},         {"MOD", 113},
    {"DIV", 114},
};

namespace {

constexpr size_t WordMax = 80;

struct CharTables {
  uint8_t symbol[256];   // the code of a single-character symbol
  bool wordChar[256];    // letters, digits and "_"
  bool letter[256];
  char upper[256];

  CharTables() {
    std::memset(symbol, BasUnknown, sizeof symbol);
    symbol[uint8_t(':')] = BasColon;
    symbol[uint8_t('?')] = BasPrint;
    symbol['\r'] = BasLineEnd;
    symbol['\n'] = BasLineEnd;
    symbol[uint8_t('+')] = BasPlus;
    symbol[uint8_t('-')] = BasMinus;
    symbol[uint8_t('*')] = BasStar;
    symbol[uint8_t('/')] = BasSlash;
    symbol[uint8_t('=')] = BasEqual;
    symbol[uint8_t(';')] = BasSemicolon;
    symbol[uint8_t(',')] = BasComma;
    symbol[uint8_t('(')] = BasLeftParen;
    symbol[uint8_t(')')] = BasRightParen;
    symbol[uint8_t('"')] = BasQuote;
    symbol[uint8_t('\\')] = BasBackslash;
    for (int c = 0; c < 256; ++c) {
      letter[c] = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
      wordChar[c] = letter[c] || IsDigit(uint8_t(c)) || c == '_';
      upper[c] = char(c >= 'a' && c <= 'z' ? c - 32 : c);
    }
  }
};

const CharTables tables;

void ScanWord(SourceState& s, const NameTable& keywords) {
  char word[WordMax];
  size_t n = 0;
  uint8_t c = s.CurChar;
  do {
    if (n < WordMax) word[n++] = tables.upper[c];
    NextChar(s);
    c = s.CurChar;
  } while (tables.wordChar[c]);
  // The type suffix goes at the end of a word of up to 8 characters, else in the ninth
  // place.
  size_t length = n < NameMax ? n : NameMax;
  s.BasicToken = BasRealName;
  if (c == '$' || c == '%') {
    s.BasicToken = c == '$' ? BasStringName : BasIntegerName;
    NextChar(s);
    if (n >= NameMax) length = NameMax - 1;
    word[length++] = char(c);
  }
  uint8_t kind;
  uint16_t value;
  if (LookupName(keywords, std::string_view(word, length), kind, value)) s.BasicToken = kind;
  s.BasicName.assign(word, length);
}

void ScanNumber(SourceState& s) {
  s.BasicToken = BasInteger;
  if (s.CurChar == '$') {
    NextChar(s);
    if (HexValue(tables.upper[s.CurChar]) < 0) {
      ReportError(s, "Hexziffer erwartet");
      return;
    }
    uint32_t value = 0;
    int h;
    while ((h = HexValue(s.CurChar)) >= 0) {
      if (value <= 0xFFFFF) value = value * 16 + uint32_t(h);  // stays above 65535
      NextChar(s);
    }
    if (value > 65535) ReportError(s, "Hexzahl zu gro\xE1");
    else s.BasicValue = value;
    return;
  }
  std::string text(1, char(s.CurChar));
  bool huge = false;
  const double value = ExtendRealText(s, text, RealPhase::Integer, huge);
  s.BasicValue = value;
  if (value >= 65536 || value <= -32768 || value != std::floor(value)) s.BasicToken = BasReal;
}

}  // namespace

void BuildBasicKeywords(NameTable& keywords) {
  for (const BasicKeyword& k : BasicKeywordList) InsertName(keywords, k.word, k.code, 0);
}

void NextBasicToken(SourceState& s, const NameTable& keywords) {
  if (!s.NoError) {
    s.BasicToken = BasUnknown;
    s.CurChar = 0;
    return;
  }
  while (s.CurChar == ' ') NextChar(s);
  const uint8_t c = s.CurChar;
  if (IsDigit(c) || c == '$') {
    ScanNumber(s);
  } else if (tables.letter[c]) {
    ScanWord(s, keywords);
  } else if (c == 0 && s.AtTextEnd) {
    s.BasicToken = BasTextEnd;
  } else if (c == '<') {
    NextChar(s);
    s.BasicToken = BasLess;
    if (s.CurChar == '>') s.BasicToken = BasNotEqual;
    else if (s.CurChar == '=') s.BasicToken = BasLessEqual;
    if (s.BasicToken != BasLess) NextChar(s);
  } else if (c == '>') {
    NextChar(s);
    s.BasicToken = BasGreater;
    if (s.CurChar == '=') {
      s.BasicToken = BasGreaterEqual;
      NextChar(s);
    }
  } else {
    // A NUL byte inside the text is an unrecognised character, not its end.
    s.BasicToken = tables.symbol[c];
    NextChar(s);
  }
}

}  // namespace tuko
