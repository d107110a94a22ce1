/*
 * Checks how BASIC source text is split into keywords, names, numbers and signs. Scan does most of
 * the work: it opens a text in a SourceFixture, reads the first character with NextChar, then
 * calls NextBasicToken until the end token or an error, collecting Tok values to compare with the
 * expected ones. Tests that need the state itself, for the end token or for one long text, make
 * the same calls directly. The keyword tests also use a shared NameTable, against which the
 * separate index behind LookupBasicKeyword is held.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "frontend/basic_scanner.h"
#include "frontend_helper.h"

namespace tuko {
namespace {

using test::SourceFixture;

struct Tok {
  int code;
  std::string name = "";
  double value = 0;
  // Just the field that belongs to the code is compared, so a name or value left in the state by
  // an earlier token does not matter. The name test relies on the codes of the three name kinds
  // lying together. Values must match exactly, without a tolerance.
  bool operator==(const Tok& o) const {
    if (code != o.code) return false;
    if (code >= BasIntegerName && code <= BasStringName) return name == o.name;
    if (code == BasInteger || code == BasReal) return value == o.value;
    return true;
  }
};
// GoogleTest finds this operator through the namespace of Tok and prints tokens with it when a
// comparison fails.
std::ostream& operator<<(std::ostream& out, const Tok& t) {
  return out << t.code << "(" << t.name << "," << t.value << ")";
}

struct Keywords {
  NameTable table;
  Keywords() { BuildBasicKeywords(table); }
};
// Filled once before the tests run and const from then on, so the tests can share it.
const Keywords keywords;

// Without `message` an error in the text fails the test; with it, the error text is handed back
// for the caller to judge. The token that ends the scan is not part of the result.
std::vector<Tok> Scan(const std::string& text, std::string* message = nullptr) {
  SourceFixture f;
  f.Open(text);
  NextChar(f.state);
  std::vector<Tok> out;
  // The bound ends the loop even if the end token never comes.
  for (int i = 0; i < 100; ++i) {
    NextBasicToken(f.state);
    const SourceState& s = f.state;
    if (s.BasicToken == BasTextEnd || !s.NoError) break;
    out.push_back({s.BasicToken, std::string(s.BasicName()), s.BasicValue});
  }
  if (message) *message = f.state.Messages.Get(6);
  else EXPECT_TRUE(f.state.NoError) << text;
  return out;
}

Tok Int(double v) { return {BasInteger, "", v}; }
Tok Real(double v) { return {BasReal, "", v}; }
Tok R(const std::string& n) { return {BasRealName, n}; }
Tok I(const std::string& n) { return {BasIntegerName, n}; }
Tok S(const std::string& n) { return {BasStringName, n}; }
// For keywords and signs, where the code says everything.
Tok T(int code) { return {code}; }

struct ScanCase {
  // A std::string, not a char pointer, so that a text can contain a zero byte.
  std::string text;
  std::vector<Tok> tokens;
};

TEST(BasicScanner, TokenTable) {
  // Some rows fix less obvious rules. "\r\n", a lone "\r" and a lone "\n" each give code 62 twice.
  // A zero byte is an unknown sign, not the end. A suffix takes the ninth place of a long name, so
  // "COUNTERVALUE$" becomes "COUNTERV$". Whole values up to 65535 are integers even when written
  // with an exponent, as 1.5E2 is. An "E" without digits after it is swallowed: "1.5E X" gives 1.5
  // and X.
  const ScanCase cases[] = {
      {"PRINT A$", {T(8), S("A$")}},
      {"? A", {T(8), R("A")}},
      {"A<>B", {R("A"), T(116), R("B")}},
      {"A<=B", {R("A"), T(118), R("B")}},
      {"A=>B", {R("A"), T(115), T(119), R("B")}},
      {"A>=B A<B A>B", {R("A"), T(120), R("B"), R("A"), T(117), R("B"), R("A"), T(119), R("B")}},
      {": + - * / ; , ( ) \" \\", {T(1), T(109), T(110), T(111), T(112), T(121), T(122), T(123),
                                   T(124), T(125), T(126)}},
      {"A\r\nB", {R("A"), T(62), T(62), R("B")}},
      {"x\rb\n", {R("X"), T(62), T(62), R("B"), T(62), T(62)}},
      {"\tPRINT", {T(131), T(8)}},
      {std::string("A\0B", 3), {R("A"), T(131), R("B")}},
      {"# @ \x84", {T(131), T(131), T(131)}},
      // Keywords, also by their first nine characters and with their "$".
      {"LISTP INCLUDE READTIMER DIV MOD", {T(0), T(38), T(84), T(114), T(113)}},
      {"CHR$(1) MID$ LEFT$ STR$", {T(91), T(123), Int(1), T(124), T(95), T(93), T(92)}},
      {"EEPROMPROG EEPROMPROGRAM EEPROMSREAD", {T(10), T(10), T(17)}},
      {"print Print", {T(8), T(8)}},
      // Names: upper case, nine characters, the suffix in the ninth place.
      {"COUNTERVALUE", {R("COUNTERVA")}},
      {"COUNTERVALUE$", {S("COUNTERV$")}},
      {"COUNTERVA%", {I("COUNTERV%")}},
      {"count_1%", {I("COUNT_1%")}},
      // Numbers.
      {"$FFFF $ff $0", {Int(65535), Int(255), Int(0)}},
      {"32767 65535 65536 1.5", {Int(32767), Int(65535), Real(65536), Real(1.5)}},
      {"1E3 1.5E2 1.25E1 2E-1", {Int(1000), Int(150), Real(12.5), Real(0.2)}},
      {"1.5E X", {Real(1.5), R("X")}},
      {"1.2.3", {Real(1.2), T(131), Int(3)}},
      {"0.5:", {Real(0.5), T(1)}},
  };
  for (const auto& c : cases) EXPECT_EQ(Scan(c.text), c.tokens) << c.text;
}

// $FFFF is the largest value, so $10000 is the first to fail. The text of twenty F's guards
// against a sum that wraps round into the valid range. The first digit must follow the "$"
// directly, without a blank.
TEST(BasicScanner, HexErrors) {
  const std::pair<std::string, std::string> cases[] = {
      {"$10000", "Hexzahl zu gro\xE1"},
      {"$FFFFFFFFFFFFFFFFFFFF", "Hexzahl zu gro\xE1"},
      {"$G", "Hexziffer erwartet"},
      {"$ 1", "Hexziffer erwartet"},
  };
  for (const auto& [text, message] : cases) {
    std::string got;
    Scan(text, &got);
    EXPECT_EQ(got, message) << text;
  }
}

TEST(BasicScanner, EndAndErrorTokens) {
  SourceFixture f;
  f.Open("A");
  NextChar(f.state);
  NextBasicToken(f.state);
  EXPECT_EQ(f.state.BasicToken, BasRealName);
  // Asking again after the end is harmless and keeps giving the end token.
  for (int i = 0; i < 3; ++i) {
    NextBasicToken(f.state);
    EXPECT_EQ(f.state.BasicToken, BasTextEnd);
  }
  // Once an error is reported the scanner yields BasUnknown, and the current character is 0.
  ReportError(f.state, "Fehler");
  NextBasicToken(f.state);
  EXPECT_EQ(f.state.BasicToken, BasUnknown);
  EXPECT_EQ(f.state.CurChar, 0);
}

// The published keyword table, word and code, all 101 of them; each scans as its code,
// in lower case too.
TEST(BasicScanner, EveryKeywordHasItsPublishedCode) {
  const std::pair<const char*, int> published[] = {
      {"LISTP", 0}, {"END", 2}, {"LET", 3}, {"DEF", 4}, {"RETURN", 6}, {"RETURNI", 7},
      {"PRINT", 8}, {"GOTOXY", 9}, {"EEPROMPROG", 10}, {"EEPROMWPROG", 12}, {"EEPROMWREAD", 13},
      {"EEPROMRPROG", 14}, {"EEPROMRREAD", 15}, {"EEPROMSPROG", 16}, {"EEPROMSREAD", 17},
      {"POKE", 18}, {"WPOKE", 19}, {"CALL", 20}, {"GOTO", 21}, {"GOSUB", 22}, {"REM", 23},
      {"INPUT", 24}, {"GET", 25}, {"READ", 26}, {"DATA", 27}, {"INC", 28}, {"DEC", 29},
      {"RESTORE", 30}, {"FOR", 31}, {"REPEAT", 32}, {"IF", 33}, {"IFL", 34}, {"WHILE", 35},
      {"ON", 36}, {"STOP", 37}, {"INCLUDE", 38}, {"DIM", 39}, {"ASSEMBLER", 40}, {"TRON", 41},
      {"TROFF", 42}, {"DELAY", 43}, {"SETCLOCK", 44}, {"READCLOCK", 45}, {"LCDINIT", 46},
      {"COPRESET", 47}, {"STRLENGTH", 53}, {"ENDTASK", 54}, {"SLEEP", 55}, {"WAIT", 56},
      {"SEND", 57}, {"INITINT", 58}, {"INITTASK", 59}, {"EXITINT", 60}, {"NOLIST", 61},
      {"SIN", 63}, {"COS", 64}, {"TAN", 65}, {"ASN", 66}, {"ACS", 67}, {"ATN", 68}, {"EXP", 69},
      {"LN", 70}, {"SQRT", 71}, {"FRAC", 72}, {"TRUNC", 73}, {"SGN", 74}, {"VAL", 75},
      {"ABS", 76}, {"SQR", 77}, {"PEEK", 78}, {"LEN", 79}, {"ASC", 80}, {"POS", 81},
      {"ADDR", 82}, {"KEYPRESS", 83}, {"READTIMER", 84}, {"AWAITED", 85}, {"BITAND", 86},
      {"BITOR", 87}, {"BITEOR", 88}, {"BITNOT", 89}, {"WPEEK", 90}, {"CHR$", 91}, {"STR$", 92},
      {"LEFT$", 93}, {"RIGHT$", 94}, {"MID$", 95}, {"SPC", 96}, {"TO", 97}, {"STEP", 98},
      {"NEXT", 99}, {"WEND", 100}, {"UNTIL", 101}, {"THEN", 102}, {"ELSE", 103}, {"ENDIF", 104},
      {"NOT", 105}, {"AND", 106}, {"OR", 107}, {"MOD", 113}, {"DIV", 114},
  };
  ASSERT_EQ(std::size(published), 101u);
  // The equal count rules out extra words in the table, which the loop over the published ones
  // would not notice.
  EXPECT_EQ(NameCount(keywords.table), 101u);
  for (const auto& [word, code] : published) {
    std::string lower = word;
    for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
    for (const std::string& w : {std::string(word), lower}) {
      std::vector<Tok> tokens = Scan(w);
      // Stops the test before tokens[0] is read from an empty result. LISTP has code 0, so a zero
      // code does not mean that no keyword was found.
      ASSERT_EQ(tokens.size(), 1u) << w;
      EXPECT_EQ(tokens[0].code, code) << w;
    }
  }
}

TEST(BasicScanner, KeywordIndexAgreesWithTheNameTable) {
  // Every keyword, its cut and longer forms, each with one letter changed, and random
  // words of letters, digits and suffixes.
  std::vector<std::string> words;
  for (const BasicKeyword& k : BasicKeywordList) test::AddKeywordForms(k.word, words);
  // A fixed seed gives the same words on every run, so a failure can be repeated.
  std::mt19937 random(5);
  const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_$%";
  for (int i = 0; i < 20000; ++i) {
    std::string w(1, char('A' + random() % 26));
    // Adds up to eight characters to the first letter, for a length of one to nine. The - 1 leaves
    // out the zero byte that ends the alphabet.
    for (size_t n = random() % 9; n > 0; --n) w += alphabet[random() % (sizeof alphabet - 1)];
    words.push_back(w);
  }
  // Taken by value because the word is cut to NameMax, the form in which both lookups receive it.
  for (std::string w : words) {
    if (w.size() > NameMax) w.resize(NameMax);
    uint8_t code = 0, kind = 0;
    uint16_t value = 0;
    // For a keyword the table's `kind` carries the token code, which the index must return as
    // well.
    const bool inTable = LookupName(keywords.table, w, kind, value);
    ASSERT_EQ(LookupBasicKeyword(w, code), inTable) << w;
    if (inTable) {
      EXPECT_EQ(code, kind) << w;
    }
  }
}

TEST(BasicScanner, LongNumbersAndNumbersThatGoOnAsReals) {
  // Exponent digits are taken one at a time. In "1.8E308" the 8 would pass the largest double,
  // about 1.797E308, so the number is 1.8E30 and the 8 is scanned as a new integer. "0.00001E312"
  // stops at 31 too, though the product would be 1E307: the exponent's own size counts as well. A
  // tiny value is no error and comes out as integer 0.
  const ScanCase cases[] = {
      {"123456789012345 ", {Real(123456789012345.0)}},
      {"1234567890123456", {Real(1234567890123456.0)}},
      {"12345678901234567890123", {Real(12345678901234567890123.0)}},
      {"99999999999999999999.5E2", {Real(99999999999999999999.5E2)}},
      {"65535 65536", {Int(65535), Real(65536)}},
      {"007.50", {Real(7.5)}},
      {"12E2X", {Int(1200), R("X")}},
      {"12EX", {Int(12), R("X")}},
      // The exponent ends where the value would leave the host real's range.
      {"1.5E308", {Real(1.5E308)}},
      {"1.8E308", {Real(1.8E30), Int(8)}},
      {"12345678901.0E298", {Real(12345678901.0E298)}},
      {"123456789012.0E298", {Real(123456789012.0E29), Int(8)}},
      {"0.00001E312", {Real(0.00001E31), Int(2)}},
      {"1E-400", {Int(0)}},
  };
  for (const auto& c : cases) EXPECT_EQ(Scan(c.text), c.tokens) << c.text;
}

// Real texts of every length of digits and power of ten around the range that is worked
// out without from_chars, in a text longer than the reader's buffer: the value is always
// the nearest double, as strtod gives it.
TEST(BasicScanner, RealTextsHaveTheNearestValue) {
  std::mt19937 random(7);
  std::vector<std::string> numbers;
  for (int i = 0; i < 12000; ++i) {
    std::string text = std::to_string(random() % 1000);
    text += '.';
    // Up to 17 digits follow the point, possibly none, so texts such as "12." and numbers of up to
    // 20 digits both occur.
    for (int digits = int(random() % 18); digits > 0; --digits) text += char('0' + random() % 10);
    if (random() % 3 != 0) {
      text += 'E';
      if (random() % 2 != 0) text += '-';
      text += std::to_string(random() % 40);
    }
    numbers.push_back(text);
  }
  std::string source;
  // The blank ends each number and gives no token itself, so the tokens stay in step with the
  // list.
  for (const std::string& n : numbers) source += n + " ";
  SourceFixture f;
  f.Open(source);
  NextChar(f.state);
  for (const std::string& n : numbers) {
    NextBasicToken(f.state);
    // A whole value up to 65535 comes back as an integer, so both codes are right here. ASSERT
    // stops at the first wrong token, since from there on each number could be compared with the
    // wrong text.
    ASSERT_TRUE(f.state.BasicToken == BasReal || f.state.BasicToken == BasInteger) << n;
    EXPECT_EQ(f.state.BasicValue, std::strtod(n.c_str(), nullptr)) << n;
  }
}

}  // namespace
}  // namespace tuko
