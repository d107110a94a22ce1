// The assembler's character layer, operands and expressions, emission with the listing
// bytes, and the definition of labels.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>

#include "assembler/asm_state.h"
#include "frontend/char_block.h"
#include "platform/printer.h"

namespace tuko {

// ---- Characters ------------------------------------------------------------------

// The end of an include file, and the character 0.
void AsmReadCharSlow(AsmState& s, bool wasInInclude) {
  uint8_t c = s.Source.CurChar;
  if (wasInInclude && !s.Source.InInclude && s.CurrentChar != 13 && s.CurrentChar != 10 &&
      s.Source.NoError) {
    // The include file's last line had no line end: close it here, so it does not run
    // on into the main file's next line.
    PushBackChar(s.Source);
    c = 13;
  }
  if (c == 0) {
    // A zero byte inside the file would otherwise end the text unnoticed and leave a
    // code file of what came before it.
    if (s.Source.NoError && !s.Source.AtTextEnd)
      ReportError(s, "Zeichen mit Code 0 im Text nicht erlaubt");
    s.SourceEnded = true;
    c = 13;
  }
  s.CurrentChar = c;
}

void AsmNextCharGeneral(AsmState& s, SourceState& source) {
  AsmReadChar(s, source);
  if (s.CurrentChar == 10) AsmReadChar(s, source);
}

// The scans of runs, and the words.
namespace {

bool InRun(uint8_t c) { return c != '\r' && c != '\n' && c != 0; }

// The classes of the characters the loops ask about most, one look-up a character.
enum : uint8_t { ClassName = 1, ClassWordEnd = 2, ClassControl = 4 };
struct CharClassTable {
  uint8_t of[256] = {};
  constexpr CharClassTable() {
    for (int c = 1; c < ' '; ++c) of[c] = ClassControl;
    for (int c = '0'; c <= '9'; ++c) of[c] = ClassName;
    for (int c = 'A'; c <= 'Z'; ++c) of[c] = of[c + 32] = ClassName;
    of[uint8_t('@')] = of[uint8_t('_')] = ClassName;
    for (int c : {'\r', '\n', '\0', ' ', ';'}) of[c] = ClassWordEnd;
  }
};
constexpr CharClassTable CharClass;

// The scans below test eight bytes at once where they can. A byte b of a word x is
// flagged by (x - n * Ones) & ~x & Highs when b < n (n at most 128); a borrow can only
// flag bytes above the lowest flagged one, so that one is the first byte below n.
constexpr uint64_t Ones = 0x0101010101010101ull, Highs = 0x8080808080808080ull;
constexpr bool LittleEndian = std::endian::native == std::endian::little;

uint64_t Load8(const uint8_t* p) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}

}  // namespace

const uint8_t* RunEnd(const uint8_t* p, const uint8_t* limit) {
  // Sixteen bytes at a time: the rest of a line is most often a comment of some tens of
  // characters.
  while (limit - p >= 16) {
    const unsigned ends = CharMask(p, '\r', '\n', 0);
    if (ends != 0) return p + std::countr_zero(ends);
    p += 16;
  }
  if constexpr (LittleEndian) {
    // Every run end (CR, LF, 0) is below 14; a tab or another control character found
    // so is passed.
    while (limit - p >= 8) {
      uint64_t v = Load8(p);
      uint64_t below = (v - 14 * Ones) & ~v & Highs;
      if (below == 0) {
        p += 8;
        continue;
      }
      p += std::countr_zero(below) / 8;
      if (!InRun(*p)) return p;
      ++p;
    }
  }
  while (p != limit && InRun(*p)) ++p;
  return p;
}

const uint8_t* BlanksEnd(const uint8_t* p, const uint8_t* limit) {
  if constexpr (LittleEndian) {
    for (; limit - p >= 8; p += 8) {
      uint64_t other = Load8(p) ^ ' ' * Ones;  // 0 in the blank bytes
      if (other != 0) return p + std::countr_zero(other) / 8;
    }
  }
  while (p != limit && *p == ' ') ++p;
  return p;
}

void KeepComment(AsmState& s) {
  SourceState& source = s.Source;
  while (s.CurrentChar != 13) {
    if (s.LineComment.size() < AsmWordMax) s.LineComment += char(s.CurrentChar);
    AsmNextChar(s, source);
  }
}

namespace {

// The packed form of a word of 1 to 8 characters from its first eight bytes as loaded.
uint64_t PackedBytes(uint64_t bytes, size_t length) {
  if constexpr (LittleEndian) bytes = __builtin_bswap64(bytes);
  return bytes & ~uint64_t(0) << (64 - 8 * length);
}

uint64_t PackedWord(const char* word, size_t length) {
  if (length == 0 || length > 8) return 0;
  return PackedBytes(Load8(reinterpret_cast<const uint8_t*>(word)), length);
}

// A word that ends within the sixteen characters at Next, as most do, found and
// upper-cased in one block; its first character is CurrentChar.
struct ShortWord {
  char text[16];   // the word from its first character on, upper case
  size_t length;   // with the first character
  uint8_t end;     // the blank, ";" or CR after it
  uint8_t control; // the first control character in the word, 0 for none
  uint64_t key;    // packed for FindStatement
};

// False when the block holds no end of the word, it ends in a LF or 0, or no whole
// block is left in the buffer: the word then goes the general way.
bool FindShortWord(AsmState& s, SourceState& source, ShortWord& w) {
  const uint8_t* p = source.Next;
  if (source.Limit - p < 16) return false;
  const unsigned ends = CharMask(p, ' ', ';', '\r', '\n', 0);
  if (ends == 0) return false;
  const int n = std::countr_zero(ends);
  w.end = p[n];
  if (w.end == '\n' || w.end == 0) return false;
  const uint8_t first = Upper(s.CurrentChar);
  const CharBlock text = UpperName(first, p);
  StoreBlock(text, w.text);
  w.length = 1 + size_t(n);
  w.key = w.length <= 8 ? PackedBytes(LowEight(text), w.length) : 0;
  w.control = first < ' ' ? first : 0;
  for (int i = 0; i < n && !w.control; ++i)
    if (p[i] < ' ') w.control = p[i];
  return true;
}

// Moves past a word found by FindShortWord and delivers the character after it.
void TakeShortWord(AsmState& s, SourceState& source, const ShortWord& w) {
  source.Next += w.length;
  source.CurChar = s.CurrentChar = w.end;
  if (w.end == '\r') CountLine(source);
}

}  // namespace

namespace {

// A word that runs past the block at Next, or lies at the buffer's end, character by
// character; its first character is CurrentChar. Returns the first control character
// in the word, 0 for none.
uint8_t ReadLongWord(AsmState& s, SourceState& source, AsmWord& word) {
  size_t length = 1;
  uint8_t c = Upper(s.CurrentChar);
  word.text[0] = char(c);
  uint8_t control = c < ' ' ? c : 0;
  for (;;) {
    const uint8_t* p = source.Next;
    for (; p != source.Limit; ++p) {
      uint8_t k = CharClass.of[*p];
      if (k & ClassWordEnd) break;
      if ((k & ClassControl) && !control) control = *p;
      if (length < AsmWordMax) word.text[length++] = char(Upper(*p));
    }
    NextCharAt(s, source, p);
    c = s.CurrentChar;
    if (c == 13 || c == ' ' || c == ';') break;
    c = Upper(c);
    if (c < ' ' && !control) control = c;
    if (length < AsmWordMax) word.text[length++] = char(c);
  }
  std::memset(word.text + length, 0, 8);  // so the word can be packed with one load
  word.length = uint8_t(length);
  s.WordKey = PackedWord(word.text, length);
  return control;
}

}  // namespace

void ReadWord(AsmState& s, AsmWord& destination) {
  SourceState& source = s.Source;
  ShortWord w;
  uint8_t control;
  if (FindShortWord(s, source, w)) {
    std::memcpy(destination.text, w.text, 16);
    destination.length = uint8_t(w.length);
    s.WordKey = w.key;
    control = w.control;
    TakeShortWord(s, source, w);
  } else {
    control = ReadLongWord(s, source, destination);
  }
  // A tab or another control character is no separator and no part of a name: a
  // tab-indented line, or a mnemonic with a stray byte behind it, would be taken as one
  // label and assemble nothing.
  if (control == '\t') {
    ReportError(s, "Tabulator nicht erlaubt, Leerzeichen verwenden");
  } else if (control) {
    static const char Hex[] = "0123456789ABCDEF";
    ReportError(s, std::string("Steuerzeichen $") + Hex[control >> 4] + Hex[control & 15] +
                       " nicht erlaubt");
  }
}

void ReportError(AsmState& s, std::string_view message) { ReportError(s.Source, message); }

// ---- Operands --------------------------------------------------------------------

namespace {

bool IsDigit(uint8_t c) { return c >= '0' && c <= '9'; }
bool IsLetter(uint8_t c) { return c >= 'A' && c <= 'Z'; }
bool IsNameChar(uint8_t c) { return CharClass.of[c] & ClassName; }

// Adds a digit to a literal; a literal above 65535 is an error, not cut.
void AddDigit(AsmState& s, uint32_t& value, uint32_t base, uint32_t digit) {
  value = value * base + digit;
  if (value > 0xFFFF) {
    ReportError(s, "Zahl zu gross");
    value &= 0xFFFF;
  }
}

// A number must end where its digits end: "%102" or "$12G4" is no shorter number.
void CheckNumberEnd(AsmState& s) {
  if (IsNameChar(s.CurrentChar)) ReportError(s, "Rechenausdruck oder Operand fehlerhaft");
}

// Appends a piece of the operand's text for the listing, as AppendOperand would one
// character after the other.
void AppendOperandText(AsmState& s, const char* text, size_t count) {
  if (!s.Listing || s.OperandText.size() >= AsmWordMax) return;
  s.OperandText.append(text, std::min(count, AsmWordMax - s.OperandText.size()));
}

// A name that ends within the sixteen characters at Next, as most do, is taken in one
// block: its first character is CurrentChar. Nothing is taken when the block holds no
// end of the name, or no whole block is left in the buffer.
void TakeShortName(AsmState& s, SourceState& source, char* name, size_t& length) {
  const uint8_t* p = source.Next;
  if (!IsNameChar(s.CurrentChar) || source.Limit - p < 16) return;
  const unsigned other = ~(NameCharMask(p) | CharMask(p, '@')) & 0xFFFF;
  if (other == 0) return;
  const size_t n = size_t(std::countr_zero(other));
  char upper[16];
  StoreBlock(UpperBlock(p), upper);
  name[0] = char(s.CurrentChar);
  std::memcpy(name + 1, upper, LabelMax - 1);  // what lies past the name is not counted
  length = 1 + std::min(n, LabelMax - 1);
  AppendOperandText(s, name, 1);
  AppendOperandText(s, upper, n);
  NextCharAt(s, source, p + n);
  s.CurrentChar = Upper(s.CurrentChar);
}

void ParseLabelReference(AsmState& s, uint16_t& value) {
  SourceState& source = s.Source;
  s.CurrentChar = Upper(s.CurrentChar);
  if (s.CurrentChar == '<') {
    AppendOperand(s, '<');
    AsmNextUpper(s, source);
  }
  if (s.CurrentChar != '@' && !IsLetter(s.CurrentChar)) {
    ReportError(s, "Operand nicht erlaubt");
    s.LastLabelName = ShortName();
    value = 0;
    return;
  }
  char name[LabelMax];
  size_t length = 0;
  TakeShortName(s, source, name, length);
  while (IsNameChar(s.CurrentChar)) {
    // The name's characters that follow in the buffer are taken as a run.
    uint8_t c = s.CurrentChar;
    const uint8_t* p = source.Next;
    for (;;) {
      if (length < LabelMax) name[length++] = char(c);
      AppendOperand(s, char(c));
      if (p == source.Limit || !IsNameChar(*p)) break;
      c = Upper(*p++);
    }
    TakeRun(s, source, p);
    AsmNextUpper(s, source);
  }
  if (s.Mode == AsmModeBasic &&
      (s.CurrentChar == '$' || s.CurrentChar == '%' || s.CurrentChar == ':')) {
    // A Basic block names the program's variables and labels with their type mark.
    if (length < LabelMax) name[length++] = char(s.CurrentChar);
    else name[LabelMax - 1] = char(s.CurrentChar);
    AppendOperand(s, char(s.CurrentChar));
    AsmNextUpper(s, source);
  }
  s.LastLabelName = ShortName(std::string_view(name, length));
  uint8_t kind = 0;
  if (LookupName(s.Names, MakeNameKey(s.LastLabelName), kind, value)) return;
  value = 0;
  s.UnknownLabel = true;
}

void ParseFactor(AsmState& s, uint16_t& value) {
  SourceState& source = s.Source;
  SkipBlanks(s);
  value = 0;
  if (s.SourceEnded) {
    ReportError(s, "Rechenausdruck oder Operand fehlerhaft");
    return;
  }
  uint32_t v = 0;
  uint8_t c = s.CurrentChar;
  if (c == '$') {
    AppendOperand(s, '$');
    for (;;) {
      AsmNextUpper(s, source);
      c = s.CurrentChar;
      if (IsDigit(c)) AddDigit(s, v, 16, c - '0');
      else if (c >= 'A' && c <= 'F') AddDigit(s, v, 16, c - 'A' + 10);
      else break;
      AppendOperand(s, char(c));
    }
    CheckNumberEnd(s);
  } else if (c == '%') {
    AppendOperand(s, '%');
    for (;;) {
      AsmNextChar(s, source);
      c = s.CurrentChar;
      if (c != '0' && c != '1') break;
      AppendOperand(s, char(c));
      AddDigit(s, v, 2, c - '0');
    }
    CheckNumberEnd(s);
  } else if (c == '\'') {
    AsmNextChar(s, source);
    if (s.CurrentChar == 13) {
      // The quote ends the line: taking the line end as the character would read the
      // next line as this one's operand.
      ReportError(s, "Operand fehlt");
      return;
    }
    AppendOperand(s, '\'');
    AppendOperand(s, char(s.CurrentChar));
    v = s.CurrentChar;
    AsmNextChar(s, source);
    if (s.CurrentChar == '\'') {
      AppendOperand(s, '\'');
      AsmNextChar(s, source);
    }
  } else if (IsDigit(c)) {
    while (IsDigit(s.CurrentChar)) {
      AppendOperand(s, char(s.CurrentChar));
      AddDigit(s, v, 10, s.CurrentChar - '0');
      AsmNextChar(s, source);
    }
    CheckNumberEnd(s);
  } else if (c == '*') {
    // The address of the line, also inside an expression: "*+4".
    AppendOperand(s, '*');
    v = s.LineStart;
    AsmNextChar(s, source);
  } else {
    ParseLabelReference(s, value);
    return;
  }
  value = uint16_t(v);
}

void ParseTerm(AsmState& s, uint16_t& value) {
  ParseFactor(s, value);
  while ((s.CurrentChar == '*' || s.CurrentChar == '/') && NoError(s)) {
    uint8_t op = s.CurrentChar;
    s.HasOperator = true;
    AppendOperand(s, char(op));
    uint16_t left = value;
    AsmNextChar(s);
    ParseFactor(s, value);
    if (op == '*') {
      value = uint16_t(uint32_t(left) * value);
    } else if (value == 0) {
      ReportError(s, "Division durch 0 verboten");
    } else {
      // The left side counts as signed, the right as unsigned; the quotient is cut
      // toward zero.
      value = uint16_t(int32_t(int16_t(left)) / int32_t(value));
    }
  }
}

void ParseExpression(AsmState& s, uint16_t& value) {
  ParseTerm(s, value);
  while ((s.CurrentChar == '+' || s.CurrentChar == '-') && NoError(s)) {
    uint8_t op = s.CurrentChar;
    s.HasOperator = true;
    AppendOperand(s, char(op));
    uint16_t left = value;
    AsmNextChar(s);
    ParseTerm(s, value);
    value = op == '+' ? uint16_t(left + value) : uint16_t(left - value);
  }
}

// ---- Expressions in the buffer ---------------------------------------------------

// Most expressions lie whole in the reader's buffer and are plain: numbers, labels that
// are defined or simply not yet, operators. Such an expression is worked out here on the
// buffer's bytes with a pointer of its own, which costs a fraction of delivering every
// character through the character layer. Anything else (an error, a character the
// general way must see, the listing's operand text, the end of the buffer near) leaves
// everything as it was, and the general parser reads the expression from its start:
// so both always give the same result.

// The bytes that must be in the buffer from Next on, and how far the expression may
// reach into them; a block of sixteen is loaded at most at the reach.
constexpr ptrdiff_t QuickWindow = 112, QuickReach = 80;

// Reads a label name whose first character, upper case, is c; p is the byte after it.
// Returns the byte after the name (its first character not taken).
const uint8_t* QuickLabel(uint8_t c, const uint8_t* p, const uint8_t* stop, ShortName& name) {
  const unsigned other = ~(NameCharMask(p) | CharMask(p, '@')) & 0xFFFF;
  if (other == 0) return nullptr;  // a name this long is left to the general way
  const size_t n = size_t(std::countr_zero(other));
  // The name cut to nine characters, zero behind it: the first one, eight from the
  // block with those past the name cleared, the ninth.
  char upper[16];
  StoreBlock(UpperBlock(p), upper);
  const uint8_t length = uint8_t(1 + std::min(n, LabelMax - 1));
  if constexpr (LittleEndian) {
    uint64_t rest = Load8(reinterpret_cast<const uint8_t*>(upper));
    if (n < 8) rest &= (uint64_t(1) << (8 * n)) - 1;
    rest = rest << 8 | c;
    std::memcpy(name.text, &rest, 8);
    // The ninth byte and the length side by side in one store: the key is made from
    // them with one load, which two byte stores could not hand on to it at once.
    const uint16_t tail = uint16_t((n >= 8 ? uint8_t(upper[7]) : 0) | length << 8);
    static_assert(offsetof(ShortName, length) == 9);
    std::memcpy(name.text + 8, &tail, 2);
  } else {
    name.length = length;
    std::memset(name.text, 0, sizeof name.text);
    name.text[0] = char(c);
    std::memcpy(name.text + 1, upper, name.length - 1);
  }
  p += n;
  return p <= stop ? p : nullptr;
}

// The result of a quick parse, taken over only when the whole expression was read.
struct QuickResult {
  uint16_t value = 0;
  bool hasOperator = false;
  bool unknown = false;
  bool named = false;      // a label was read: its name becomes LastLabelName
  ShortName lastName;
  uint8_t end = 0;         // the character after the expression, as the general way
                           // leaves it in CurrentChar
  const uint8_t* next = nullptr;  // the byte after it
};

// One factor from c (the current character) and p (the byte after it). False when the
// general way must read the expression.
// Inline, so the pointer and the character stay in registers.
[[gnu::always_inline]] inline bool QuickFactor(const AsmState& s, uint8_t& c, const uint8_t*& p,
                                               const uint8_t* stop, uint16_t& value,
                                               QuickResult& r) {
  while (c == ' ' && p <= stop) c = *p++;
  if (p > stop) return false;
  uint32_t v = 0;
  if (c == '$') {
    for (;;) {
      c = Upper(*p++);
      if (IsDigit(c)) v = v * 16 + (c - '0');
      else if (c >= 'A' && c <= 'F') v = v * 16 + (c - 'A' + 10);
      else break;
      if (v > 0xFFFF || p > stop) return false;
    }
    if (IsNameChar(c)) return false;
  } else if (c == '%') {
    for (;;) {
      c = *p++;
      if (c != '0' && c != '1') break;
      v = v * 2 + (c - '0');
      if (v > 0xFFFF || p > stop) return false;
    }
    if (IsNameChar(c)) return false;
  } else if (c == '\'') {
    c = *p++;
    if (c == '\r' || c == '\n' || c == 0) return false;
    v = c;
    c = *p++;
    if (c == '\'') c = *p++;
  } else if (IsDigit(c)) {
    while (IsDigit(c)) {
      v = v * 10 + (c - '0');
      if (v > 0xFFFF || p > stop) return false;
      c = *p++;
    }
    if (IsNameChar(c)) return false;
  } else if (c == '*') {
    v = s.LineStart;
    c = *p++;
  } else {
    c = Upper(c);
    if (c != '@' && !IsLetter(c)) return false;
    p = QuickLabel(c, p, stop, r.lastName);
    if (!p) return false;
    c = Upper(*p++);
    // A Basic block's type marks are read the general way.
    if (s.Mode == AsmModeBasic && (c == '$' || c == '%' || c == ':')) return false;
    uint8_t kind = 0;
    uint16_t found = 0;
    r.named = true;
    if (!LookupName(s.Names, MakeNameKey(r.lastName), kind, found)) {
      r.unknown = true;
      found = 0;
    }
    value = found;
    return true;
  }
  value = uint16_t(v);
  return true;
}

bool QuickExpression(const AsmState& s, QuickResult& r) {
  const SourceState& source = s.Source;
  const uint8_t* p = source.Next;
  if (s.Listing || s.SourceEnded || !NoError(s) || source.Limit - p < QuickWindow) return false;
  const uint8_t* const stop = p + QuickReach;
  uint8_t c = s.CurrentChar;
  uint16_t sum = 0;
  uint8_t addOp = '+';
  for (;;) {
    uint16_t term = 0;
    if (!QuickFactor(s, c, p, stop, term, r)) return false;
    while (c == '*' || c == '/') {
      const uint8_t op = c;
      r.hasOperator = true;
      c = *p++;
      uint16_t factor = 0;
      if (!QuickFactor(s, c, p, stop, factor, r)) return false;
      if (op == '*') term = uint16_t(uint32_t(term) * factor);
      else if (factor == 0) return false;  // the general way reports it
      else term = uint16_t(int32_t(int16_t(term)) / int32_t(factor));
    }
    sum = addOp == '+' ? uint16_t(sum + term) : uint16_t(sum - term);
    if (c != '+' && c != '-') break;
    addOp = c;
    r.hasOperator = true;
    c = *p++;
  }
  // A LF or a 0 after the expression goes the general way.
  if (c == '\n' || c == 0) return false;
  r.value = sum;
  r.end = c;
  r.next = p;
  return true;
}

// Reads an expression, the quick way when it can.
void ReadExpression(AsmState& s, uint16_t& value) {
  QuickResult r;
  if (!QuickExpression(s, r)) {
    ParseExpression(s, value);
    return;
  }
  SourceState& source = s.Source;
  value = r.value;
  s.HasOperator = r.hasOperator;
  s.UnknownLabel = r.unknown;
  if (r.named) s.LastLabelName = r.lastName;
  source.Next = r.next;
  source.CurChar = r.next[-1];
  s.CurrentChar = r.end;
  if (r.next[-1] == '\r') CountLine(source);
}

}  // namespace

void ParseOperand(AsmState& s, uint16_t& value, bool& wide) {
  s.HasOperator = false;
  s.UnknownLabel = false;
  SkipBlanks(s);
  if (s.CurrentChar == ',') {  // an empty offset before ",X"
    value = 0;
    wide = false;
    return;
  }
  if (s.CurrentChar == '*') {
    // A lone "*" keeps the width the line started with; "*" in arithmetic is judged
    // by its value like any expression.
    ReadExpression(s, value);
    if (s.HasOperator) wide = s.UnknownLabel || value > 255;
    return;
  }
  if (s.CurrentChar == 13 || s.SourceEnded) {
    ReportError(s, "Operand fehlt");
    value = 0;
    return;
  }
  ReadExpression(s, value);
  wide = s.UnknownLabel || value > 255;
}

void NoteForwardReference(AsmState& s, uint8_t kind) {
  if (s.HasOperator) {
    ReportError(s, "kein Rechenausdruck mit unbekanntem Label erlaubt");
    return;
  }
  if (!NoError(s)) return;
  const FixupOrigin origin{s.LineNumber, s.LineFileNumber, s.Source.InInclude};
  AddFixup(s.Fixups, s.LastLabelName, s.LocationCounter, kind, s.Code, origin);
}

// ---- Emission --------------------------------------------------------------------

namespace {

// The image is one run of bytes up to $FFFF: the counter back at 0 after bytes were
// placed means the last one went to $FFFF.
bool ImageFull(const AsmState& s) { return s.LocationCounter == 0 && s.Code.ByteCount > 0; }

void Emit(AsmState& s, uint8_t byte) {
  if (ImageFull(s)) {
    ReportError(s, "Code l\x84uft \x81" "ber $FFFF hinaus");
    return;
  }
  EmitByte(byte, s.Code, s.LocationCounter);
}

const char HexDigit[] = "0123456789ABCDEF";

void ListByte(AsmState& s, uint8_t byte) {
  if (s.ListLine.size() + 3 > ListLineMax) return;
  s.ListLine += HexDigit[byte >> 4];
  s.ListLine += HexDigit[byte & 15];
  s.ListLine += ' ';
}

}  // namespace

void EmitCodeByte(AsmState& s, uint8_t byte) {
  if (s.Skipping) return;
  if (s.Listing) ListByte(s, byte);
  Emit(s, byte);
}

void EmitOperandByte(AsmState& s, uint8_t byte) {
  if (s.Skipping) return;
  if (s.Listing) {
    if (s.UnknownLabel) {
      if (s.ListLine.size() + 3 <= ListLineMax) s.ListLine += "xx ";
    } else {
      ListByte(s, byte);
    }
  }
  Emit(s, byte);
}

void EmitOperandWord(AsmState& s, uint16_t value) {
  EmitOperandByte(s, uint8_t(value >> 8));
  EmitOperandByte(s, uint8_t(value));
}

void EmitFillByte(AsmState& s) {
  if (s.Skipping) return;
  Emit(s, 0xFF);
}

void BreakListLine(AsmState& s) {
  if (!s.Listing || s.ListLine.size() < 20) return;
  PrintListText(s, s.ListLine);
  s.ListLine = HexWord(s.LocationCounter);
  s.ListLine += ": ";
}

void ListValue(AsmState& s, uint16_t value) {
  if (!s.Listing) return;
  s.ListLine.resize(std::min<size_t>(s.ListLine.size(), 9));
  s.ListLine.append(9, ' ');
  s.ListLine += HexWord(value);
}

// ---- Labels ----------------------------------------------------------------------

void DefineLineLabel(AsmState& s) {
  if (s.Skipping || s.LineLabel.empty()) return;
  // A name already present keeps its first definition.
  if (!InsertName(s.Names, s.LineLabelKey, LabelKind, s.LineAddress))
    ReportError(s, "Label " + s.LineLabel.String() + " bereits deklariert");
}

}  // namespace tuko
