/*
 * Drives the Pascal scanner over texts written to temporary files and compares what it leaves in
 * SourceState: token code, name, integer, real, line numbers and error messages. SourceFixture
 * owns the files and the reader state; Start opens a text, and each NextPascalToken call then
 * overwrites the same token fields, so a test must read them before the next call. String bodies
 * need a second step, ReadPascalString, right after the apostrophe token. Scan gathers the tokens
 * of texts that must pass without error, while tests of errors step through the tokens themselves
 * and then look at Messages.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "frontend/pascal_scanner.h"
#include "frontend_helper.h"

namespace tuko {
namespace {

using test::SourceFixture;

// A token with the value it carries: the name of an identifier, the 16-bit value of an
// integer, the bytes of a real.
struct Tok {
  int code;
  std::string name = "";
  uint16_t value = 0;
  BoardReal real = {};
  // Only the value that belongs to the token's kind is compared. Scan copies name, integer and
  // real with each token whatever its kind, so the other fields may hold anything.
  bool operator==(const Tok& o) const {
    if (code != o.code) return false;
    if (code == PasIdent) return name == o.name;
    if (code == PasInteger) return value == o.value;
    if (code == PasReal) return real == o.real;
    return true;
  }
};
std::ostream& operator<<(std::ostream& out, const Tok& t) {
  return out << t.code << "(" << t.name << "," << t.value << ")";
}

// After a token CurChar already holds the character behind it, so a scan begins with the current
// character. The blank set here plays that part for the first token and is skipped like any other
// blank.
void Start(SourceFixture& f, const std::string& text, const std::string& name = "MAIN.PAS") {
  f.Open(text, name);
  f.state.CurChar = ' ';
}

// The tokens of a text up to its end (where the scanner yields endless comment closes).
std::vector<Tok> Scan(const std::string& text) {
  SourceFixture f;
  Start(f, text);
  std::vector<Tok> out;
  // The bound keeps a scanner that never reaches the end from hanging the test. A case must stay
  // below 200 tokens, or its list is cut.
  for (int i = 0; i < 200; ++i) {
    NextPascalToken(f.state);
    SourceState& s = f.state;
    // Both conditions are needed. AtTextEnd may already be set when the last real token is
    // returned: in "x:=1" the digit ends only because the text does, and that token must still be
    // stored.
    if (s.PascalToken == PasCommentClose && s.AtTextEnd) break;
    out.push_back({s.PascalToken, std::string(s.PascalName()), s.PascalInt, s.PascalReal});
  }
  EXPECT_TRUE(f.state.NoError) << text;
  return out;
}

Tok Id(const std::string& name) { return {PasIdent, name}; }
Tok Int(uint16_t v) { return {PasInteger, "", v}; }
// The expected value goes through ToBoardReal too, so reals are compared in the board's own format
// and not as doubles.
Tok Real(double v) { return {PasReal, "", 0, ToBoardReal(v)}; }
Tok T(int code) { return {code}; }

struct ScanCase {
  std::string text;
  std::vector<Tok> tokens;
};

// The punctuation and keyword rows give the codes as plain numbers, so renumbering a token shows
// up here even if its constant is changed along with it.
TEST(PascalScanner, TokenTable) {
  // Names are cut to 19 characters and made upper case. A decimal integer takes digits while it
  // fits a signed 32-bit value and keeps the low 16 bits: 2147483647 gives 0xFFFF, but 2147483648
  // splits into 214748364 and 8. A hex number takes at most eight digits, so $123456789 gives
  // 0x5678 and then 9. An exponent needs a decimal point before it: 1E5 is the integer 1 and the
  // name E5. A real too small for the board becomes 0, and 1.0E99 inside a comment raises no
  // overflow.
  const ScanCase cases[] = {
      {";.:,:=()[]", {T(0), T(1), T(2), T(3), T(4), T(5), T(6), T(7), T(8)}},
      {"% * / + - ^ #", {T(12), T(14), T(17), T(18), T(19), T(20), T(21)}},
      {"< <= = <> > >= ..", {T(22), T(23), T(24), T(25), T(26), T(27), T(32)}},
      {"x:=1", {Id("X"), T(4), Int(1)}},
      {"a<>b", {Id("A"), T(25), Id("B")}},
      {"IN AND OR NOT MOD DIV ARRAY RECORD SET PROGRAM PROCEDURE TASK INTERRUPT",
       {T(28), T(29), T(30), T(31), T(15), T(16), T(33), T(34), T(35), T(36), T(37), T(38),
        T(39)}},
      {"FUNCTION CONST TYPE VAR LABEL BEGIN END WHILE DO FOR TO DOWNTO REPEAT UNTIL",
       {T(40), T(41), T(42), T(43), T(44), T(45), T(46), T(47), T(48), T(49), T(50), T(51),
        T(52), T(53)}},
      {"IF THEN ELSE CASE OF FORWARD GOTO TRON TROFF ASSEMBLER",
       {T(54), T(55), T(56), T(57), T(58), T(59), T(60), T(61), T(62), T(63)}},
      {"Begin begin BEGIN Beginning", {T(45), T(45), T(45), Id("BEGINNING")}},
      {"abcdefghijklmnopqrstuvwxy;", {Id("ABCDEFGHIJKLMNOPQRS"), T(0)}},
      {"x1_y _a", {Id("X1_Y"), T(67), Id("A")}},
      {"\x84 @ ~", {T(67), T(67), T(67)}},
      // Integers in both bases; 16-bit patterns of larger values.
      {"0 123 40000 2147483647", {Int(0), Int(123), Int(0x9C40), Int(0xFFFF)}},
      {"2147483648", {Int(uint16_t(214748364)), Int(8)}},
      {"$FF $ffff $AbC $12345678", {Int(0xFF), Int(0xFFFF), Int(0xABC), Int(0x5678)}},
      {"$123456789", {Int(0x5678), Int(9)}},
      {"$ x", {Int(0), Id("X")}},
      {"$G", {Int(0), Id("G")}},
      // Subranges, reals and their exponents.
      {"1..10", {Int(1), T(32), Int(10)}},
      {"1.5E+3 2.5e-1 3.E2", {Real(1500), Real(0.25), Real(300)}},
      {"1.5E x", {Real(1.5), Id("X")}},
      {"1.5E+x", {Real(1.5), Id("X")}},
      {"1E5", {Int(1), Id("E5")}},
      {"0.1;3.;", {Real(0.1), T(0), Real(3), T(0)}},
      {"$FF.5", {Int(0xFF), T(1), Int(5)}},
      {"1.5E3E4", {Real(1500), Int(4)}},
      {"1.0E-50", {Real(0)}},
      // Comments are skipped, nested, and closed by either form.
      {"(*c*)x", {Id("X")}},
      {"{ a { b } c } x", {Id("X")}},
      {"{ a (* b } c *) x", {Id("X")}},
      {"{ 'no string } x", {Id("X")}},
      {"{ 1.0E99 } x", {Id("X")}},
      {"x { never closed", {Id("X")}},
      {"' ", {T(13)}},
  };
  for (const auto& c : cases) EXPECT_EQ(Scan(c.text), c.tokens) << c.text;
}

// Every keyword, its cut and longer forms, each with one letter changed, and random
// words, looked up and scanned, against a plain search of the keyword list.
TEST(PascalScanner, KeywordsAreFoundExactly) {
  std::vector<std::string> words;
  for (const PascalKeyword& k : PascalKeywords) test::AddKeywordForms(k.word, words);
  // The fixed seed gives the same words on each run, so a failure can be repeated.
  std::mt19937 random(9);
  const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_";
  for (int i = 0; i < 5000; ++i) {
    // The first character is a letter, since a digit or underscore cannot begin a name. Up to 11
    // more follow, which keeps a random word within the 19 characters a name holds, so it comes
    // back uncut. The size less one leaves out the closing zero of the alphabet.
    std::string w(1, "AEIOPT"[random() % 6]);
    for (size_t n = random() % 12; n > 0; --n) w += alphabet[random() % (sizeof alphabet - 1)];
    words.push_back(w);
  }
  std::string text;
  std::vector<int> codes;
  for (const std::string& w : words) {
    int expected = PasIdent;
    for (const PascalKeyword& k : PascalKeywords)
      if (w == k.word) expected = k.code;
    ASSERT_EQ(LookupPascalKeyword(w.data(), w.size()), expected) << w;
    // Before the push, codes.size() is the index of this word, so words 4, 9, 14 and so on end at
    // a CR LF and the others at a blank.
    text += w + (codes.size() % 5 == 4 ? "\r\n" : " ");
    codes.push_back(expected);
  }
  EXPECT_EQ(LookupPascalKeyword("", 0), PasIdent);
  // The same words scanned from a text, some at a line's end.
  SourceFixture f;
  Start(f, text);
  // words and codes run in parallel, one token to a word. The checks are ASSERTs because one token
  // too many or too few would shift all later comparisons.
  for (size_t i = 0; i < codes.size(); ++i) {
    NextPascalToken(f.state);
    ASSERT_EQ(f.state.PascalToken, codes[i]) << words[i];
    if (codes[i] == PasIdent) {
      ASSERT_EQ(f.state.PascalName(), words[i]);
    }
  }
}

// Scan depends on this: the pair of PasCommentClose and AtTextEnd is its sign to stop.
TEST(PascalScanner, EndOfTextYieldsCommentCloseForEver) {
  SourceFixture f;
  Start(f, "x");
  NextPascalToken(f.state);
  EXPECT_EQ(f.state.PascalToken, PasIdent);
  for (int i = 0; i < 5; ++i) {
    NextPascalToken(f.state);
    EXPECT_EQ(f.state.PascalToken, PasCommentClose);
  }
}

TEST(PascalScanner, LastCharacterWithoutLineEndIsKept) {
  EXPECT_EQ(Scan("x:=1"), (std::vector<Tok>{Id("X"), T(4), Int(1)}));
  EXPECT_EQ(Scan("end."), (std::vector<Tok>{T(46), T(1)}));
}

TEST(PascalScanner, DeepNestedCommentsTakeNoStack) {
  // A scanner that called itself for each opening brace would need 200000 nested calls here and
  // run out of stack, so the depth has to be counted instead.
  const int depth = 200000;
  EXPECT_EQ(Scan(std::string(depth, '{') + std::string(depth, '}') + " x"),
            std::vector<Tok>{Id("X")});
}

TEST(PascalScanner, RealOverflowIsAnError) {
  SourceFixture f;
  Start(f, "1.0E40;");
  NextPascalToken(f.state);
  EXPECT_FALSE(f.state.NoError);
  EXPECT_EQ(f.state.Messages.Get(6), "Realzahl zu gro\xE1");
  // The semicolon is still unread, yet it is not delivered: after an error the scanner no longer
  // gives the tokens of the text.
  NextPascalToken(f.state);
  EXPECT_EQ(f.state.PascalToken, PasEnd);  // the run-down token after an error
}

// An empty message marks a case that must succeed, and only then is body compared.
struct StringCase {
  std::string text;
  std::string body;     // when it ends well
  std::string message;  // else
};

TEST(PascalScanner, StringLiterals) {
  // A doubled apostrophe is no escape: 'a''b' gives the body a and ends there. A body is cut to
  // 255 characters without an error, as the 300 letters show. The message literals are split after
  // \x81 because a hex escape takes in all hex digits that follow, and the b and e of the next
  // word are such digits.
  const StringCase cases[] = {
      {"'abc' x", "abc", ""},
      {"'' x", "", ""},
      {"'a''b' x", "a", ""},
      {std::string(1, '\'').append(300, 's').append("' x"), std::string(255, 's'), ""},
      {"'abc\r\nx", "", "String \x81" "berschreitet Zeilenende"},
      {"'abc", "", "String \x81" "berschreitet Zeilenende"},
      // An apostrophe at the end of a line must not swallow the next line.
      {"'\r\nt := 'abc';\r\n", "", "String \x81" "berschreitet Zeilenende"},
  };
  for (const auto& c : cases) {
    SourceFixture f;
    Start(f, c.text);
    NextPascalToken(f.state);
    ASSERT_EQ(f.state.PascalToken, PasApostrophe) << c.text;
    // The apostrophe token only says that a string begins; the body is still unread and has to be
    // fetched before the next token.
    std::string body = ReadPascalString(f.state);
    if (c.message.empty()) {
      EXPECT_TRUE(f.state.NoError) << c.text;
      EXPECT_EQ(body, c.body);
    } else {
      EXPECT_EQ(f.state.Messages.Get(6), c.message) << c.text;
      // The error belongs to the line where the string began, although the reader has by then met
      // the line end.
      EXPECT_EQ(f.state.Messages.Get(1), "Fehler in Zeile : 1") << c.text;
    }
  }
}

TEST(PascalScanner, StringBodyThenTheNextToken) {
  SourceFixture f;
  Start(f, "'abc' x");
  NextPascalToken(f.state);
  EXPECT_EQ(ReadPascalString(f.state), "abc");
  // ReadPascalString has taken the closing apostrophe as well; otherwise this call would return a
  // new string start and not X.
  NextPascalToken(f.state);
  EXPECT_EQ(f.state.PascalToken, PasIdent);
  EXPECT_EQ(f.state.PascalName(), "X");
}

TEST(PascalScanner, ErrorOnLastTokenOfALineNamesThatLine) {
  SourceFixture f;
  Start(f, "a := 1;\r\nb := c d\r\ne := 2;\r\n");
  do NextPascalToken(f.state);
  while (f.state.PascalName() != "D");
  ReportError(f.state, "; erwartet");
  EXPECT_EQ(f.state.Messages.Get(1), "Fehler in Zeile : 2");
  EXPECT_EQ(f.state.Messages.Get(4), "a := 1;");
  EXPECT_EQ(f.state.Messages.Get(5), "b := c d");
}

// Include directives: the text of the main file, the file it names, and what the scan
// gives: the identifiers read, or the message of the error.
struct IncludeCase {
  std::string main;
  std::string include;  // written as UNIT1.PAS
  std::vector<std::string> names;
  // Empty when the scan must reach the end of the text without an error.
  std::string message;
};

TEST(PascalScanner, IncludeDirective) {
  const std::string nested = "verschachtelte Include-Datei";
  // The name needs a blank before the closing brace, and its case does not matter, while the
  // option letter must be a capital I. The character behind the directive is used up: with "u1"
  // and no line end, the blank before b is gone and the two join to U1B. In the first case the CR
  // is used up too, but the LF still parts U2 from B. A file that includes itself delivers A
  // twice, then fails at its own directive, since an include inside an include is refused.
  const IncludeCase cases[] = {
      {"a\r\n{$I UNIT1.PAS }\r\nb", "u1 u2", {"A", "U1", "U2", "B"}, ""},
      {"a (*$I unit1.pas *) b", "u1\r\n", {"A", "U1", "B"}, ""},
      {"a {$IUNIT1.PAS } b", "u1\r\n", {"A", "U1", "B"}, ""},
      // The character after the directive is not delivered again.
      {"a {$I UNIT1.PAS } b", "u1", {"A", "U1B"}, ""},
      {"a {$I   UNIT1.PAS } b", "", {"A", "B"}, ""},
      {"a {$i UNIT1.PAS } b", "u1", {"A"}, "Option nicht definiert"},
      {"a {$X UNIT1.PAS } b", "u1", {"A"}, "Option nicht definiert"},
      {"a {$I UNIT1.PAS} b", "u1", {"A"}, "Kommentar nicht geschlossen"},
      {"a {$I UNIT1.PAS x } b", "u1", {"A"}, "Kommentar nicht geschlossen"},
      {"a {$I MISSING.PAS } b", "u1", {"A"}, "Include-Datei nicht gefunden"},
      {"a {$I SUB } b", "u1", {"A"}, "Include-Datei nicht gefunden"},
      {"a {$I UNIT1.PAS } b", "u1 {$I UNIT1.PAS } u2", {"A", "U1"}, nested},
      {"a {$I MAIN.PAS } b", "", {"A", "A"}, nested},  // the file includes itself
      {"a {$I UNIT1.PAS {$I UNIT1.PAS } } b", "u1", {"A"}, nested},
  };
  for (const auto& c : cases) {
    SourceFixture f;
    f.dir.Write("UNIT1.PAS", c.include);
    // Makes SUB a directory, so that the case naming it finds something that exists but is no
    // file.
    f.dir.Write("SUB/X.PAS", "x");
    Start(f, c.main);
    std::vector<std::string> names;
    for (int i = 0; i < 50 && f.state.NoError; ++i) {
      NextPascalToken(f.state);
      // NoError is asked again because the error may have come up during this very call, and then
      // the token is not one of the text.
      if (f.state.PascalToken == PasIdent && f.state.NoError)
        names.push_back(std::string(f.state.PascalName()));
      // Checked after the name is stored, since the last name can end together with the text.
      if (f.state.AtTextEnd) break;
    }
    EXPECT_EQ(names, c.names) << c.main;
    EXPECT_EQ(f.state.Messages.Get(6), c.message) << c.main;
    EXPECT_EQ(f.state.NoError, c.message.empty()) << c.main;
  }
}

TEST(PascalScanner, ErrorReportInAnIncludeFile) {
  SourceFixture f;
  f.dir.Write("UNIT1.PAS", "CONST\r\n  A = 1;\r\n  B = 'xy\r\n  C = 2;\r\n");
  Start(f, "PROGRAM P;\r\n{$I UNIT1.PAS }\r\nBEGIN END.\r\n");
  // The apostrophe is the eleventh token, counted from PROGRAM through the include file, so the
  // bound of 20 is enough.
  for (int i = 0; i < 20 && f.state.PascalToken != PasApostrophe; ++i) NextPascalToken(f.state);
  ASSERT_EQ(f.state.PascalToken, PasApostrophe);
  ReadPascalString(f.state);
  const std::array<std::string, 6> expected = {
      "Fehler in Zeile (Include): 3", "", "CONST", "  A = 1;", "  B = 'xy",
      "String \x81" "berschreitet Zeilenende"};
  EXPECT_EQ(f.state.Messages.line, expected);
  EXPECT_EQ(f.state.ErrorLine, 2);  // the directive's line, for the editor
  EXPECT_EQ(f.state.ErrorFileLine, 3);
  EXPECT_EQ(f.state.ErrorPath, f.dir.Path("UNIT1.PAS"));
}

TEST(PascalScanner, MainLinesContinueAfterTheInclude) {
  SourceFixture f;
  f.dir.Write("UNIT1.PAS", "u1\r\nu2\r\n");
  Start(f, "a\r\n{$I UNIT1.PAS }\r\nb\r\nc ?\r\n");
  do NextPascalToken(f.state);
  while (f.state.PascalToken != PasUnknown && f.state.NoError);
  ReportError(f.state, "Fehler");
  EXPECT_EQ(f.state.Messages.Get(1), "Fehler in Zeile : 4");
  EXPECT_EQ(f.state.Messages.Get(5), "c ?");
  EXPECT_EQ(f.state.Messages.Get(4), "b");
}

TEST(PascalScanner, LinesCountedThroughBlanksAndLongNames) {
  // Line k holds the name Lk behind blanks, control characters and empty lines of
  // every line-end kind, in a text of several buffers; long names cross buffer borders.
  std::mt19937 random(3);
  std::string text;
  std::vector<int32_t> lineOf;
  std::vector<std::string> names;
  int32_t line = 1;
  const char* const ends[] = {"\r\n", "\r", "\n"};
  for (int k = 0; k < 12000; ++k) {
    text.append(random() % 12, ' ');
    if (random() % 4 == 0) text += "\t\x01";
    std::string name = std::to_string(k);
    name.insert(0, 1, 'L');
    // L, up to five digits and up to 29 letters q make at most 35 characters, so many names pass
    // the limit and are expected cut.
    name.append(random() % 30, 'q');
    text += name;
    // The blank and semicolon keep the line end away from the name. When the name token is
    // returned, MainLine is still the line it stands in, which the comparison with lineOf needs.
    text += " ;";
    lineOf.push_back(line);
    names.push_back(UpperCase(name).substr(0, PascalNameMax));
    // One line in three gets one to three line ends, the others a single one, so empty lines occur
    // between names.
    for (int e = random() % 3 == 0 ? 1 + int(random() % 3) : 1; e > 0; --e) {
      // A lone CR only last, where no LF can follow and join it.
      text += e == 1 ? ends[random() % 3] : ends[random() % 2 * 2];
      ++line;
    }
  }
  SourceFixture f;
  Start(f, text);
  SourceState& s = f.state;
  for (int k = 0; k < 12000; ++k) {
    NextPascalToken(s);
    ASSERT_EQ(s.PascalToken, PasIdent) << k;
    ASSERT_EQ(std::string(s.PascalName()), names[size_t(k)]) << k;
    ASSERT_EQ(s.MainLine, lineOf[size_t(k)]) << k;
    NextPascalToken(s);
    ASSERT_EQ(s.PascalToken, PasSemicolon) << k;
  }
  NextPascalToken(s);
  EXPECT_TRUE(s.AtTextEnd);
  // Each line end starts a new line, so the count finishes one past the last name's line ends, on
  // an empty line.
  EXPECT_EQ(s.MainLine, line);
}

// Reals of every length of digits and exponents, in a text longer than the reader's
// buffer: each has the board real of the nearest double, as strtod reads the text.
TEST(PascalScanner, RealTextsHaveTheNearestValue) {
  std::mt19937 random(11);
  std::vector<std::string> numbers;
  for (int i = 0; i < 12000; ++i) {
    // The largest number is below 100000 times 1E29, that is 1E34, so none of them runs into the
    // overflow error that 1.0E40 gives.
    std::string text = std::to_string(random() % 100000);
    text += '.';
    for (int digits = 1 + int(random() % 17); digits > 0; --digits)
      text += char('0' + random() % 10);
    if (random() % 3 == 0) {
      text += random() % 2 != 0 ? "E-" : "E+";
      text += std::to_string(random() % 30);
    }
    numbers.push_back(text);
  }
  std::string source;
  for (const std::string& n : numbers) source += n + (random() % 2 != 0 ? " " : ";");
  SourceFixture f;
  Start(f, source);
  for (const std::string& n : numbers) {
    NextPascalToken(f.state);
    ASSERT_EQ(f.state.PascalToken, PasReal) << n;
    EXPECT_EQ(f.state.PascalReal, ToBoardReal(std::strtod(n.c_str(), nullptr))) << n;
    // A semicolon behind the number waits in CurChar and is a token of its own, which has to be
    // taken before the next number. A blank is skipped by the scanner itself.
    if (f.state.CurChar == ';') NextPascalToken(f.state);
  }
}

}  // namespace
}  // namespace tuko
