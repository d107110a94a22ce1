// The state of one Pascal translation and the parser procedures that share it: the
// declarations, the expressions, the statements and the blocks.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "codefile/code_buffer.h"
#include "frontend/pascal_scanner.h"
#include "frontend/source.h"
#include "pascal/emit.h"
#include "pascal/symbols.h"

namespace tuko {

// A pointer type whose base type a TYPE section names before declaring it.
struct PendingPointer {
  std::string Name;
  TypeDesc* Pointer = nullptr;
};

// A routine declared FORWARD: the jump its heading emitted, and the reservations of the
// calls compiled before its body, to be patched with its frame size.
struct ForwardRoutine {
  std::string Name;
  IdEntry* Entry = nullptr;
  CodeMark JumpMark;
  std::vector<CodeMark> Fixups;
};

// A label of a block's LABEL section: where it was placed and at which stack depth.
struct DeclaredLabel {
  uint16_t Number = 0;
  uint16_t Address = 0;
  uint16_t Depth = 0;
  bool Placed = false;
};

struct GotoJump {
  uint16_t Number = 0;
  uint16_t Depth = 0;
  CodeMark Mark;
};

// What the statements of one block share.
struct BlockState {
  std::vector<DeclaredLabel> Labels;
  std::vector<GotoJump> Gotos;
  IdEntry* Routine = nullptr;   // the block's owner; its number is CurrentRoutine
};

// Deeper nesting than this is refused with a message instead of running the compiler's
// own stack out: factors of an expression, statements and blocks (routines within
// routines), type denoters within type denoters.
constexpr int MaxExpressionNesting = 200;
constexpr int MaxStatementNesting = 1500;
constexpr int MaxTypeNesting = 200;

struct PascalCompiler {
  SourceState& Source;
  EmitState Emit;
  Symbols Sym;
  IdEntry* Owner = nullptr;       // the routine (or main program) whose scope is read
  uint16_t RoutineCounter = 0;
  std::vector<PendingPointer> Pending;
  bool InTypeSection = false;
  std::vector<ForwardRoutine> Forwards;
  int ExpressionNesting = 0;
  int StatementNesting = 0;
  int TypeNesting = 0;
  BlockState* Block = nullptr;

  explicit PascalCompiler(SourceState& source) : Source(source) {}
};

inline uint8_t Token(const PascalCompiler& c) { return c.Source.PascalToken; }
inline void Next(PascalCompiler& c) { NextPascalToken(c.Source); }
inline bool Ok(const PascalCompiler& c) { return c.Source.NoError; }
inline void Error(PascalCompiler& c, std::string_view message) {
  ReportError(c.Source, message);
}
// "'text' erwartet" unless the current token is `expected`; reads no token.
void ExpectToken(PascalCompiler& c, uint8_t expected, std::string_view text);
// Reads the next token when the current one is `token`.
void Skip(PascalCompiler& c, uint8_t token);

// Sets up the chain with the predefined names and the emitter at `start`.
void StartTranslation(PascalCompiler& c, CodeBuffer& code, const RuntimeEntries& entries,
                      uint16_t start);

// Declarations.
struct Constant {
  uint8_t Code = CodeInteger;
  uint16_t Value = 0;
  std::string Text;    // a STRING constant
};
Constant ParseConstant(PascalCompiler& c);
TypeDesc* ParseType(PascalCompiler& c);
void ReadConstSection(PascalCompiler& c);
void ReadTypeSection(PascalCompiler& c);
void ReadVarSection(PascalCompiler& c);
// Adds the numbers of a LABEL section to the block's labels.
void ReadLabelSection(PascalCompiler& c, std::vector<DeclaredLabel>& labels);

// Expressions.
TypeDesc* Expression(PascalCompiler& c);
TypeDesc* Selectors(PascalCompiler& c, TypeDesc* type);
bool Coerce(PascalCompiler& c, const TypeDesc* target, TypeDesc*& source);
void BooleanCondition(PascalCompiler& c);
void CheckArithmetic(PascalCompiler& c, const TypeDesc* type);
void CheckOrdinal(PascalCompiler& c, const TypeDesc* type);
void ArgumentList(PascalCompiler& c, IdEntry& routine);
// Pushes the address of a variable entry (the address it holds, for a VAR parameter).
void PushAddressOf(PascalCompiler& c, const IdEntry& variable);
// The caller's reservation of a routine's frame (and result) before its arguments;
// `extra` is the result's size. For a FORWARD routine a placeholder to patch.
void ReserveFrame(PascalCompiler& c, IdEntry& routine, uint16_t extra);

// Statements.
// One statement (the name Statement is the assembler's).
void CompileStatement(PascalCompiler& c, uint16_t depth);
void CompoundStatement(PascalCompiler& c, uint16_t depth);
void ResolveGotos(PascalCompiler& c, BlockState& block);

// Blocks and routines.
void MainProgram(PascalCompiler& c);

// Counts one level of a recursive rule for as long as it lives; beyond the rule's limit
// an error of ours.
enum class Nest { Expression, Statement, Type };
struct NestingGuard {
  int& depth;
  NestingGuard(PascalCompiler& c, Nest rule);
  ~NestingGuard() { --depth; }
};

}  // namespace tuko
