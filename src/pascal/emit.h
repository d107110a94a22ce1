// The instruction templates of the Pascal compiler: fixed byte sequences of a stack
// machine on the 68HC11, appended to the code buffer as the parser asks for them.
#pragma once

#include <cstdint>

#include "codefile/code_buffer.h"
#include "codefile/runtime_entries.h"
#include "frontend/board_real.h"

namespace tuko {

// The run-time slots the generated code calls for its own operations.
enum RuntimeSlot : uint8_t {
  SlotMultiply = 5, SlotDivide = 6, SlotModulo = 7,
  SlotLoadBlock = 20, SlotLoadLong = 21, SlotStoreBlock = 22, SlotStoreLong = 23,
  SlotCompareBlock = 24,
  SlotRealAdd = 27, SlotRealSubtract = 28, SlotRealMultiply = 29, SlotRealDivide = 30,
  SlotRealCompare = 46, SlotPushString = 50, SlotStoreString = 51, SlotCompareString = 55,
  SlotSetUnion = 60, SlotSetDifference = 61, SlotSetIntersection = 62,
  SlotSetIncluded = 63, SlotSetIncludes = 64, SlotSetIn = 65, SlotSetAddElement = 66,
  SlotSetAddRange = 67, SlotStringParameter = 78, SlotStringResult = 79,
  SlotStartTask = 86, SlotEndTask = 87,
  SlotIncByte = 97, SlotDecByte = 98, SlotIncWord = 99, SlotDecWord = 100,
};

struct EmitState {
  uint16_t LocationCounter = 0;
  CodeBuffer* Code = nullptr;
  bool PushPending = false;   // a PSHX has been asked for and not yet emitted
  const RuntimeEntries* Entries = nullptr;
};

// The frame cell of routine n: the word at $0FFE - 2n.
inline uint16_t FrameCell(uint16_t n) { return uint16_t(0x0FFE - 2 * n); }

void FlushPush(EmitState& e);
void EmitCode(EmitState& e, uint8_t b);
void EmitCodeWord(EmitState& e, uint16_t w);
void PushX(EmitState& e);
void PullX(EmitState& e);
void CallRuntime(EmitState& e, uint16_t address);
void CallSlot(EmitState& e, int slot);
// A position for a later patch: the pending push lands before it.
CodeMark MarkHere(EmitState& e);
// JMP $0000 whose operand is patched later; the mark points at the operand.
CodeMark EmitJumpForward(EmitState& e);

void PushVariableAddress(EmitState& e, uint16_t n, uint16_t o);
void PushReferenceAddress(EmitState& e, uint16_t n, uint16_t o);
void LoadVariable(EmitState& e, uint16_t n, uint16_t o, bool byte);
void PushWordConstant(EmitState& e, uint16_t w);
void PushByteConstant(EmitState& e, uint8_t b);
void PushRealConstant(EmitState& e, const BoardReal& r);
void PushEmptySet(EmitState& e);
void PushStringConstant(EmitState& e, const std::string& s);

void LoadIndirect(EmitState& e, uint16_t size, bool string);
void StoreIndirect(EmitState& e, uint16_t size, bool string);

void AddWords(EmitState& e);
void SubtractWords(EmitState& e);
void NegateWord(EmitState& e);
void NegateReal(EmitState& e);
void AndBooleans(EmitState& e);
void OrBooleans(EmitState& e);
void NotBoolean(EmitState& e);
void WidenByte(EmitState& e);
void NarrowToByte(EmitState& e);
void PushOne(EmitState& e);
// The stack top word shifted left `shifts` times (an index scaled by 2, 4 or 8).
void ScaleWord(EmitState& e, int shifts);
// The stack top address moved on by `s` bytes (a record field).
void AddToAddress(EmitState& e, uint16_t s);
// The stack top address replaced by the pointer it addresses.
void Dereference(EmitState& e);

void CompareWords(EmitState& e);
void CompareBytes(EmitState& e);
void CompareSetsEqual(EmitState& e, bool equal);
void BooleanFromFlags(EmitState& e, uint8_t branch);
void TestBoolean(EmitState& e);

void ReserveStack(EmitState& e, uint16_t n);
// The long form of ReserveStack with $FFFF, for a routine whose frame size is not yet
// known; the mark points at the SUBD operand.
CodeMark ReserveStackPlaceholder(EmitState& e);
void ReleaseStack(EmitState& e, uint16_t n);
void EnterFrame(EmitState& e, uint16_t n);
void SetFrame(EmitState& e, uint16_t n);
void LeaveFrame(EmitState& e, uint16_t n);
// The return of a routine: restores its frame cell, drops its frame and, for a STRING
// function, turns the result into its compact form through slot 79.
void ReturnFromRoutine(EmitState& e, uint16_t n, uint16_t size, bool stringResult);
// EXIT: the stack pointer back to the routine's entry value first.
void ExitRoutine(EmitState& e, uint16_t n, uint16_t size, bool stringResult = false);
void SkipEepromArea(EmitState& e);

}  // namespace tuko
