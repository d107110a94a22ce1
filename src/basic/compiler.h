// The Basic compiler's record of one translation and the procedures its files share:
// the code templates (emit.cpp), variables and expressions (variables.cpp,
// expressions.cpp) and the statements (statements.cpp).
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "codefile/code_buffer.h"
#include "codefile/runtime_entries.h"
#include "frontend/basic_scanner.h"
#include "frontend/board_real.h"
#include "frontend/fixups.h"
#include "frontend/nametable.h"
#include "frontend/source.h"

namespace tuko {

// Token codes the compiler tests beyond those the scanner names.
enum BasicWord : uint8_t {
  BasListp = 0, BasEnd = 2, BasLet = 3, BasDef = 4, BasReturn = 6, BasReturni = 7,
  BasGotoxy = 9, BasEepromProg = 10, BasEepromWProg = 12, BasEepromWRead = 13,
  BasEepromRProg = 14, BasEepromRRead = 15, BasEepromSProg = 16, BasEepromSRead = 17,
  BasPoke = 18, BasWpoke = 19, BasCall = 20, BasGoto = 21, BasGosub = 22, BasRem = 23,
  BasInput = 24, BasGet = 25, BasRead = 26, BasData = 27, BasInc = 28, BasDec = 29,
  BasRestore = 30, BasFor = 31, BasRepeat = 32, BasIf = 33, BasIfl = 34, BasWhile = 35,
  BasOn = 36, BasStop = 37, BasInclude = 38, BasDim = 39, BasAssembler = 40,
  BasTron = 41, BasTroff = 42, BasDelay = 43, BasSetclock = 44, BasReadclock = 45,
  BasLcdinit = 46, BasCopreset = 47, BasStrlength = 53, BasEndtask = 54, BasSleep = 55,
  BasWait = 56, BasSend = 57, BasInitint = 58, BasInittask = 59, BasExitint = 60,
  BasNolist = 61,
  BasSin = 63, BasLn = 70, BasSqrt = 71, BasFrac = 72, BasTrunc = 73, BasSgn = 74,
  BasVal = 75, BasAbs = 76, BasSqr = 77, BasPeek = 78, BasLen = 79, BasAsc = 80,
  BasPos = 81, BasAddr = 82, BasKeypress = 83, BasReadtimer = 84, BasAwaited = 85,
  BasBitand = 86, BasBitor = 87, BasBiteor = 88, BasBitnot = 89, BasWpeek = 90,
  BasChr = 91, BasStr = 92, BasLeft = 93, BasRight = 94, BasMid = 95, BasSpc = 96,
  BasTo = 97, BasStep = 98, BasNext = 99, BasWend = 100, BasUntil = 101, BasThen = 102,
  BasElse = 103, BasEndif = 104, BasNot = 105, BasAnd = 106, BasOr = 107, BasMod = 113,
  BasDiv = 114,
};

// Kinds of BasicNames beyond the label and the three variable kinds.
constexpr uint8_t KindDefFunction = 52;
constexpr uint8_t KindDataLabel = 27;
constexpr uint8_t KindLineNumber = 129;

constexpr uint16_t VariableStart = 0x1404;
constexpr uint16_t StackCell = 0x1400;    // the caller's stack pointer
constexpr uint16_t DataPointer = 0x1402;  // the next item READ takes

// An array declared by DIM.
struct ArrayEntry {
  ShortName name;
  uint16_t elementSize = 0;
  uint16_t dimensions = 0;
  uint16_t bound[3] = {};
  uint16_t address = 0;
};

// What a variable reference found: its address, and for an array its entry.
struct Variable {
  uint16_t address = 0;
  uint8_t kind = 0;
  const ArrayEntry* array = nullptr;
};

// Expression and block nesting deeper than this is refused with a message, so that a
// hostile text cannot run the compiler's own stack out.
constexpr int NestingMax = 200;

struct BasicCompiler {
  SourceState& source;
  CodeBuffer& code;
  const RuntimeEntries& entries;
  uint16_t LocationCounter = 0;

  NameTable names;                 // BasicNames
  FixupList fixups;
  std::deque<ArrayEntry> arrays;   // ArrayList; entries stay where they are
  NameTable arrayIndex;            // name -> index in arrays
  NameTable capacities;            // string variable -> its capacity
  uint16_t VariableCounter = VariableStart;
  uint8_t StringLength = 79;
  uint8_t PushMark = 0;  // 1: the last byte is BasicPushX's PSHX; 2: BasicPullX's PULX

  // The DATA constants, placed behind the code at the end.
  CodeBuffer data;
  uint16_t DataCounter = 0;

  // While a DEF body is compiled: its parameter.
  bool InDef = false;
  ShortName defParam;
  uint16_t defParamAddress = 0;

  bool Listing = false;
  bool SourceEnded = false;
  std::string printerError;  // the first failure of the listing's printer channel
  bool listed = false;       // something went to the printer
  int depth = 0;  // expressions and blocks being compiled, one inside the other
  int openIfl = 0;  // IFL blocks being compiled

  BasicCompiler(SourceState& s, CodeBuffer& c, const RuntimeEntries& e);
  ~BasicCompiler();
};

// --- the scanner and the error report
inline uint8_t Token(const BasicCompiler& c) { return c.source.BasicToken; }
void ListLineStart(BasicCompiler& c, bool inInclude);
// The next token. With the listing on, every source line starts with its code address
// on the printer: the LF of a line end has just been read when the line end token
// leaves a character other than LF behind; the LF was read in the file being read
// before, also when the next character comes from the main file again.
inline void Next(BasicCompiler& c) {
  const bool inInclude = c.source.InInclude;
  NextBasicToken(c.source);
  if (c.Listing && c.source.BasicToken == BasLineEnd && c.source.CurChar != '\n')
    ListLineStart(c, inInclude);
}
inline bool NoError(const BasicCompiler& c) { return c.source.NoError; }
void Error(BasicCompiler& c, std::string_view message);
// The current token must be `token`: it is read past, else the message is reported.
bool Expect(BasicCompiler& c, uint8_t token, std::string_view message);

// Counts one level of nesting for as long as it lives; Deep() tells that the level
// is one too many (its message is reported).
struct Nesting {
  BasicCompiler& c;
  explicit Nesting(BasicCompiler& compiler);
  ~Nesting() { --c.depth; }
  bool Deep() const;
};

// --- emit.cpp: the byte level and the code templates
void Room(BasicCompiler& c, int bytes);
void SkipEepromWindow(BasicCompiler& c);
void StatementStart(BasicCompiler& c);
// Reports a program whose code and DATA area would run past $FFFF.
void CheckCodeFits(BasicCompiler& c);
void Byte(BasicCompiler& c, uint8_t byte);
void Word(BasicCompiler& c, uint16_t word);
void Bytes(BasicCompiler& c, std::initializer_list<uint8_t> bytes);
void Code(BasicCompiler& c, std::initializer_list<uint8_t> bytes);
void BasicPushX(BasicCompiler& c);
void BasicPullX(BasicCompiler& c);
void PullCode(BasicCompiler& c, std::initializer_list<uint8_t> bytes);
void PullCodePush(BasicCompiler& c, std::initializer_list<uint8_t> bytes);
void CallSlot(BasicCompiler& c, int slot);
uint16_t Slot(const BasicCompiler& c, int slot);
// A jump target is reached: a PSHX before it must stay where it is.
void Target(BasicCompiler& c);
// JMP or JSR to an address, or to a name through a fixup when it is not yet known.
void EmitLabelAddress(BasicCompiler& c, const ShortName& name);
// 7E 00 00, the mark at the address bytes.
CodeMark EmitForwardJump(BasicCompiler& c);
void PatchHere(BasicCompiler& c, const CodeMark& mark);
// The test of a truth value on the stack: on false a JMP to be patched (its mark).
CodeMark EmitJumpIfFalse(BasicCompiler& c);
void EmitJumpIfFalseTo(BasicCompiler& c, uint16_t target);

void EmitPushInteger(BasicCompiler& c, uint16_t value);
void EmitPushReal(BasicCompiler& c, const BoardReal& real);
void EmitPushIntegerVar(BasicCompiler& c, uint16_t address);
void EmitPushRealVar(BasicCompiler& c, uint16_t address);
void EmitPushStringVar(BasicCompiler& c, uint16_t address);
void EmitPushAddress(BasicCompiler& c, uint16_t address);
void EmitPopWords(BasicCompiler& c, uint16_t address, int words);

void EmitIntegerAdd(BasicCompiler& c);
void EmitIntegerSub(BasicCompiler& c);
void EmitIntegerLogic(BasicCompiler& c, uint8_t op);  // op AND or OR, after both slots 8
void EmitIntegerNot(BasicCompiler& c);
void EmitIntegerNegate(BasicCompiler& c);
void EmitIntegerCompare(BasicCompiler& c, uint8_t op);
void EmitRealAnd(BasicCompiler& c);
void EmitRealOr(BasicCompiler& c);
void EmitRealNot(BasicCompiler& c);
void EmitRealNegate(BasicCompiler& c);
void EmitRealCompare(BasicCompiler& c, uint8_t op);
void EmitStringCompare(BasicCompiler& c, uint8_t op);
void EmitConditionLogic(BasicCompiler& c, uint8_t op);
void EmitConditionNot(BasicCompiler& c);
void EmitStringLiteral(BasicCompiler& c, const std::string& text);

// --- variables.cpp
Variable FindOrCreateVariable(BasicCompiler& c, std::string_view name, uint8_t type);
const ArrayEntry* FindArray(const BasicCompiler& c, std::string_view name);
uint8_t StringCapacity(const BasicCompiler& c, const Variable& v, std::string_view name);
// Takes bytes from the VariableCounter; false (and the message) when they do not fit.
bool TakeVariableSpace(BasicCompiler& c, uint32_t bytes, uint16_t& address);
// At a name token: the variable, and whether an element of it follows, whose address
// is then on the stack; the name and the index are read past. False after a message.
bool VariableReference(BasicCompiler& c, Variable& v, bool& element);
// At a name token: its address on the stack (a variable or an array element); the
// name is read past. Gives the capacity of a string target in `capacity`.
bool PushAddress(BasicCompiler& c, uint8_t& capacity);
// At a name token: its value on the stack; gives the type it pushed (49, 50 or 51).
uint8_t PushValue(BasicCompiler& c);
void Dim(BasicCompiler& c);
void Def(BasicCompiler& c);

// --- expressions.cpp
void IntegerExpression(BasicCompiler& c);
void IntegerSimpleExpression(BasicCompiler& c);
void RealExpression(BasicCompiler& c);
void RealSimpleExpression(BasicCompiler& c);
void StringExpression(BasicCompiler& c);
void Condition(BasicCompiler& c);
// The format of a real turned into text: "\" w ["\" d] or none; `noDigits` emits what
// stands for a missing d.
void RealFormat(BasicCompiler& c, void (*noDigits)(BasicCompiler&));
// Reads the characters of a string literal whose opening quote was the last token,
// and the token after it.
std::string StringLiteralText(BasicCompiler& c);
bool IsNumericStart(uint8_t token);
bool IsStringStart(uint8_t token);

// --- services.cpp
// The board's services, tasks, interrupts, ASSEMBLER, LISTP, NOLIST and INCLUDE; false
// when the token starts none of them.
bool BoardStatement(BasicCompiler& c);
void ListText(BasicCompiler& c, std::string_view text);

// --- statements.cpp
void BasicStatement(BasicCompiler& c);
void LabelReference(BasicCompiler& c);
void PlaceDataArea(BasicCompiler& c, const CodeMark* dataAddress);

}  // namespace tuko
