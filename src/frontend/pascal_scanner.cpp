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

// A letter as an index, 26 for any other character.
unsigned LetterKey(uint8_t c) {
  const unsigned letter = unsigned(c - 'A');
  return letter < 26 ? letter : 26;
}

struct CharTables {
  uint8_t symbol[256];   // the code of a single-character symbol
  CharKind kind[256];
  bool identChar[256];   // letters, digits and "_"
  char upper[256];
  // The keyword of each name length, first letter and letter at keyPlace: no two
  // keywords share a slot, so a lookup compares a name with exactly one entry, without
  // a branch on whether there is one. Empty slots hold NoKeyword, whose entry matches
  // no name.
  static constexpr uint8_t NoKeyword = 37;
  uint8_t slot[PascalNameMax + 1][26][27];
  // Where the letter is that tells keywords of the same length and first letter apart:
  // the third (RECORD, REPEAT), the second in a word of two (IF, IN). A table, as a
  // test of the length would be a branch.
  uint8_t keyPlace[PascalNameMax + 1];
  // The keywords zero-filled to a block, to be compared with a name in one go, and
  // their codes.
  char padded[38][CharBlockSize];
  PascalSymbol code[38];
  // The second characters that make a two-character symbol of a first one, and the
  // symbols they make ("<" has two); indexed by the first one's code, PasGreater the
  // highest.
  uint8_t pairChar[2][PasGreater + 1] = {};
  uint8_t pairCode[2][PasGreater + 1];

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
    std::memset(pairCode, NoSymbol, sizeof pairCode);
    const struct { uint8_t first, second, code; } pairs[] = {
        {PasColon, '=', PasBecomes},      {PasLeftParen, '*', PasCommentOpen},
        {PasStar, ')', PasCommentClose},  {PasLess, '=', PasLessEqual},
        {PasGreater, '=', PasGreaterEqual}, {PasPeriod, '.', PasRange},
    };
    for (const auto& pair : pairs) {
      pairChar[0][pair.first] = pair.second;
      pairCode[0][pair.first] = pair.code;
    }
    pairChar[1][PasLess] = '>';
    pairCode[1][PasLess] = PasNotEqual;
    for (size_t length = 0; length <= PascalNameMax; ++length)
      keyPlace[length] = length > 2 ? 2 : 1;
    std::memset(slot, NoKeyword, sizeof slot);
    std::memset(padded, 0, sizeof padded);
    padded[NoKeyword][0] = 1;  // no name starts so, not even an empty one
    code[NoKeyword] = PasIdent;
    for (int k = 0; k < 37; ++k) {
      const char* word = PascalKeywords[k].word;
      const size_t length = std::strlen(word);
      slot[length][word[0] - 'A'][LetterKey(uint8_t(word[keyPlace[length]]))] = uint8_t(k);
      std::memcpy(padded[k], word, length);
      code[k] = PascalKeywords[k].code;
    }
  }
};

const CharTables tables;

// The keyword code of an upper-case name of at most PascalNameMax characters, or
// PasIdent. The name comes as a block, of which only its own characters count, with
// its first letter and its letter at keyPlace.
PascalSymbol FindKeyword(CharBlock name, uint8_t first, uint8_t keyLetter, size_t length) {
  const unsigned letter = unsigned(first - 'A');
  if (letter >= 26) return PasIdent;
  const unsigned k = tables.slot[length][letter][LetterKey(keyLetter)];
  const unsigned compared = unsigned(std::min(length, size_t(CharBlockSize)));
  // Keyword or name is hard to foretell, so the choice is made without a branch.
  const uint8_t hit =
      uint8_t(-uint8_t(SameStart(LoadBlock(tables.padded[k]), name, compared)));
  return PascalSymbol((tables.code[k] & hit) | (PasIdent & ~hit));
}

void ScanIdentifier(SourceState& s) {
  static_assert(sizeof s.PascalNameText >= std::max(PascalNameMax, size_t(CharBlockSize)));
  const uint8_t first = uint8_t(tables.upper[s.CurChar]);
  // A name that ends within the next block of the buffer is taken in one go.
  const uint8_t* p = s.Next;
  const size_t room = size_t(s.Limit - p);
  if (room > 0) {
    const size_t run = LeadingRun(NameCharMask(p));
    if (run < CharBlockSize && run < room) {
      const CharBlock name = UpperName(first, p);
      const size_t n = 1 + run;
      StoreBlock(name, s.PascalNameText);
      s.PascalNameLength = uint8_t(n);
      s.PascalToken =
          FindKeyword(name, first, uint8_t(tables.upper[p[tables.keyPlace[n] - 1]]), n);
      NextCharFrom(s, p + run);
      return;
    }
  }
  char* name = s.PascalNameText;
  size_t n = 0;
  name[n++] = char(first);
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
  s.PascalToken =
      FindKeyword(LoadBlock(name), first, uint8_t(name[tables.keyPlace[n]]), n);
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
  uint8_t two = next == tables.pairChar[0][code] ? tables.pairCode[0][code] : NoSymbol;
  if (next == tables.pairChar[1][code]) two = tables.pairCode[1][code];
  if (two != NoSymbol) {
    code = two;
    NextChar(s);
  }
  s.PascalToken = code;
}

// One token, without the handling of comments.
[[gnu::always_inline]] inline void ScanSymbol(SourceState& s, bool inComment) {
  if (!s.NoError) {
    s.PascalToken = PasEnd;
    return;
  }
  const uint8_t* next = s.Next;
  if (next != s.Limit) {
    // One blank between tokens, the common case, is passed without a branch.
    const uint8_t following = *next;
    const uint8_t c = s.CurChar;
    const unsigned oneBlank = unsigned(c == ' ') & unsigned(following > 32);
    s.CurChar = uint8_t(c ^ ((c ^ following) & -oneBlank));
    s.Next = next + oneBlank;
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


}  // namespace

PascalSymbol LookupPascalKeyword(const char* word, size_t length) {
  if (length == 0 || length > PascalNameMax) return PasIdent;
  uint8_t block[CharBlockSize] = {};
  std::memcpy(block, word, std::min(length, size_t(CharBlockSize)));
  return FindKeyword(LoadBlock(block), block[0], block[tables.keyPlace[length]], length);
}

namespace {

// Comments are skipped here: they nest, each opening needs its own close. A depth
// count rather than a call for each level, so deep nesting costs no stack. The body of
// a comment is read in a function of its own, which keeps the path of the common token
// short.
[[gnu::noinline]] void SkipCommentBody(SourceState& s) {
  long depth = 1;  // the comments open around the reading position
  while (depth > 0) {
    ScanSymbol(s, true);
    const uint8_t token = s.PascalToken;
    if (token == PasCommentOpen && s.CurChar == '$') {
      IncludeDirective(s);  // ends with the include file's first token
      if (s.PascalToken == PasCommentClose) --depth;
    } else if (token == PasCommentOpen) {
      ++depth;
    } else if (token == PasCommentClose) {
      --depth;
    }
    if (!s.NoError) return;  // the token after the error is the end
  }
}

}  // namespace

void NextPascalToken(SourceState& s) {
  for (;;) {
    ScanSymbol(s, false);
    if (s.PascalToken != PasCommentOpen) return;
    if (s.CurChar == '$') {
      IncludeDirective(s);
      return;
    }
    SkipCommentBody(s);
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
