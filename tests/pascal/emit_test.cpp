// The code templates on their own: the bytes each emits, the lazy PSHX, the stack and
// frame forms and the jump over the EEPROM area.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "pascal/emit.h"
#include "pascal_helper.h"

namespace tuko::test {
namespace {

// Gives each test a code buffer of its own and runs single code templates against it, comparing
// the emitted bytes as hex text. A template appends through the EmitState, which may hold back a
// final PSHX so that a following pull can cancel it; Bytes writes out that pending push before it
// reads the buffer. The state points at the buffer and entry table in the same Emitter, so an
// Emitter must not be copied: the copy's templates would still write into the first one.
struct Emitter {
  CodeBuffer code;
  RuntimeEntries entries = EntriesAt(0x8000);
  EmitState e;
  // The load address and the location counter start equal, so the counter names the address of the
  // next byte in the image.
  explicit Emitter(uint16_t start = 0xA000) {
    ResetCodeBuffer(code);
    code.LoadAddress = start;
    e.Code = &code;
    e.Entries = &entries;
    e.LocationCounter = start;
  }
  // Reading is not neutral: the flush settles a pending PSHX, and a release emitted afterwards can
  // no longer cancel it.
  std::string Bytes() {
    FlushPush(e);
    return HexBytes(code);
  }
};

TEST(Templates, EmitTheirBytes) {
  // Runtime slots are three bytes apart from $8000, so slot 51 is called at $8000 + 153 = $8099.
  // The frame address of routine n lies at $0FFE - 2n, $0FFA for routine 2. An indexed operand is
  // one unsigned byte: offset 255 fits as A6 FF, while 300 has to be added as $012C first. The
  // empty set pushes a zero word 16 times, 32 bytes in all. ExitRoutine steps X down by four to
  // reach the return address, which it pulls into Y, restores the saved frame address, drops the 3
  // frame bytes and jumps through Y.
  const struct {
    const char* what;
    std::function<void(EmitState&)> emit;
    const char* bytes;
  } cases[] = {
      {"a pushed constant stored at once loses its PSHX/PULX pair",
       [](EmitState& e) { PushWordConstant(e, 0x1234); StoreIndirect(e, 2, false); },
       "CE 12 34 18 38 CD EF 00"},
      {"the address of variable 0 of the main program",
       [](EmitState& e) { PushVariableAddress(e, 0, 0); }, "FE 0F FE 3C"},
      {"the address of offset 3 of routine 2",
       [](EmitState& e) { PushVariableAddress(e, 2, 3); }, "FC 0F FA C3 00 03 8F 3C"},
      {"a reference parameter's address",
       [](EmitState& e) { PushReferenceAddress(e, 1, 0); }, "FE 0F FC EE 00 3C"},
      {"a word at offset 300 loads in the long form",
       [](EmitState& e) { LoadVariable(e, 1, 300, false); }, "FC 0F FC C3 01 2C 8F EC 00"},
      {"a byte at offset 255 loads in the short form",
       [](EmitState& e) { LoadVariable(e, 0, 255, true); }, "FE 0F FE A6 FF"},
      {"a byte stored", [](EmitState& e) { StoreIndirect(e, 1, false); }, "32 38 A7 00"},
      {"a string stored through slot 51",
       [](EmitState& e) { StoreIndirect(e, 80, true); }, "CE 00 4F 3C BD 80 99"},
      {"a block stored through slot 22",
       [](EmitState& e) { StoreIndirect(e, 4, false); }, "C6 04 BD 80 42"},
      {"a long block stored through slot 23",
       [](EmitState& e) { StoreIndirect(e, 256, false); }, "CE 01 00 3C BD 80 45"},
      {"a string loaded through slot 50",
       [](EmitState& e) { LoadIndirect(e, 80, true); }, "BD 80 96"},
      {"reserve 5", [](EmitState& e) { ReserveStack(e, 5); }, "30 8F 83 00 05 8F 35"},
      {"reserve 1 to 4 with pushes",
       [](EmitState& e) { ReserveStack(e, 1); ReserveStack(e, 2); ReserveStack(e, 3);
                          // Three bytes take one PSHA and one PSHX, four take two PSHX, and zero
                          // emits nothing.
                          ReserveStack(e, 4); ReserveStack(e, 0); },
       "36 3C 36 3C 3C 3C"},
      {"release 5", [](EmitState& e) { ReleaseStack(e, 5); }, "30 C6 05 3A 35"},
      {"release 300", [](EmitState& e) { ReleaseStack(e, 300); }, "30 8F C3 01 2C 8F 35"},
      {"release 1 to 4 with pulls",
       [](EmitState& e) { ReleaseStack(e, 1); ReleaseStack(e, 2); ReleaseStack(e, 3);
                          // The pulls mirror the pushes, down to the byte before the word for
                          // three bytes.
                          ReleaseStack(e, 4); },
       "32 38 32 38 38 38"},
      {"a push reserved and released at once costs nothing",
       [](EmitState& e) { ReserveStack(e, 2); ReleaseStack(e, 2); }, ""},
      {"the placeholder reservation",
       [](EmitState& e) { ReserveStackPlaceholder(e); }, "30 8F 83 FF FF 8F 35"},
      {"enter the frame of routine 1",
       [](EmitState& e) { EnterFrame(e, 1); }, "18 FE 0F FC 30 FF 0F FC 18 3C"},
      {"set the main program's frame", [](EmitState& e) { SetFrame(e, 0); }, "30 FF 0F FE"},
      {"leave the frame of routine 1",
       [](EmitState& e) { LeaveFrame(e, 1); }, "18 38 38 FF 0F FC"},
      {"exit routine 2 with a frame of 3 bytes",
       [](EmitState& e) { ExitRoutine(e, 2, 3); },
       "FE 0F FA 09 09 09 09 35 18 38 38 FF 0F FA 32 38 18 6E 00"},
      {"a real constant", [](EmitState& e) { PushRealConstant(e, {0xC0, 0x00, 0x00, 0x01}); },
       "CE 00 01 3C CE C0 00 3C"},
      {"the empty set", [](EmitState& e) { PushEmptySet(e); }, "C6 10 CE 00 00 3C 5A 26 FC"},
      {"a forward jump", [](EmitState& e) { EmitJumpForward(e); }, "7E 00 00"},
  };
  for (const auto& c : cases) {
    // A fresh Emitter per case keeps a push left pending by one template from merging with the
    // next.
    Emitter m;
    c.emit(m.e);
    EXPECT_EQ(m.Bytes(), c.bytes) << c.what;
  }
}

// The constant's three bytes are followed by a PSHX that is still held back. MarkHere has to emit
// it first, which puts the mark at offset 4; a mark taken at 3 would let the patch overwrite the
// PSHX.
TEST(Templates, APendingPushLandsBeforeAMarkedPosition) {
  Emitter m;
  PushWordConstant(m.e, 7);
  const CodeMark mark = MarkHere(m.e);
  EmitCode(m.e, 0x01);
  PatchByte(m.code, mark, 0x99);
  EXPECT_EQ(m.Bytes(), "CE 00 07 3C 99");
}

TEST(Templates, StatementsStepOverTheEepromArea) {
  const struct {
    uint16_t start;
    size_t bytes;   // emitted by SkipEepromArea
  } cases[] = {{0xB500, 0}, {0xB501, 3 + 764}, {0xB580, 640}, {0xB7FC, 4}, {0xB7FD, 0}};
  for (const auto& c : cases) {
    Emitter m(c.start);
    bool warned = false;
    // The handler must be in place before SkipEepromArea, which may raise the warning while
    // emitting.
    m.code.OnEepromWarning = [&] { warned = true; };
    SkipEepromArea(m.e);
    EXPECT_EQ(HeldBytes(m.code), c.bytes) << std::hex << c.start;
    // The filler never warns; only a jump that itself lies in the area does.
    EXPECT_EQ(warned, c.bytes > 0 && c.start >= 0xB600) << std::hex << c.start;
    if (c.bytes == 0) continue;
    EXPECT_EQ(m.e.LocationCounter, 0xB800);
    EXPECT_EQ(HexBytes(m.code).substr(0, 8), "7E B8 00");
    // The shortest skip in the table still has one filler byte after the jump, so the last byte is
    // $FF in each case that gets here.
    EXPECT_EQ(ImageByte(m.code, HeldBytes(m.code) - 1), 0xFF);
  }
}

}  // namespace
}  // namespace tuko::test
