// The working state of one assembly run and the routines every part of the assembler
// shares: the character layer, operands and expressions, emission, labels.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "codefile/code_buffer.h"
#include "frontend/fixups.h"
#include "frontend/nametable.h"
#include "frontend/source.h"

namespace tuko {

enum AsmMode : uint8_t { AsmModeBasic = 0, AsmModePascal = 1, AsmModeFile = 2 };

// The kind under which assembler labels enter a NameTable: the jump labels of the
// symbol listing.
constexpr uint8_t LabelKind = 48;

constexpr size_t AsmWordMax = 80;
constexpr size_t LabelMax = 9;

// An include file of the run and the main-file line of the INCL that opened it.
struct IncludeOpened {
  int32_t inclLine;
  std::string path;
};

// A word of a line, the mnemonic or the label, kept in place with sixteen bytes to
// spare, so a word that ends within a block is stored with one block.
struct AsmWord {
  char text[AsmWordMax + 16];
  uint8_t length = 0;

  std::string_view View() const { return std::string_view(text, length); }
  std::string String() const { return std::string(View()); }
  bool empty() const { return length == 0; }
  void clear() { length = 0; }
};

struct AsmState {
  AsmState(AsmMode mode, bool& sourceEnded, bool& listing, SourceState& source,
           NameTable& names, FixupList& fixups, CodeBuffer& code, uint16_t& locationCounter,
           uint16_t& variableCounter)
      : Mode(mode), SourceEnded(sourceEnded), Listing(listing), Source(source),
        Names(names), Fixups(fixups), Code(code), LocationCounter(locationCounter),
        VariableCounter(variableCounter) {}

  AsmMode Mode;
  // The caller's variables.
  bool& SourceEnded;
  bool& Listing;
  SourceState& Source;
  NameTable& Names;
  FixupList& Fixups;
  CodeBuffer& Code;
  uint16_t& LocationCounter;
  uint16_t& VariableCounter;

  // Kept across lines.
  bool Skipping = false;
  bool InIf = false;
  bool BlockEnded = false;
  int32_t IfLine = 0;          // main-file line of the open IF, for the end-of-text check
  int32_t InclLine = 0;        // main-file line of the INCL being read
  bool WasInInclude = false;   // to close an include file's last line at its end
  bool ImageEnded = false;     // a byte has been placed at $FFFF
  bool VariablesEnded = false; // a variable has been placed at $FFFF

  // Set up for every line.
  uint8_t CurrentChar = 13;
  int32_t LineNumber = 1;      // main-file line of the line being assembled
  int32_t LineFileNumber = 1;  // its line in the file that holds it
  uint16_t LineStart = 0;
  uint16_t LineAddress = 0;
  uint16_t OperandValue = 0;
  AsmWord LineLabel;
  NameKey LineLabelKey;        // the label made ready for the name table
  AsmWord Mnemonic;
  std::string OperandText;
  std::string LineComment;
  ShortName LastLabelName;     // of the last label an operand named
  std::string ListLine;
  bool UnknownLabel = false;
  bool HasOperator = false;
  bool WideOperand = true;
  uint8_t YPrebyte = 0x18;
  bool Recognised = false;
  bool NoOperand = false;      // the statement takes no operand (for the label check)
  uint64_t WordKey = 0;        // the last word ReadWord read, packed for FindStatement

  // The printer channel's first failure in this run; the assembly goes on.
  std::string PrinterError;
  // The include files opened, when the caller keeps them, to show a failing forward
  // reference in its file.
  std::vector<IncludeOpened>* Includes = nullptr;
  std::string PrintBuffer;
};

// Character layer. The common case, a plain character of the same file, is inline.
// Loops pass the SourceState they took once, so it stays at hand instead of being
// fetched again after every character.
void AsmReadCharSlow(AsmState& s, bool wasInInclude);
inline void AsmReadChar(AsmState& s, SourceState& source) {
  bool wasInInclude = source.InInclude;
  NextChar(source);
  uint8_t c = source.CurChar;
  if (c != 0 && wasInInclude == source.InInclude) {
    s.CurrentChar = c;
    return;
  }
  AsmReadCharSlow(s, wasInInclude);
}
// Delivers the character at p, the next one of the buffer, when it is a plain one (a CR
// included); false for a LF, a 0 and the end of the buffer, which go the general way.
inline bool TakeCharAt(AsmState& s, SourceState& source, const uint8_t* p) {
  if (p == source.Limit) return false;
  const uint8_t c = *p;
  if (c == '\n' || c == 0) return false;
  source.Next = p + 1;
  source.CurChar = s.CurrentChar = c;
  if (c == '\r') CountLine(source);
  return true;
}
// The general way to the next character: a LF after a CR is passed; the end of a
// buffer, of an include file or of the text.
void AsmNextCharGeneral(AsmState& s, SourceState& source);
inline void AsmNextChar(AsmState& s, SourceState& source) {
  const uint8_t* p = source.Next;
  if (p != source.Limit && *p == '\n') {
    // The LF of a line end, as AsmReadChar delivers it, then the character after it.
    source.Next = ++p;
    source.CurChar = s.CurrentChar = 10;
    if (!TakeCharAt(s, source, p)) AsmReadChar(s, source);
    return;
  }
  if (!TakeCharAt(s, source, p)) AsmNextCharGeneral(s, source);
}
inline uint8_t Upper(uint8_t c) { return c >= 'a' && c <= 'z' ? uint8_t(c - 32) : c; }
inline void AsmNextUpper(AsmState& s, SourceState& source) {
  AsmNextChar(s, source);
  s.CurrentChar = Upper(s.CurrentChar);
}
inline void AsmNextChar(AsmState& s) { AsmNextChar(s, s.Source); }
inline void AsmNextUpper(AsmState& s) { AsmNextUpper(s, s.Source); }

// The scanners below take runs of characters straight from the reader's buffer: a run
// ends before a line end or a 0, so NextChar would only have delivered its characters
// one by one. The character after a run is delivered by NextCharAt.

// Marks the characters from Next up to p as read; CurrentChar becomes the last of them.
inline void TakeRun(AsmState& s, SourceState& source, const uint8_t* p) {
  if (p == source.Next) return;
  s.CurrentChar = p[-1];
  source.Next = p;
}

// Takes the characters from Next up to p and delivers the one at p, as AsmNextChar
// would.
inline void NextCharAt(AsmState& s, SourceState& source, const uint8_t* p) {
  if (TakeCharAt(s, source, p)) return;
  TakeRun(s, source, p);
  AsmNextCharGeneral(s, source);
}

// The first byte from p on that is not a blank, or limit.
const uint8_t* BlanksEnd(const uint8_t* p, const uint8_t* limit);
// The first CR, LF or 0 from p on, or limit.
const uint8_t* RunEnd(const uint8_t* p, const uint8_t* limit);

inline void SkipBlankRun(AsmState& s, SourceState& source) {
  while (s.CurrentChar == ' ') {
    // Most often a single blank between fields: no run to look for.
    const uint8_t* p = source.Next;
    if (p != source.Limit && *p == ' ') p = BlanksEnd(p + 1, source.Limit);
    NextCharAt(s, source, p);
  }
}
inline void SkipBlanks(AsmState& s) { SkipBlankRun(s, s.Source); }
inline void NextNonBlankUpper(AsmState& s) {
  SourceState& source = s.Source;
  AsmNextChar(s, source);
  SkipBlankRun(s, source);
  s.CurrentChar = Upper(s.CurrentChar);
}

// Reads the rest of the line up to its CR; its text is kept where it is used: in the
// listing, and after a statement without operand for the label check.
void KeepComment(AsmState& s);
inline void ReadComment(AsmState& s) {
  if (s.Listing || s.NoOperand) {
    KeepComment(s);
    return;
  }
  SourceState& source = s.Source;
  while (s.CurrentChar != 13) NextCharAt(s, source, RunEnd(source.Next, source.Limit));
}

// Reads a word upper case up to a blank, ";" or the line end into `destination`, and
// its packed form into WordKey.
void ReadWord(AsmState& s, AsmWord& destination);

// The one error report of the assembler: the first error counts.
void ReportError(AsmState& s, std::string_view message);
inline bool NoError(const AsmState& s) { return s.Source.NoError; }

// Operands. Their text is kept for the listing only.
inline void AppendOperand(AsmState& s, char c) {
  if (s.Listing && s.OperandText.size() < AsmWordMax) s.OperandText += c;
}
void ParseOperand(AsmState& s, uint16_t& value, bool& wide);
void NoteForwardReference(AsmState& s, uint8_t kind);

// Emission; nothing while skipping.
void EmitCodeByte(AsmState& s, uint8_t byte);
void EmitOperandByte(AsmState& s, uint8_t byte);
void EmitOperandWord(AsmState& s, uint16_t value);
void EmitFillByte(AsmState& s);  // $FF, not listed (DS, ORG forward)
void BreakListLine(AsmState& s);
// Writes one listing line (cut to 131 characters) to the printer channel.
void PrintListText(AsmState& s, std::string_view line);
void ListValue(AsmState& s, uint16_t value);

// Labels.
void DefineLineLabel(AsmState& s);

// Statement words. A word may name an instruction, a pseudo-operation, or neither
// (both null); one look-up answers for both tables.
struct Instruction;
struct PseudoOp;
struct Statement {
  const Instruction* instruction = nullptr;
  const PseudoOp* pseudo = nullptr;
  bool conditional = false;  // IF, ELSE, ENDIF: run also while skipping
};
// The word upper case, compared in full.
const Statement& FindStatement(std::string_view word);
// A word of up to eight characters as one number, the first character in the highest
// byte; 0 for a word that cannot be a statement (empty or longer than any).
uint64_t PackWord(std::string_view word);
// The statement of a packed word.
const Statement& FindStatement(uint64_t key);

}  // namespace tuko
