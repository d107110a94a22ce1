// The board around the CPU: the bootstrap download, the memory map in its modes, the
// internal EEPROM and CONFIG programming, and the 28C256's write cycle.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "test_board.h"

namespace tuko::vboard {
namespace {

// A boot block of our own: wait for the last echo to leave, switch the SCI to 9600
// baud, wait for a byte at the new rate, answer $00 and stay there.
const std::vector<uint8_t> BootBlock = {
    0xCE, 0x10, 0x00,        // LDX #$1000
    0x1F, 0x2E, 0x40, 0xFC,  // BRCLR $2E,X $40 *   TC
    0x86, 0x30,              // LDAA #$30
    0xA7, 0x2B,              // STAA $2B,X   BAUD: 9600
    0x1F, 0x2E, 0x20, 0xFC,  // BRCLR $2E,X $20 *   RDRF
    0xA6, 0x2F,              // LDAA $2F,X
    0x4F,                    // CLRA
    0xA7, 0x2F,              // STAA $2F,X
    0x20, 0xFE,              // BRA *
};

std::vector<uint8_t> Block256() {
  std::vector<uint8_t> block(256);
  for (int i = 0; i < 256; i++) block[i] = uint8_t(i * 7 + 3);
  for (size_t i = 0; i < BootBlock.size(); i++) block[i] = BootBlock[i];
  return block;
}

std::vector<uint8_t> ReceiveAll(Board& b, double seconds) {
  RunBoard(b, b.cycles + uint64_t(seconds * b.eHz), false);
  std::vector<uint8_t> got(b.hostReceived.begin(), b.hostReceived.end());
  b.hostReceived.clear();
  return got;
}

TEST(Bootstrap, DownloadIsEchoedAndStarted) {
  Board b;
  InitBoard(b, BoardSetup{});
  HostSetRate(b, 1200);
  // The boot ROM announces itself with a break, which a receiver reads as $00.
  EXPECT_EQ(ReceiveAll(b, 0.05), std::vector<uint8_t>{0x00});
  std::vector<uint8_t> block = Block256();
  HostSend(b, 0xFF);
  for (uint8_t v : block) HostSend(b, v);
  // 257 characters at 1200 baud take 2.14 s; the echo of the last follows.
  std::vector<uint8_t> echo = ReceiveAll(b, 2.4);
  ASSERT_EQ(echo.size(), block.size());
  for (int i = 0; i < 256; i++) EXPECT_EQ(echo[i], block[i]) << i;
  for (int i = 0; i < 256; i++) EXPECT_EQ(b.iram[i], block[i]) << i;
  EXPECT_FALSE(b.boot.active);
  HostSetRate(b, 9600);
  HostSend(b, 0x01);
  EXPECT_EQ(ReceiveAll(b, 0.05), std::vector<uint8_t>{0x00});
  EXPECT_EQ(b.cpu.pc, 0x0014);
}

TEST(Bootstrap, ByteByByteAsTheBootProcedureSendsIt) {
  // One byte ahead of the echo: send b[i+1], then wait for the echo of b[i].
  Board b;
  InitBoard(b, BoardSetup{});
  HostSetRate(b, 1200);
  EXPECT_EQ(ReceiveAll(b, 0.05), std::vector<uint8_t>{0x00});  // the boot ROM's break
  std::vector<uint8_t> block = Block256();
  HostSend(b, 0xFF);
  HostSend(b, block[0]);
  for (int i = 0; i < 256; i++) {
    if (i < 255) HostSend(b, block[i + 1]);
    RunBoard(b, b.cycles + uint64_t(0.2 * b.eHz), true);
    ASSERT_FALSE(b.hostReceived.empty()) << i;
    EXPECT_EQ(b.hostReceived.front(), block[i]) << i;
    b.hostReceived.pop_front();
  }
}

TEST(Bootstrap, AWrongRateIsNotUnderstood) {
  Board b;
  InitBoard(b, BoardSetup{});
  HostSetRate(b, 9600);
  std::vector<uint8_t> block = Block256();
  HostSend(b, 0xFF);
  for (uint8_t v : block) HostSend(b, v);
  std::vector<uint8_t> echo = ReceiveAll(b, 2.5);
  // The board does answer, but not with the bytes sent.
  EXPECT_FALSE(echo.empty());
  EXPECT_NE(echo, block);
  EXPECT_FALSE(std::equal(block.begin(), block.end(), b.iram.begin()));
}

// Bytes at eight times the boot ROM's rate, each alone on the line. A 1200-baud receiver
// samples a 9600-baud frame at its first bit time only: $00 is low there and the line
// is idle for the rest, so it reads $FF, the sync byte; $86 (bit 3 low) reads as $FF
// too. The echo of that $FF, a start bit eight bits long, reads at 9600 as $80.
TEST(Bootstrap, BytesAtEightTimesTheRateArriveGarbled) {
  Board b;
  InitBoard(b, BoardSetup{});
  HostSetRate(b, 9600);
  // The boot ROM's break, ten bits low at 1200 baud, is one $00 at 9600 too.
  EXPECT_EQ(ReceiveAll(b, 0.05), std::vector<uint8_t>{0x00});
  HostSend(b, 0x00);
  EXPECT_TRUE(ReceiveAll(b, 0.05).empty());  // the sync byte is not echoed
  EXPECT_TRUE(b.boot.synced);
  HostSend(b, 0x86);
  EXPECT_EQ(ReceiveAll(b, 0.05), std::vector<uint8_t>{0x80});
  EXPECT_EQ(b.iram[0], 0xFF);
  EXPECT_EQ(b.boot.count, 1);
}

// A $00 as the first byte, before any sync byte, sends the boot ROM to the internal
// EEPROM at $B600: nothing is echoed and internal RAM stays as it was.
TEST(Bootstrap, ZeroAsTheFirstByteJumpsToTheInternalEeprom) {
  Board b;
  InitBoard(b, BoardSetup{});
  b.ieep.cells[0] = 0x20;  // BRA *
  b.ieep.cells[1] = 0xFE;
  b.iram[0] = 0x5C;
  HostSetRate(b, 1200);
  EXPECT_EQ(ReceiveAll(b, 0.05), std::vector<uint8_t>{0x00});  // the boot ROM's break
  HostSend(b, 0x00);
  EXPECT_TRUE(ReceiveAll(b, 0.05).empty());
  EXPECT_FALSE(b.boot.active);
  EXPECT_EQ(b.cpu.pc, InternalEepromStart);
  EXPECT_EQ(b.iram[0], 0x5C);
}

TEST(Bootstrap, ResetKeepsMemory) {
  Board b;
  InitBoard(b, BoardSetup{});
  b.ext[0x9000] = 0x42;
  b.iram[0x20] = 0x17;
  ResetBoard(b, true);
  EXPECT_EQ(b.ext[0x9000], 0x42);
  EXPECT_EQ(b.iram[0x20], 0x17);
  EXPECT_EQ(b.cpu.pc, BootRomStart);
}

TEST(MemoryMap, BootstrapModeHasNoExternalBusUntilMdaIsSet) {
  Board b;
  InitBoard(b, BoardSetup{});
  b.ext[0x9000] = 0x42;
  EXPECT_EQ(Read(b, 0x9000), 0xFF);
  Write(b, 0x103C, 0xE5);  // RBOOT SMOD MDA: special test mode, expanded
  EXPECT_EQ(Read(b, 0x9000), 0x42);
  EXPECT_EQ(VectorAddress(b, 0xFE), 0xBFFE);
  Write(b, 0x103C, 0x25);  // clear SMOD and RBOOT: normal expanded mode
  EXPECT_EQ(VectorAddress(b, 0xFE), 0xFFFE);
  Write(b, 0x103C, 0x65);  // SMOD cannot be set again
  EXPECT_FALSE(b.special);
}

TEST(MemoryMap, InitMovesRamAndRegistersEarlyOnly) {
  auto b = MakeTestBoard();
  Write(*b, 0x103D, 0x12);  // RAM to $1000, registers to $2000
  Write(*b, 0x1005, 0x99);
  EXPECT_EQ(b->iram[5], 0x99);
  EXPECT_EQ(Read(*b, 0x203D), 0x12);
  b->cycles += 100;
  Write(*b, 0x203D, 0x01);  // too late in a normal mode
  EXPECT_EQ(Read(*b, 0x203D), 0x12);
}

TEST(MemoryMap, InternalResourcesOverlayExternalRam) {
  auto b = MakeTestBoard();
  b->ext[0x0010] = 0x11;
  b->iram[0x10] = 0x22;
  b->ext[0xB600] = 0x33;
  b->ieep.cells[0] = 0x44;
  b->ext[0x5000] = 0x55;
  EXPECT_EQ(Read(*b, 0x0010), 0x22);
  EXPECT_EQ(Read(*b, 0xB600), 0x44);
  EXPECT_EQ(Read(*b, 0x5000), 0x55);
  Write(*b, 0x5000, 0x66);
  EXPECT_EQ(b->ext[0x5000], 0x66);
  Write(*b, 0xB600, 0x00);  // EEPROM is not written like RAM
  EXPECT_EQ(b->ieep.cells[0], 0x44);
}

void Wait(Board& b, double ms) {
  b.cycles += uint64_t(ms * b.eHz / 1000);
  ServiceEvents(b);
}

// One PPROG sequence: the latches in `mode` (EELAT with BYTE and ERASE as wanted), the
// byte written, EPGM on for `ms`, then all off.
void Pulse(Board& b, uint8_t mode, uint16_t address, uint8_t value, double ms = 10) {
  Write(b, 0x103B, mode);
  Write(b, address, value);
  Write(b, 0x103B, uint8_t(mode | 0x01));
  Wait(b, ms);
  Write(b, 0x103B, 0x00);
}

TEST(InternalEeprom, ProgramAndEraseSequences) {
  auto b = MakeTestBoard();
  b->ieep.cells[0x10] = 0xF7;
  // Program: EELAT, write, EELAT+EPGM, 10 ms, off.
  Write(*b, 0x103B, 0x02);
  Write(*b, 0xB610, 0x5A);
  EXPECT_EQ(Read(*b, 0xB610), 0xFF);  // not readable while latched
  Write(*b, 0x103B, 0x03);
  Wait(*b, 10);
  Write(*b, 0x103B, 0x00);
  EXPECT_EQ(Read(*b, 0xB610), 0x52);  // programming only clears bits
  Pulse(*b, 0x16, 0xB610, 0x00);      // byte erase
  EXPECT_EQ(Read(*b, 0xB610), 0xFF);
}

TEST(InternalEeprom, TooShortAPulseProgramsNothing) {
  auto b = MakeTestBoard();
  Pulse(*b, 0x02, 0xB620, 0x00, 2);
  EXPECT_EQ(Read(*b, 0xB620), 0xFF);
}

TEST(InternalEeprom, EpgmNeedsTheLatchesFirst) {
  auto b = MakeTestBoard();
  Write(*b, 0x103B, 0x03);  // both at once: the pump stays off
  Write(*b, 0xB630, 0x00);
  Wait(*b, 10);
  Write(*b, 0x103B, 0x00);
  EXPECT_EQ(Read(*b, 0xB630), 0xFF);
}

TEST(InternalEeprom, ConfigTakesEffectAfterReset) {
  auto b = MakeTestBoard();
  EXPECT_EQ(Read(*b, 0x103F), 0x0D);
  // Erase CONFIG, then program $0C (EEON off).
  Pulse(*b, 0x16, 0x103F, 0xFF);
  Pulse(*b, 0x02, 0x103F, 0x0C);
  EXPECT_EQ(Read(*b, 0x103F), 0x0D);
  ResetBoard(*b, false);
  EXPECT_EQ(Read(*b, 0x103F), 0x0C);
  b->ext[0xB600] = 0x77;
  EXPECT_EQ(Read(*b, 0xB600), 0x77);  // the internal EEPROM is gone from the map
}

TEST(Eeprom28C256, PageWriteWithDataPolling) {
  auto b = MakeTestBoard("EEPR256");
  Write(*b, 0x8040, 0x12);
  Write(*b, 0x8041, 0x34);
  Wait(*b, 0.2);  // the byte-load window has closed: the write cycle runs
  uint8_t first = Read(*b, 0x8041), second = Read(*b, 0x8041);
  EXPECT_EQ(first & 0x80, 0x80);              // complement of bit 7 of $34
  EXPECT_NE(first & 0x40, second & 0x40);     // toggle bit
  Write(*b, 0x8042, 0x56);                    // ignored during the cycle
  Wait(*b, 10);
  EXPECT_EQ(Read(*b, 0x8040), 0x12);
  EXPECT_EQ(Read(*b, 0x8041), 0x34);
  EXPECT_EQ(Read(*b, 0x8042), 0xFF);
}

TEST(Eeprom28C256, WriteOutsideThePageIsLost) {
  auto b = MakeTestBoard("EEPR256");
  Write(*b, 0x9000, 0x01);
  Write(*b, 0x9040, 0x02);
  Wait(*b, 11);
  EXPECT_EQ(Read(*b, 0x9000), 0x01);
  EXPECT_EQ(Read(*b, 0x9040), 0xFF);
}

// Software data protection: the EEPR256S chip comes protected and writes a page only
// after the unlock command, which leaves protection on; the disable command ends it.
TEST(Eeprom28C256, SoftwareDataProtection) {
  auto unlock = [](Board& b) {
    Write(b, 0xD555, 0xAA);
    Write(b, 0xAAAA, 0x55);
    Write(b, 0xD555, 0xA0);
  };
  auto b = MakeTestBoard("EEPR256S");
  Write(*b, 0x9000, 0x01);
  Wait(*b, 11);
  EXPECT_EQ(Read(*b, 0x9000), 0xFF) << "a plain write to the protected chip";
  unlock(*b);
  Write(*b, 0x9000, 0x02);
  Write(*b, 0x9001, 0x03);
  Wait(*b, 11);
  EXPECT_EQ(Read(*b, 0x9000), 0x02);
  EXPECT_EQ(Read(*b, 0x9001), 0x03);
  EXPECT_EQ(Read(*b, 0xD555), 0xFF) << "the command bytes are not data";
  Write(*b, 0x9002, 0x04);
  Wait(*b, 11);
  EXPECT_EQ(Read(*b, 0x9002), 0xFF) << "the unlock served one page load";

  for (uint8_t v : {0xAA, 0x55, 0x80, 0xAA, 0x55, 0x20})
    Write(*b, v == 0x55 ? 0xAAAA : 0xD555, v);
  Write(*b, 0x9003, 0x05);
  Wait(*b, 11);
  EXPECT_EQ(Read(*b, 0x9003), 0x05) << "protection off";

  // The unprotected chip of EEPR256 takes plain writes, and the unlock turns it on.
  auto u = MakeTestBoard("EEPR256");
  unlock(*u);
  Write(*u, 0x9000, 0x06);
  Wait(*u, 11);
  Write(*u, 0x9001, 0x07);
  Wait(*u, 11);
  EXPECT_EQ(Read(*u, 0x9000), 0x06);
  EXPECT_EQ(Read(*u, 0x9001), 0xFF);
}

TEST(Eeprom28C256, RamBelowStaysRam) {
  auto b = MakeTestBoard("EEPR256");
  Write(*b, 0x7FFF, 0xAB);
  EXPECT_EQ(Read(*b, 0x7FFF), 0xAB);
}

// A program in RAM polls the 28C256 after writing a byte, as a programmer does (the
// chip answers every read with the polling answer while it writes, so the program
// cannot run from it).
TEST(Eeprom28C256, ProgramPollsUntilTheWriteIsDone) {
  auto b = MakeTestBoard("EEPR256");
  Load(*b, 0x2000, {
      0x86, 0x5A,        // LDAA #$5A
      0xB7, 0xC0, 0x00,  // STAA $C000
      0xB1, 0xC0, 0x00,  // CMPA $C000
      0x26, 0xFB,        // BNE *-3
      0x20, 0xFE,        // BRA *
  });
  b->cpu.pc = 0x2000;
  RunBoard(*b, b->cycles + 2000, false);
  EXPECT_TRUE(b->cpu.pc >= 0x2005 && b->cpu.pc <= 0x2008);  // still polling
  RunBoard(*b, b->cycles + 25000, false);
  EXPECT_EQ(b->cpu.pc, 0x200A);
  EXPECT_EQ(b->ext[0xC000], 0x5A);
}

TEST(Timer, CounterFollowsThePrescaler) {
  auto b = MakeTestBoard();
  Write(*b, 0x1024, 0x03);  // divide by 16, within the first 64 cycles
  b->cycles += 1600;
  EXPECT_EQ(Read16(*b, 0x100E), 100);
  Write(*b, 0x1024, 0x00);  // too late now
  b->cycles += 160;
  EXPECT_EQ(Read16(*b, 0x100E), 110);
}

TEST(Timer, OutputCompareTogglesItsPin) {
  auto b = MakeTestBoard();
  Load(*b, TestCode, {0x20, 0xFE});
  b->cpu.pc = TestCode;
  Write(*b, 0x1020, 0x40);    // OC2 toggles PA6
  Write16(*b, 0x1018, 500);   // TOC2
  RunBoard(*b, 400, false);
  EXPECT_EQ(Read(*b, 0x1000) & 0x40, 0);
  RunBoard(*b, 600, false);
  EXPECT_EQ(Read(*b, 0x1000) & 0x40, 0x40);
  EXPECT_EQ(Read(*b, 0x1023) & 0x40, 0x40);  // OC2F
}

// The SCI's receive flags: a byte that comes while RDRF is set is lost and sets OR; a
// stop bit sampled low sets FE. Reading SCDR alone clears nothing; SCSR read, then SCDR
// read clears the flags that SCSR showed.
TEST(Sci, OverrunAndFramingFlagsAndTheirClearingSequence) {
  auto b = MakeTestBoard();
  Load(*b, TestCode, {0x20, 0xFE});  // BRA *
  b->cpu.pc = TestCode;
  Write(*b, 0x102B, 0x30);  // 9600 baud
  Write(*b, 0x102D, 0x0C);  // TE RE
  HostSetRate(*b, 9600);
  auto run = [&] { RunBoard(*b, b->cycles + 5000, false); };  // two frames take 4167
  const uint8_t Rdrf = 0x20, Or = 0x08, Fe = 0x02;

  HostSend(*b, 0x41);
  HostSend(*b, 0x42);
  run();
  EXPECT_EQ(b->sci.scsr & (Rdrf | Or | Fe), Rdrf | Or);
  EXPECT_EQ(Read(*b, 0x102F), 0x41);  // the first byte; the second was lost
  EXPECT_EQ(b->sci.scsr & (Rdrf | Or), Rdrf | Or) << "SCDR alone cleared flags";
  EXPECT_EQ(Read(*b, 0x102E) & (Rdrf | Or | Fe), Rdrf | Or);
  EXPECT_EQ(Read(*b, 0x102F), 0x41);
  EXPECT_EQ(b->sci.scsr & (Rdrf | Or | Fe), 0);

  // A break: ten bits low, read as $00 with its stop bit low.
  SendBreak(b->toBoard, double(b->cycles), b->hostBitTime);
  run();
  EXPECT_EQ(Read(*b, 0x102E) & (Rdrf | Or | Fe), Rdrf | Fe);
  EXPECT_EQ(Read(*b, 0x102F), 0x00);
  EXPECT_EQ(b->sci.scsr & (Rdrf | Fe), 0);

  // A good byte after it is taken again, with no flag left over.
  HostSend(*b, 0x43);
  run();
  EXPECT_EQ(Read(*b, 0x102E) & (Rdrf | Or | Fe), Rdrf);
  EXPECT_EQ(Read(*b, 0x102F), 0x43);
}

}  // namespace
}  // namespace tuko::vboard
