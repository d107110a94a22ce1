// The instruction templates. Every byte goes out through EmitCode or EmitCodeWord,
// which first emit a pending PSHX; PullX takes such a push back instead, so a value
// pushed from X and pulled by the next template costs no code.
#include "pascal/emit.h"

namespace tuko {

void FlushPush(EmitState& e) {
  if (!e.PushPending) return;
  e.PushPending = false;
  EmitByte(0x3C, *e.Code, e.LocationCounter);          // PSHX
}

void EmitCode(EmitState& e, uint8_t b) {
  FlushPush(e);
  EmitByte(b, *e.Code, e.LocationCounter);
}

void EmitCodeWord(EmitState& e, uint16_t w) {
  FlushPush(e);
  EmitWord(w, *e.Code, e.LocationCounter);
}

void PushX(EmitState& e) {
  FlushPush(e);
  e.PushPending = true;
}

void PullX(EmitState& e) {
  if (e.PushPending) e.PushPending = false;
  else EmitCode(e, 0x38);                              // PULX
}

void CallRuntime(EmitState& e, uint16_t address) {
  EmitCode(e, 0xBD);                                   // JSR
  EmitCodeWord(e, address);
}

void CallSlot(EmitState& e, int slot) { CallRuntime(e, (*e.Entries)[slot]); }

CodeMark MarkHere(EmitState& e) {
  FlushPush(e);
  return MarkPosition(*e.Code);
}

CodeMark EmitJumpForward(EmitState& e) {
  EmitCode(e, 0x7E);                                   // JMP
  CodeMark m = MarkPosition(*e.Code);
  EmitCodeWord(e, 0x0000);
  return m;
}

namespace {

// X := cell(n) + o.
void LoadAddressIntoX(EmitState& e, uint16_t n, uint16_t o) {
  if (o == 0) {
    EmitCode(e, 0xFE);                                 // LDX cell
    EmitCodeWord(e, FrameCell(n));
    return;
  }
  EmitCode(e, 0xFC);                                   // LDD cell
  EmitCodeWord(e, FrameCell(n));
  EmitCode(e, 0xC3);                                   // ADDD #o
  EmitCodeWord(e, o);
  EmitCode(e, 0x8F);                                   // XGDX
}

}  // namespace

void PushVariableAddress(EmitState& e, uint16_t n, uint16_t o) {
  LoadAddressIntoX(e, n, o);
  PushX(e);
}

void PushReferenceAddress(EmitState& e, uint16_t n, uint16_t o) {
  LoadAddressIntoX(e, n, o);
  EmitCode(e, 0xEE);                                   // LDX 0,X
  EmitCode(e, 0x00);
  PushX(e);
}

void LoadVariable(EmitState& e, uint16_t n, uint16_t o, bool byte) {
  if (o <= 255) {
    EmitCode(e, 0xFE);                                 // LDX cell
    EmitCodeWord(e, FrameCell(n));
  } else {
    LoadAddressIntoX(e, n, o);
    o = 0;
  }
  EmitCode(e, byte ? 0xA6 : 0xEC);                     // LDAA o,X / LDD o,X
  EmitCode(e, uint8_t(o));
}

void PushWordConstant(EmitState& e, uint16_t w) {
  EmitCode(e, 0xCE);                                   // LDX #w
  EmitCodeWord(e, w);
  PushX(e);
}

void PushByteConstant(EmitState& e, uint8_t b) {
  EmitCode(e, 0x86);                                   // LDAA #b
  EmitCode(e, b);
  EmitCode(e, 0x36);                                   // PSHA
}

void PushRealConstant(EmitState& e, const BoardReal& r) {
  PushWordConstant(e, uint16_t(r[2] << 8 | r[3]));
  PushWordConstant(e, uint16_t(r[0] << 8 | r[1]));
}

void PushEmptySet(EmitState& e) {
  static const uint8_t bytes[] = {
      0xC6, 0x10,        // LDAB #16
      0xCE, 0x00, 0x00,  // LDX #0
      0x3C,              // PSHX
      0x5A,              // DECB
      0x26, 0xFC,        // BNE back to the PSHX
  };
  for (uint8_t b : bytes) EmitCode(e, b);
}

void PushStringConstant(EmitState& e, const std::string& s) {
  FlushPush(e);
  const uint16_t start = e.LocationCounter;
  EmitCode(e, 0xCE);                                   // LDX #text
  EmitCodeWord(e, uint16_t(start + 10));
  EmitCode(e, 0x3C);                                   // PSHX
  CallSlot(e, SlotPushString);
  EmitCode(e, 0x7E);                                   // JMP over the text
  EmitCodeWord(e, uint16_t(start + 11 + s.size()));
  EmitCode(e, uint8_t(s.size()));
  for (char c : s) EmitCode(e, uint8_t(c));
}

void LoadIndirect(EmitState& e, uint16_t size, bool string) {
  if (string) {
    CallSlot(e, SlotPushString);
  } else if (size == 1) {
    PullX(e);
    EmitCode(e, 0xA6);                                 // LDAA 0,X
    EmitCode(e, 0x00);
    EmitCode(e, 0x36);                                 // PSHA
  } else if (size == 2) {
    PullX(e);
    EmitCode(e, 0xEE);                                 // LDX 0,X
    EmitCode(e, 0x00);
    PushX(e);
  } else if (size > 255) {
    PushWordConstant(e, size);
    CallSlot(e, SlotLoadLong);
  } else {
    EmitCode(e, 0xC6);                                 // LDAB #size
    EmitCode(e, uint8_t(size));
    CallSlot(e, SlotLoadBlock);
  }
}

void StoreIndirect(EmitState& e, uint16_t size, bool string) {
  if (string) {
    PushWordConstant(e, 79);
    CallSlot(e, SlotStoreString);
  } else if (size == 1) {
    EmitCode(e, 0x32);                                 // PULA
    EmitCode(e, 0x38);                                 // PULX
    EmitCode(e, 0xA7);                                 // STAA 0,X
    EmitCode(e, 0x00);
  } else if (size == 2) {
    PullX(e);                                          // the value
    EmitCode(e, 0x18);                                 // PULY, the address
    EmitCode(e, 0x38);
    EmitCode(e, 0xCD);                                 // STX 0,Y
    EmitCode(e, 0xEF);
    EmitCode(e, 0x00);
  } else if (size > 255) {
    PushWordConstant(e, size);
    CallSlot(e, SlotStoreLong);
  } else {
    EmitCode(e, 0xC6);                                 // LDAB #size
    EmitCode(e, uint8_t(size));
    CallSlot(e, SlotStoreBlock);
  }
}

void AddWords(EmitState& e) {
  PullX(e);
  EmitCode(e, 0x8F);                                   // XGDX
  EmitCode(e, 0x30);                                   // TSX
  EmitCode(e, 0xE3);                                   // ADDD 0,X
  EmitCode(e, 0x00);
  EmitCode(e, 0xED);                                   // STD 0,X
  EmitCode(e, 0x00);
}

void SubtractWords(EmitState& e) {
  static const uint8_t bytes[] = {
      0x30,        // TSX
      0xEC, 0x02,  // LDD 2,X
      0xA3, 0x00,  // SUBD 0,X
      0xED, 0x02,  // STD 2,X
  };
  for (uint8_t b : bytes) EmitCode(e, b);
  PullX(e);
}

void NegateWord(EmitState& e) {
  PullX(e);
  EmitCode(e, 0x8F);                                   // XGDX
  EmitCode(e, 0x43);                                   // COMA
  EmitCode(e, 0x53);                                   // COMB
  EmitCode(e, 0x8F);                                   // XGDX
  EmitCode(e, 0x08);                                   // INX
  PushX(e);
}

void NegateReal(EmitState& e) {
  static const uint8_t bytes[] = {
      0x32,        // PULA
      0x4D,        // TSTA
      0x27, 0x02,  // BEQ over the EORA: zero keeps its sign
      0x88, 0x80,  // EORA #$80
      0x36,        // PSHA
  };
  for (uint8_t b : bytes) EmitCode(e, b);
}

namespace {

// PULA, TSX, op 0,X, STAA 0,X: a byte operation of the top two bytes.
void CombineBytes(EmitState& e, uint8_t op) {
  EmitCode(e, 0x32);                                   // PULA
  EmitCode(e, 0x30);                                   // TSX
  EmitCode(e, op);
  EmitCode(e, 0x00);
  EmitCode(e, 0xA7);                                   // STAA 0,X
  EmitCode(e, 0x00);
}

}  // namespace

void AndBooleans(EmitState& e) { CombineBytes(e, 0xA4); }   // ANDA 0,X
void OrBooleans(EmitState& e) { CombineBytes(e, 0xAA); }    // ORAA 0,X

void NotBoolean(EmitState& e) {
  EmitCode(e, 0x32);                                   // PULA
  EmitCode(e, 0x43);                                   // COMA
  EmitCode(e, 0x84);                                   // ANDA #1
  EmitCode(e, 0x01);
  EmitCode(e, 0x36);                                   // PSHA
}

void WidenByte(EmitState& e) {
  EmitCode(e, 0x5F);                                   // CLRB
  EmitCode(e, 0x37);                                   // PSHB
}

void NarrowToByte(EmitState& e) { EmitCode(e, 0x32); }     // PULA

void PushOne(EmitState& e) {
  EmitCode(e, 0x86);                                   // LDAA #1
  EmitCode(e, 0x01);
  EmitCode(e, 0x36);                                   // PSHA
}

void ScaleWord(EmitState& e, int shifts) {
  PullX(e);
  EmitCode(e, 0x8F);                                   // XGDX
  for (int i = 0; i < shifts; ++i) EmitCode(e, 0x05);  // ASLD
  EmitCode(e, 0x8F);                                   // XGDX
  PushX(e);
}

void AddToAddress(EmitState& e, uint16_t s) {
  PullX(e);
  EmitCode(e, 0x8F);                                   // XGDX
  EmitCode(e, 0xC3);                                   // ADDD #s
  EmitCodeWord(e, s);
  EmitCode(e, 0x8F);                                   // XGDX
  PushX(e);
}

void Dereference(EmitState& e) {
  PullX(e);
  EmitCode(e, 0xEE);                                   // LDX 0,X
  EmitCode(e, 0x00);
  PushX(e);
}

void CompareWords(EmitState& e) {
  EmitCode(e, 0x30);                                   // TSX
  EmitCode(e, 0xEC);                                   // LDD 2,X
  EmitCode(e, 0x02);
  EmitCode(e, 0xA3);                                   // SUBD 0,X
  EmitCode(e, 0x00);
  PullX(e);                                            // PULX keeps the flags
  PullX(e);
}

void CompareBytes(EmitState& e) {
  EmitCode(e, 0x30);                                   // TSX
  EmitCode(e, 0xA6);                                   // LDAA 1,X
  EmitCode(e, 0x01);
  EmitCode(e, 0xA0);                                   // SUBA 0,X
  EmitCode(e, 0x00);
  PullX(e);
}

void CompareSetsEqual(EmitState& e, bool equal) {
  PushWordConstant(e, 32);
  CallSlot(e, SlotCompareBlock);
  const uint8_t bytes[] = {
      uint8_t(equal ? 0x27 : 0x26), 0x03,  // BEQ / BNE to the LDAA #1
      0x4F,                                // CLRA
      0x20, 0x02,                          // BRA to the PSHA
      0x86, 0x01,                          // LDAA #1
      0x36,                                // PSHA
  };
  for (uint8_t b : bytes) EmitCode(e, b);
}

void BooleanFromFlags(EmitState& e, uint8_t branch) {
  const uint8_t bytes[] = {
      branch, 0x03,  // to the LDAB #1
      0x5F,          // CLRB
      0x20, 0x02,    // BRA to the PSHB
      0xC6, 0x01,    // LDAB #1
      0x37,          // PSHB
  };
  for (uint8_t b : bytes) EmitCode(e, b);
}

void TestBoolean(EmitState& e) {
  EmitCode(e, 0x33);                                   // PULB
  EmitCode(e, 0x5D);                                   // TSTB
}

namespace {

// TSX, XGDX, op #n, XGDX, TXS: the stack pointer moved by n.
void MoveStackPointer(EmitState& e, uint8_t op, uint16_t n) {
  EmitCode(e, 0x30);                                   // TSX
  EmitCode(e, 0x8F);                                   // XGDX
  EmitCode(e, op);                                     // SUBD / ADDD #n
  EmitCodeWord(e, n);
  EmitCode(e, 0x8F);                                   // XGDX
  EmitCode(e, 0x35);                                   // TXS
}

}  // namespace

void ReserveStack(EmitState& e, uint16_t n) {
  switch (n) {
    case 0: return;
    case 1: EmitCode(e, 0x36); return;                 // PSHA
    case 2: PushX(e); return;
    case 3: EmitCode(e, 0x36); PushX(e); return;
    case 4: PushX(e); PushX(e); return;
  }
  MoveStackPointer(e, 0x83, n);
}

CodeMark ReserveStackPlaceholder(EmitState& e) {
  FlushPush(e);
  EmitCode(e, 0x30);                                   // TSX
  EmitCode(e, 0x8F);                                   // XGDX
  EmitCode(e, 0x83);                                   // SUBD #$FFFF, patched later
  CodeMark m = MarkPosition(*e.Code);
  EmitCodeWord(e, 0xFFFF);
  EmitCode(e, 0x8F);                                   // XGDX
  EmitCode(e, 0x35);                                   // TXS
  return m;
}

void ReleaseStack(EmitState& e, uint16_t n) {
  switch (n) {
    case 0: return;
    case 1: EmitCode(e, 0x32); return;                 // PULA
    case 2: PullX(e); return;
    case 3: EmitCode(e, 0x32); PullX(e); return;
    case 4: PullX(e); PullX(e); return;
  }
  if (n <= 255) {
    EmitCode(e, 0x30);                                 // TSX
    EmitCode(e, 0xC6);                                 // LDAB #n
    EmitCode(e, uint8_t(n));
    EmitCode(e, 0x3A);                                 // ABX
    EmitCode(e, 0x35);                                 // TXS
    return;
  }
  MoveStackPointer(e, 0xC3, n);
}

void EnterFrame(EmitState& e, uint16_t n) {
  EmitCode(e, 0x18);                                   // LDY cell
  EmitCode(e, 0xFE);
  EmitCodeWord(e, FrameCell(n));
  EmitCode(e, 0x30);                                   // TSX
  EmitCode(e, 0xFF);                                   // STX cell
  EmitCodeWord(e, FrameCell(n));
  EmitCode(e, 0x18);                                   // PSHY
  EmitCode(e, 0x3C);
}

void SetFrame(EmitState& e, uint16_t n) {
  EmitCode(e, 0x30);                                   // TSX
  EmitCode(e, 0xFF);                                   // STX cell
  EmitCodeWord(e, FrameCell(n));
}

void LeaveFrame(EmitState& e, uint16_t n) {
  EmitCode(e, 0x18);                                   // PULY, the return address
  EmitCode(e, 0x38);
  PullX(e);
  EmitCode(e, 0xFF);                                   // STX cell
  EmitCodeWord(e, FrameCell(n));
}

void ReturnFromRoutine(EmitState& e, uint16_t n, uint16_t size, bool stringResult) {
  LeaveFrame(e, n);
  ReleaseStack(e, size);
  if (stringResult) CallSlot(e, SlotStringResult);
  EmitCode(e, 0x18);                                   // JMP 0,Y
  EmitCode(e, 0x6E);
  EmitCode(e, 0x00);
}

void ExitRoutine(EmitState& e, uint16_t n, uint16_t size, bool stringResult) {
  EmitCode(e, 0xFE);                                   // LDX cell
  EmitCodeWord(e, FrameCell(n));
  for (int i = 0; i < 4; ++i) EmitCode(e, 0x09);       // DEX
  EmitCode(e, 0x35);                                   // TXS
  ReturnFromRoutine(e, n, size, stringResult);
}

void SkipEepromArea(EmitState& e) {
  if (e.LocationCounter <= 0xB500 || e.LocationCounter >= 0xB7FD) return;
  EmitCode(e, 0x7E);                                   // JMP $B800
  EmitCodeWord(e, 0xB800);
  while (e.LocationCounter != 0xB800) EmitCode(e, 0xFF);
}

}  // namespace tuko
