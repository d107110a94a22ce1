// The chip's bootstrap program, modelled by its behaviour rather than by a ROM image:
// it runs whenever the CPU reaches $BF40 with the boot ROM switched in. It sets the SCI
// to 1200 baud at an 8 MHz crystal (E / 1664), waits for the $FF sync byte, then takes
// 256 bytes into internal RAM from $0000, echoing each, and jumps to $0000. A $00 (or a
// break) as the first byte jumps to the internal EEPROM at $B600 instead. On starting it
// sends a break, so a PC that is still talking learns that the chip has restarted.
#include "vboard/board.h"

namespace tuko::vboard {

namespace {

constexpr int BlockSize = 256;
constexpr uint8_t BootBaud = 0x33;    // prescaler 13, divider 8
constexpr uint8_t RxTxOn = 0x0C;      // TE RE
constexpr int CyclesPerByte = 24;     // the ROM loop's own time for one byte

void Leave(Board& b, uint16_t target) {
  b.boot.active = false;
  b.cpu.pc = target;
}

}  // namespace

void BootLoaderRun(Board& b, uint64_t limit) {
  BootLoader& l = b.boot;
  const uint16_t regs = b.regBase;
  if (!l.started) {
    l.started = true;
    b.cpu.sp = 0x00FF;
    Write(b, regs + 0x2B, BootBaud);
    Write(b, regs + 0x2D, RxTxOn);
    b.sci.shifterFree = SendBreak(b.toHost, b.sci.shifterFree, SciBitTime(b));
  }
  while (b.cycles < limit) {
    uint8_t status = Read(b, regs + 0x2E);
    if (l.echoPending >= 0) {
      if (!(status & 0x80)) break;  // TDRE: wait for room to echo
      Write(b, regs + 0x2F, uint8_t(l.echoPending));
      l.echoPending = -1;
      b.cycles += CyclesPerByte;
      if (l.count == BlockSize) {
        Leave(b, 0x0000);
        return;
      }
      continue;
    }
    if (!(status & 0x20)) break;  // RDRF: wait for a byte
    uint8_t byte = Read(b, regs + 0x2F);
    b.cycles += CyclesPerByte;
    if (!l.synced) {
      if (byte == 0xFF) l.synced = true;
      else if (byte == 0x00) { Leave(b, InternalEepromStart); return; }
      continue;  // anything else is noise before the sync byte
    }
    Write(b, uint16_t(l.count), byte);
    l.count++;
    l.echoPending = byte;
  }
  // Idle in the polling loop until the next peripheral event.
  if (b.cycles < limit) b.cycles = limit;
}

}  // namespace tuko::vboard
