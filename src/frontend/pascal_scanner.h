// The Pascal scanner: characters from NextChar into token codes in PascalToken, with
// PascalName, PascalInt and PascalReal; comments and the include directive.
#pragma once

#include <cstdint>
#include <string>

#include "frontend/source.h"

namespace tuko {

// Token codes. The keyword codes are the codes of the printable characters from "!"
// to "?", apart from IN, AND, OR, NOT, DIV and MOD.
enum PascalSymbol : uint8_t {
  PasSemicolon = 0, PasPeriod = 1, PasColon = 2, PasComma = 3, PasBecomes = 4,
  PasLeftParen = 5, PasRightParen = 6, PasLeftBracket = 7, PasRightBracket = 8,
  PasCommentOpen = 9, PasCommentClose = 10, PasPercent = 12, PasApostrophe = 13,
  PasStar = 14, PasMod = 15, PasDiv = 16, PasSlash = 17, PasPlus = 18, PasMinus = 19,
  PasCaret = 20, PasHash = 21, PasLess = 22, PasLessEqual = 23, PasEqual = 24,
  PasNotEqual = 25, PasGreater = 26, PasGreaterEqual = 27, PasIn = 28, PasAnd = 29,
  PasOr = 30, PasNot = 31, PasRange = 32, PasArray = 33, PasRecord = 34, PasSet = 35,
  PasProgram = 36, PasProcedure = 37, PasTask = 38, PasInterrupt = 39, PasFunction = 40,
  PasConst = 41, PasType = 42, PasVar = 43, PasLabel = 44, PasBegin = 45, PasEnd = 46,
  PasWhile = 47, PasDo = 48, PasFor = 49, PasTo = 50, PasDownto = 51, PasRepeat = 52,
  PasUntil = 53, PasIf = 54, PasThen = 55, PasElse = 56, PasCase = 57, PasOf = 58,
  PasForward = 59, PasGoto = 60, PasTron = 61, PasTroff = 62, PasAssembler = 63,
  PasInteger = 64, PasReal = 65, PasIdent = 66, PasUnknown = 67,
};

struct PascalKeyword {
  const char* word;
  PascalSymbol code;
};
// The 37 reserved words.
extern const PascalKeyword PascalKeywords[37];

// The keyword code of an upper-case word, or PasIdent.
PascalSymbol LookupPascalKeyword(const char* word, size_t length);

// Reads the next token. After the first error it yields END without reading.
void NextPascalToken(SourceState& state);

// Called after the apostrophe token: the string body up to the closing apostrophe, at
// most 255 characters; a string that reaches the line end is an error.
std::string ReadPascalString(SourceState& state);

// The include directive: a comment has just been opened and CurChar is "$".
void IncludeDirective(SourceState& state);

}  // namespace tuko
