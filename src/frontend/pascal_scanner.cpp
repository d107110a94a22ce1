// The Pascal scanner.
#include "frontend/pascal_scanner.h"

#include <algorithm>
#include <cstring>

#include "frontend/char_block.h"
#include "frontend/real_text.h"

namespace tuko {

const PascalKeyword PascalKeywords[37] = {
    {"IN", PasIn},           {"AND", PasAnd},         {"OR", PasOr},
    {"NOT", PasNot},         {"MOD", PasMod},         {"DIV", PasDiv},
    {"ARRAY", PasArray},     {"RECORD", PasRecord},   {"SET", PasSet},
    {"PROGRAM", PasProgram}, {"PROCEDURE", PasProcedure}, {"TASK", PasTask},
    {"INTERRUPT", PasInterrupt}, {"FUNCTION", PasFunction}, {"CONST", PasConst},
    {"TYPE", PasType},       {"VAR", PasVar},         {"LABEL", PasLabel},
    {"BEGIN", PasBegin},     {"END", PasEnd},         {"WHILE", PasWhile},
    {"DO", PasDo},           {"FOR", PasFor},         {"TO", PasTo},
    {"DOWNTO", PasDownto},   {"REPEAT", PasRepeat},   {"UNTIL", PasUntil},
    {"IF", PasIf},           {"THEN", PasThen},       {"ELSE", PasElse},
    {"CASE", PasCase},       {"OF", PasOf},           {"FORWARD", PasForward},
    {"GOTO", PasGoto},       {"TRON", PasTron},       {"TROFF", PasTroff},
    {"ASSEMBLER", PasAssembler},
};

namespace {

constexpr uint8_t NoSymbol = 0xFF;

// What a character starts, so that a token is told by one look at its first character.
enum CharKind : uint8_t { StartsNothing, StartsSymbol, StartsNumber, StartsName };

// The second character of a name as an index: a letter, or 26 for any other.
unsigned SecondKey(uint8_t c) {
  const unsigned letter = unsigned(c - 'A');
  return letter < 26 ? letter : 26;
}

struct CharTables {
  uint8_t symbol[256];   // the code of a single-character symbol
  CharKind kind[256];
  bool identChar[256];   // letters, digits and "_"
  char upper[256];
  // The keywords chained by length and first two letters: a lookup compares a name
  // with one keyword at most, and most names find no keyword to compare with at all.
  int8_t head[10][26][27];
  int8_t next[37];
  // The keywords zero-filled to a block, to be compared with a name in one go.
  char padded[37][CharBlockSize];

  CharTables() {
    std::memset(symbol, NoSymbol, sizeof symbol);
    symbol[uint8_t(';')] = PasSemicolon;
    symbol[uint8_t('.')] = PasPeriod;
    symbol[uint8_t(':')] = PasColon;
    symbol[uint8_t(',')] = PasComma;
    symbol[uint8_t('(')] = PasLeftParen;
    symbol[uint8_t(')')] = PasRightParen;
    symbol[uint8_t('[')] = PasLeftBracket;
    symbol[uint8_t(']')] = PasRightBracket;
    symbol[uint8_t('{')] = PasCommentOpen;
    symbol[uint8_t('}')] = PasCommentClose;
    symbol[uint8_t('%')] = PasPercent;
    symbol[uint8_t('\'')] = PasApostrophe;
    symbol[uint8_t('*')] = PasStar;
    symbol[uint8_t('/')] = PasSlash;
    symbol[uint8_t('+')] = PasPlus;
    symbol[uint8_t('-')] = PasMinus;
    symbol[uint8_t('^')] = PasCaret;
    symbol[uint8_t('#')] = PasHash;
    symbol[uint8_t('<')] = PasLess;
    symbol[uint8_t('=')] = PasEqual;
    symbol[uint8_t('>')] = PasGreater;
    for (int c = 0; c < 256; ++c) {
      bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
      identChar[c] = letter || IsDigit(uint8_t(c)) || c == '_';
      upper[c] = char(c >= 'a' && c <= 'z' ? c - 32 : c);
      kind[c] = letter                           ? StartsName
                : IsDigit(uint8_t(c)) || c == '$' ? StartsNumber
                : symbol[c] != NoSymbol          ? StartsSymbol
                                                 : StartsNothing;
    }
    std::memset(head, -1, sizeof head);
    for (int k = 36; k >= 0; --k) {
      const char* word = PascalKeywords[k].word;
      int8_t& first = head[std::strlen(word)][word[0] - 'A'][SecondKey(uint8_t(word[1]))];
      next[k] = first;
      first = int8_t(k);
      std::memset(padded[k], 0, CharBlockSize);
      std::memcpy(padded[k], word, std::strlen(word));
    }
  }
};

const CharTables tables;

PascalSymbol FindKeyword(const char* word, size_t length);

void ScanIdentifier(SourceState& s) {
  static_assert(sizeof s.PascalNameText >= std::max(PascalNameMax, 1 + size_t(CharBlockSize)));
  char* name = s.PascalNameText;
  size_t n = 0;
  name[n++] = tables.upper[s.CurChar];
  // A name that ends within the next block of the buffer is taken in one go.
  const uint8_t* p = s.Next;
  const size_t room = size_t(s.Limit - p);
  if (room > 0) {
    const size_t run = LeadingRun(NameCharMask(p));
    if (run < CharBlockSize && run < room) {
      StoreUpper(p, name + 1);
      n += run;
      NextCharFrom(s, p + run);
      s.PascalNameLength = uint8_t(n);
      s.PascalToken = FindKeyword(name, n);
      return;
    }
  }
  for (;;) {
    // The rest of the name straight from the buffer: none of its characters is a line
    // end, so NextChar would do nothing else for them.
    p = s.Next;
    while (p != s.Limit && tables.identChar[*p]) {
      if (n < PascalNameMax) name[n++] = tables.upper[*p];
      ++p;
    }
    NextCharFrom(s, p);
    const uint8_t c = s.CurChar;
    if (!tables.identChar[c]) break;
    if (n < PascalNameMax) name[n++] = tables.upper[c];
  }
  s.PascalNameLength = uint8_t(n);
  s.PascalToken = FindKeyword(name, n);
}

// The decimal value with one more digit still fits in 32 bits.
bool Fits(uint32_t value, uint8_t digit) {
  return value <= 214748364u && value * 10 + uint32_t(digit - '0') <= 2147483647u;
}

void SetReal(SourceState& s, double real, bool inComment) {
  bool overflow = false;
  s.PascalReal = ToBoardReal(real, &overflow);
  s.PascalToken = PasReal;
  if (overflow && !inComment) ReportError(s, "Realzahl zu gro\xE1");
}

void ScanNumber(SourceState& s, bool inComment) {
  uint32_t value = 0;
  if (s.CurChar == '$') {
    // "$" and one to eight hexadecimal digits; "$" alone is the integer 0.
    NextChar(s);
    int digits = 0, h;
    while (digits < 8 && (h = HexValue(s.CurChar)) >= 0) {
      value = value * 16 + uint32_t(h);
      ++digits;
      NextChar(s);
    }
    s.PascalInt = uint16_t(value);
    s.PascalToken = PasInteger;
    return;
  }
  // Decimal digits while the value fits in 32 bits (at most 2147483647), the ones in
  // the buffer taken straight from there: none of them is a line end.
  do {
    value = value * 10 + uint32_t(s.CurChar - '0');
    const uint8_t* p = s.Next;
    while (p != s.Limit && IsDigit(*p) && Fits(value, *p)) {
      value = value * 10 + uint32_t(*p - '0');
      ++p;
    }
    NextCharFrom(s, p);
  } while (IsDigit(s.CurChar) && Fits(value, s.CurChar));
  s.PascalInt = uint16_t(value);
  s.PascalToken = PasInteger;
  if (s.CurChar != '.') return;
  // The common real, digits, a point and digits ending before an exponent, is worked
  // out here when the buffer holds it whole and it has no more digits than a host real
  // holds exactly.
  const uint8_t* p = s.Next;
  if (p != s.Limit && IsDigit(*p)) {
    int length = 1;
    for (uint32_t v = value; v >= 10; v /= 10) ++length;
    uint64_t scaled = value;
    int fraction = 0;
    while (p != s.Limit && IsDigit(*p) && length + fraction < 15) {
      scaled = scaled * 10 + uint64_t(*p - '0');
      ++fraction;
      ++p;
    }
    if (p != s.Limit && !IsDigit(*p) && *p != 'E' && *p != 'e') {
      NextCharFrom(s, p);
      SetReal(s, ShortRealValue(scaled, fraction), inComment);
      return;
    }
  }
  NextChar(s);
  PushBackChar(s);
  if (s.CurChar == '.') return;  // the integer before ".."
  std::string text = std::to_string(value);
  text += '.';
  bool huge = false;
  SetReal(s, ExtendRealText(s, text, RealPhase::Fraction, huge), inComment);
}

// White space and control characters before a token. Runs of them are taken straight
// from the buffer a block at a time, each CR counted as NextChar counts it.
void SkipBlanks(SourceState& s) {
  while (s.CurChar <= 32 && !s.AtTextEnd) {
    const uint8_t* p = s.Next;
    for (;;) {
      const size_t room = size_t(s.Limit - p);
      if (room == 0) break;
      const size_t run = LeadingRun(BlankMask(p));
      if (run >= room) {
        p = s.Limit;
        break;
      }
      p += run;
      if (run == CharBlockSize) continue;
      if (*p != '\r') break;
      CountLine(s);
      ++p;
    }
    NextCharFrom(s, p);
  }
}

// A symbol of one or two characters; CurChar is its first.
void ScanOperator(SourceState& s, uint8_t code) {
  NextChar(s);
  const uint8_t next = s.CurChar;
  uint8_t two = NoSymbol;
  switch (code) {
    case PasColon: if (next == '=') two = PasBecomes; break;
    case PasLeftParen: if (next == '*') two = PasCommentOpen; break;
    case PasStar: if (next == ')') two = PasCommentClose; break;
    case PasLess:
      if (next == '=') two = PasLessEqual;
      else if (next == '>') two = PasNotEqual;
      break;
    case PasGreater: if (next == '=') two = PasGreaterEqual; break;
    case PasPeriod: if (next == '.') two = PasRange; break;
    default: break;
  }
  if (two != NoSymbol) {
    code = two;
    NextChar(s);
  }
  s.PascalToken = code;
}

// One token, without the handling of comments.
void ScanSymbol(SourceState& s, bool inComment) {
  if (!s.NoError) {
    s.PascalToken = PasEnd;
    return;
  }
  if (s.CurChar <= 32) SkipBlanks(s);
  if (s.AtTextEnd) s.CurChar = '}';  // the end reads as endless comment closes
  const uint8_t c = s.CurChar;
  switch (tables.kind[c]) {
    case StartsName: ScanIdentifier(s); return;
    case StartsNumber: ScanNumber(s, inComment); return;
    case StartsSymbol: ScanOperator(s, tables.symbol[c]); return;
    default:
      s.PascalToken = PasUnknown;
      NextChar(s);
      return;
  }
}

// The word must be followed by room for a whole block; what lies behind the word in
// it does not count.
PascalSymbol FindKeyword(const char* word, size_t length) {
  if (length < 2 || length > 9) return PasIdent;  // no keyword has one letter
  const unsigned letter = unsigned(uint8_t(word[0]) - 'A');
  if (letter >= 26) return PasIdent;
  for (int k = tables.head[length][letter][SecondKey(uint8_t(word[1]))]; k >= 0;
       k = tables.next[k]) {
    if (SameStart(tables.padded[k], word, unsigned(length))) return PascalKeywords[k].code;
  }
  return PasIdent;
}

}  // namespace

PascalSymbol LookupPascalKeyword(const char* word, size_t length) {
  char block[CharBlockSize] = {};
  std::memcpy(block, word, std::min(length, size_t(CharBlockSize)));
  return FindKeyword(block, length);
}

// Comments are skipped here: they nest, each opening needs its own close. A depth
// count rather than a call for each level, so deep nesting costs no stack; and one
// loop round the scanning of a token, which is so read in one call.
void NextPascalToken(SourceState& s) {
  long depth = 0;  // the comments open around the reading position
  for (;;) {
    ScanSymbol(s, depth > 0);
    const uint8_t token = s.PascalToken;
    if (depth == 0) {
      if (token != PasCommentOpen) return;
      if (s.CurChar == '$') {
        IncludeDirective(s);
        return;
      }
      depth = 1;
    } else if (token == PasCommentOpen && s.CurChar == '$') {
      IncludeDirective(s);  // ends with the include file's first token
      if (s.PascalToken == PasCommentClose) --depth;
    } else if (token == PasCommentOpen) {
      ++depth;
    } else if (token == PasCommentClose) {
      --depth;
    }
    if (!s.NoError) depth = 0;  // the token after the error is the end
  }
}

std::string ReadPascalString(SourceState& s) {
  std::string result;
  bool lineEnd = false;
  while (s.CurChar != '\'') {
    // An apostrophe at the very end of a line opens a string that ends there too.
    int next = PeekChar(s);
    if (s.CurChar == '\r' || next == '\r' || next < 0) {
      lineEnd = true;
      break;
    }
    if (result.size() < 255) result += char(s.CurChar);
    NextChar(s);
  }
  if (lineEnd) ReportError(s, "String \x81" "berschreitet Zeilenende");
  NextChar(s);
  return result;
}

void IncludeDirective(SourceState& s) {
  if (s.InInclude || s.InDirective) {
    ReportError(s, "verschachtelte Include-Datei");
    return;
  }
  NextChar(s);
  if (s.CurChar == 'I') NextChar(s);
  else ReportError(s, "Option nicht definiert");
  if (!s.NoError) return;
  while (s.CurChar == ' ') NextChar(s);
  std::string name;
  while (s.CurChar != ' ' && !s.AtTextEnd) {
    if (name.size() < FileNameMax) name += char(s.CurChar);
    NextChar(s);
  }
  s.InDirective = true;
  NextPascalToken(s);
  s.InDirective = false;
  if (s.PascalToken != PasCommentClose) ReportError(s, "Kommentar nicht geschlossen");
  if (!s.NoError) return;
  if (!OpenIncludeFile(s, name)) {
    ReportError(s, "Include-Datei nicht gefunden");
    return;
  }
  NextPascalToken(s);
}

}  // namespace tuko
