// The Basic scanner: characters from NextChar into token codes in BasicToken, with
// BasicValue and BasicName; keywords are found through a fixed index of the keyword list.
#pragma once

#include <cstdint>
#include <string_view>

#include "frontend/nametable.h"
#include "frontend/source.h"

namespace tuko {

enum BasicSymbol : uint8_t {
  BasColon = 1, BasPrint = 8, BasIntegerName = 49, BasRealName = 50, BasStringName = 51,
  BasLineEnd = 62, BasPlus = 109, BasMinus = 110, BasStar = 111, BasSlash = 112,
  BasEqual = 115, BasNotEqual = 116, BasLess = 117, BasLessEqual = 118, BasGreater = 119,
  BasGreaterEqual = 120, BasSemicolon = 121, BasComma = 122, BasLeftParen = 123,
  BasRightParen = 124, BasQuote = 125, BasBackslash = 126, BasInteger = 127, BasReal = 128,
  BasTextEnd = 130, BasUnknown = 131,
};

struct BasicKeyword {
  const char* word;
  uint8_t code;
};
// The 101 keywords with their token codes.
extern const BasicKeyword BasicKeywordList[101];

// Fills a table with the keywords: value 0, the code as the kind. Keywords longer than
// 9 characters are held by their first 9.
void BuildBasicKeywords(NameTable& keywords);

// The keyword code of a word as the scanner gathers it (upper case, cut to 9
// characters, suffix included): the same answer as the table BuildBasicKeywords fills,
// from a fixed index of BasicKeywordList.
bool LookupBasicKeyword(std::string_view word, uint8_t& code);

// Reads the next token. After the first error it yields 131 and CurChar is 0. Keywords
// are found with LookupBasicKeyword.
void NextBasicToken(SourceState& state);

}  // namespace tuko
