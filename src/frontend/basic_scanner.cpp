// The Basic scanner.
#include "frontend/basic_scanner.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "frontend/char_block.h"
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
    symbol[uint8_t('\r')] = BasLineEnd;
    symbol[uint8_t('\n')] = BasLineEnd;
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

// The second character of a word as an index: a letter, or 26 for any other.
unsigned SecondKey(uint8_t c) {
  const unsigned letter = unsigned(c - 'A');
  return letter < 26 ? letter : 26;
}

// The keywords as the name table holds them (cut to 9 characters), chained by length
// and first two letters: a lookup compares a word with one keyword at most, and most
// words find none to compare with at all.
struct KeywordIndex {
  static constexpr int8_t None = -1;
  int8_t head[NameMax + 1][26][27];
  int8_t next[101];
  uint8_t length[101];
  // The keywords as the index holds them, zero-filled to a block, to be compared with a
  // word in one go.
  char padded[101][CharBlockSize];

  KeywordIndex() {
    std::memset(head, None, sizeof head);
    // Each keyword goes to the end of its chain, so the first of two equal names wins,
    // as in the name table.
    for (int k = 100; k >= 0; --k) {
      const char* word = BasicKeywordList[k].word;
      length[k] = uint8_t(std::min(std::strlen(word), NameMax));
      int8_t& first = head[length[k]][word[0] - 'A'][SecondKey(uint8_t(word[1]))];
      next[k] = first;
      first = int8_t(k);
      std::memset(padded[k], 0, CharBlockSize);
      std::memcpy(padded[k], word, length[k]);
    }
  }
};

const KeywordIndex keywordIndex;

// The index in BasicKeywordList of the keyword a word is, or -1. The word must be
// followed by room for a whole block; what lies behind the word in it does not count.
int FindKeyword(const char* word, size_t length) {
  if (length < 2 || length > NameMax) return -1;  // no keyword has one letter
  const unsigned letter = unsigned(uint8_t(word[0]) - 'A');
  if (letter >= 26) return -1;
  for (int k = keywordIndex.head[length][letter][SecondKey(uint8_t(word[1]))];
       k != KeywordIndex::None; k = keywordIndex.next[k]) {
    if (SameStart(LoadBlock(keywordIndex.padded[k]), LoadBlock(word), unsigned(length)))
      return k;
  }
  return -1;
}

void ScanWord(SourceState& s) {
  char word[WordMax];
  size_t n = 0;
  word[n++] = tables.upper[s.CurChar];
  uint8_t c;
  // A word that ends within the next block of the buffer is taken in one go.
  const uint8_t* p = s.Next;
  const size_t room = size_t(s.Limit - p);
  const size_t run = room > 0 ? LeadingRun(NameCharMask(p)) : CharBlockSize;
  if (run < CharBlockSize && run < room) {
    StoreBlock(UpperName(uint8_t(word[0]), p), word);
    n += run;
    NextCharFrom(s, p + run);
    c = s.CurChar;
  } else {
    for (;;) {
      // The rest of the word straight from the buffer: none of its characters is a line
      // end, so NextChar would do nothing else for them.
      p = s.Next;
      while (p != s.Limit && tables.wordChar[*p]) {
        if (n < WordMax) word[n++] = tables.upper[*p];
        ++p;
      }
      NextCharFrom(s, p);
      c = s.CurChar;
      if (!tables.wordChar[c]) break;
      if (n < WordMax) word[n++] = tables.upper[c];
    }
  }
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
  const int k = FindKeyword(word, length);
  if (k >= 0) s.BasicToken = BasicKeywordList[k].code;
  static_assert(sizeof s.BasicNameText >= CharBlockSize && NameMax <= CharBlockSize);
  std::memcpy(s.BasicNameText, word, CharBlockSize);  // a fixed size copies fastest
  s.BasicNameLength = uint8_t(length);
}

void ScanNumber(SourceState& s) {
  s.BasicToken = BasInteger;
  // A hexadecimal number refused below is 0, not the value of the number before it.
  s.BasicValue = 0;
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
  // Digits alone, the common case, are counted up here; a point or an exponent, or
  // more digits than a host real holds exactly, go on as a real text.
  char digits[16];
  size_t n = 0;
  uint64_t whole = 0;
  uint8_t c = s.CurChar;
  do {
    digits[n++] = char(c);
    whole = whole * 10 + uint64_t(c - '0');
    NextChar(s);
    c = s.CurChar;
  } while (IsDigit(c) && n < 15);
  if (!IsDigit(c) && c != '.' && c != 'E' && c != 'e') {
    s.BasicValue = double(whole);
    if (whole >= 65536) s.BasicToken = BasReal;
    return;
  }
  if (c == '.') {
    // The common real, digits, a point and digits ending before an exponent, is worked
    // out here when the buffer holds it whole and it has no more digits than a host
    // real holds exactly.
    const uint8_t* p = s.Next;
    uint64_t scaled = whole;
    int fraction = 0;
    while (p != s.Limit && IsDigit(*p) && n + size_t(fraction) < 15) {
      scaled = scaled * 10 + uint64_t(*p - '0');
      ++fraction;
      ++p;
    }
    if (p != s.Limit && !IsDigit(*p) && *p != 'E' && *p != 'e') {
      NextCharFrom(s, p);
      const double value = ShortRealValue(scaled, fraction);
      s.BasicValue = value;
      if (value >= 65536 || value != std::floor(value)) s.BasicToken = BasReal;
      return;
    }
  }
  PushBackChar(s);  // ExtendRealText reads on from the character after the digits
  std::string text(digits, n);
  bool huge = false;
  const double value = ExtendRealText(s, text, RealPhase::Integer, huge);
  s.BasicValue = value;
  if (value >= 65536 || value <= -32768 || value != std::floor(value)) s.BasicToken = BasReal;
}

}  // namespace

bool LookupBasicKeyword(std::string_view word, uint8_t& code) {
  char block[CharBlockSize] = {};
  std::memcpy(block, word.data(), std::min(word.size(), size_t(CharBlockSize)));
  const int k = FindKeyword(block, word.size());
  if (k < 0) return false;
  code = BasicKeywordList[k].code;
  return true;
}

void BuildBasicKeywords(NameTable& keywords) {
  for (const BasicKeyword& k : BasicKeywordList) InsertName(keywords, k.word, k.code, 0);
}

void NextBasicToken(SourceState& s) {
  if (!s.NoError) {
    s.BasicToken = BasUnknown;
    s.CurChar = 0;
    return;
  }
  if (s.CurChar == ' ') {
    // A run of blanks straight from the buffer.
    const uint8_t* p = s.Next;
    for (size_t room; (room = size_t(s.Limit - p)) > 0;) {
      const size_t run = LeadingRun(CharMask(p, ' '));
      p += std::min(run, room);
      if (run < CharBlockSize) break;
    }
    NextCharFrom(s, p);
    while (s.CurChar == ' ') NextChar(s);
  }
  const uint8_t c = s.CurChar;
  if (IsDigit(c) || c == '$') {
    ScanNumber(s);
  } else if (tables.letter[c]) {
    ScanWord(s);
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
