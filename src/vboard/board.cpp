// The board around the chip: the memory map, the 28C256, the run loop and its events,
// and the PC's end of the serial line.
#include "vboard/board.h"

#include <algorithm>
#include <cmath>

namespace tuko::vboard {

namespace {

constexpr double ByteLoadWindowMicros = 150;  // 28C256 tBLC
constexpr double WriteCycleMicros = 10000;     // 28C256 tWC

// In bootstrap mode the vectors lie in the boot ROM and point to three-byte jump slots
// in internal RAM: SCI at $BFD6 to $00C4, and so on up to the clock monitor at $BFFC to
// $00FD; reset at $BFFE starts the boot program at $BF40.
void BuildBootRom(Board& b) {
  b.bootRom.fill(0);
  for (int i = 0; i < 20; i++) {
    int at = 0xBFD6 + 2 * i - BootRomStart;
    uint16_t slot = uint16_t(0x00C4 + 3 * i);
    b.bootRom[at] = uint8_t(slot >> 8);
    b.bootRom[at + 1] = uint8_t(slot);
  }
  b.bootRom[0xBFFE - BootRomStart] = BootRomStart >> 8;
  b.bootRom[0xBFFF - BootRomStart] = BootRomStart & 0xFF;
}

bool InEeprom(const Board& b, uint16_t a) {
  return (b.config & 0x01) && a >= InternalEepromStart &&
         a < InternalEepromStart + InternalEepromSize;
}

// The command sequences of software data protection, as (chip address, byte).
struct CommandByte {
  uint16_t address;
  uint8_t value;
};
constexpr CommandByte UnlockCommand[] = {{0x5555, 0xAA}, {0x2AAA, 0x55}, {0x5555, 0xA0}};
constexpr CommandByte DisableCommand[] = {{0x5555, 0xAA}, {0x2AAA, 0x55}, {0x5555, 0x80},
                                          {0x5555, 0xAA}, {0x2AAA, 0x55}, {0x5555, 0x20}};

// A write that continues a command sequence is taken as command; true when it was.
bool EepromCommand(Eeprom28C256& e, uint16_t chipAddress, uint8_t v) {
  auto is = [&](const CommandByte& c) { return c.address == chipAddress && c.value == v; };
  int n = e.command;
  if (n < 3 && is(UnlockCommand[n])) {
    e.command = n + 1;
    if (e.command == 3) {
      e.command = 0;
      e.unlocked = e.protectedOn = true;
    }
    return true;
  }
  if (n >= 2 && n < 6 && is(DisableCommand[n])) {
    e.command = n + 1;
    if (e.command == 6) {
      e.command = 0;
      e.protectedOn = false;
    }
    return true;
  }
  e.command = 0;
  return false;
}

void EepromWrite(Board& b, uint16_t a, uint8_t v) {
  Eeprom28C256& e = b.eep;
  if (e.writing) return;  // the chip ignores writes during its write cycle
  if (!e.loading) {
    if (EepromCommand(e, a & 0x7FFF, v)) return;
    if (e.protectedOn && !e.unlocked) return;  // a protected chip ignores a plain write
  }
  if (!e.loading) {
    e.loading = true;
    e.page = a & 0xFFC0;
    e.load.fill(-1);
    MapPages(b);  // reads now reach the chip, and the first one ends the byte load
  }
  if ((a & 0xFFC0) != e.page) return;  // a page write stays within its page
  e.load[a & 0x3F] = v;
  e.lastByte = v;
  e.loadEnd = b.cycles + MicrosToCycles(b, ByteLoadWindowMicros);
  b.nextEvent = 0;
}

// The write cycle starts when the byte-load window closes, or at once on a read.
void EepromStartWrite(Board& b, uint64_t start) {
  Eeprom28C256& e = b.eep;
  e.loading = false;
  e.unlocked = false;
  e.writing = true;
  e.writeEnd = start + MicrosToCycles(b, WriteCycleMicros);
  MapPages(b);  // reads now give the polling answer
  b.nextEvent = 0;
}

void EepromFinishWrite(Board& b) {
  Eeprom28C256& e = b.eep;
  for (int i = 0; i < 64; i++)
    if (e.load[i] >= 0) b.ext[e.page + i] = uint8_t(e.load[i]);
  e.writing = false;
  MapPages(b);
}

uint8_t EepromRead(Board& b, uint16_t a) {
  Eeprom28C256& e = b.eep;
  if (e.loading) EepromStartWrite(b, b.cycles);  // a read ends the byte-load window
  if (!e.writing) return b.ext[a];
  // Data polling: bit 7 the complement of the last byte written, bit 6 toggling.
  e.toggle = !e.toggle;
  return uint8_t((~e.lastByte & 0x80) | (e.toggle ? 0x40 : 0) | (e.lastByte & 0x3F));
}

Chip ChipAt(const Board& b, uint16_t a) {
  return b.chipOfPage[a >> 8];
}

}  // namespace

uint64_t MicrosToCycles(const Board& b, double micros) {
  return uint64_t(std::ceil(micros * b.eHz / 1e6));
}

void MapPages(Board& b) {
  for (int page = 0; page < 256; page++) {
    uint16_t a = uint16_t(page << 8);
    const uint8_t* rd = nullptr;
    uint8_t* wr = nullptr;
    Chip chip = b.chipOfPage[page];
    if (b.expanded && chip == Chip::Ram) rd = wr = &b.ext[a];
    if (b.expanded && chip == Chip::Eeprom28C256 && !b.eep.writing && !b.eep.loading)
      rd = &b.ext[a];
    bool regs = page == (b.regBase >> 8), ram = page == (b.ramBase >> 8);
    if (ram) rd = wr = regs ? nullptr : b.iram.data();
    if (regs) rd = wr = nullptr;
    if (InEeprom(b, a)) {
      rd = (ram || regs || b.ieep.latched) ? nullptr : &b.ieep.cells[a - InternalEepromStart];
      wr = nullptr;
    }
    if (b.bootRomOn && page == (BootRomStart >> 8)) rd = wr = nullptr;
    b.readPage[page] = rd;
    b.writePage[page] = wr;
  }
}

uint8_t ReadSlow(Board& b, uint16_t a) {
  if (uint16_t(a - b.regBase) < RegisterCount) return ReadRegister(b, a - b.regBase);
  if ((a & 0xFF00) == b.ramBase) return b.iram[a & 0xFF];
  if (b.bootRomOn && a >= BootRomStart && a <= 0xBFFF) return b.bootRom[a - BootRomStart];
  if (InEeprom(b, a))
    return b.ieep.latched ? 0xFF : b.ieep.cells[a - InternalEepromStart];
  if (!b.expanded) return 0xFF;  // single chip: no external bus
  switch (ChipAt(b, a)) {
    case Chip::Ram: return b.ext[a];
    case Chip::Eeprom28C256: return EepromRead(b, a);
    case Chip::None: break;
  }
  return 0xFF;
}

void WriteSlow(Board& b, uint16_t a, uint8_t v) {
  if (uint16_t(a - b.regBase) < RegisterCount) {
    WriteRegister(b, a - b.regBase, v);
    return;
  }
  if ((a & 0xFF00) == b.ramBase) {
    b.iram[a & 0xFF] = v;
    return;
  }
  if (b.bootRomOn && a >= BootRomStart && a <= 0xBFFF) return;
  if (InEeprom(b, a)) {
    WriteInternalEeprom(b, a, v);
    return;
  }
  if (!b.expanded) return;
  switch (ChipAt(b, a)) {
    case Chip::Ram: b.ext[a] = v; break;
    case Chip::Eeprom28C256: EepromWrite(b, a, v); break;
    case Chip::None: break;
  }
}

void Poke(Board& b, uint16_t a, uint8_t v) {
  if ((a & 0xFF00) == b.ramBase) b.iram[a & 0xFF] = v;
  else if (InEeprom(b, a)) b.ieep.cells[a - InternalEepromStart] = v;
  else b.ext[a] = v;
}

void InitBoard(Board& b, const BoardSetup& setup) {
  b = Board{};
  // A crystal of 0 or less (a bad SPEED key) would stop time; take the board's 8 MHz.
  b.eHz = double(setup.crystalHz > 0 ? setup.crystalHz : 8000000) / 4;
  bool eeprom = setup.memoryKind == "EEPR256" || setup.memoryKind == "EEPR256S";
  b.map = eeprom ? EepromBoardMap : RamBoardMap;
  b.mapRows = eeprom ? std::size(EepromBoardMap) : std::size(RamBoardMap);
  for (int page = 0; page < 256; page++) {
    uint16_t a = uint16_t(page << 8);
    b.chipOfPage[page] = Chip::None;
    for (int r = 0; r < b.mapRows; r++)
      if (a >= b.map[r].first && a <= b.map[r].last) b.chipOfPage[page] = b.map[r].chip;
  }
  b.ext.fill(0xFF);
  b.ieep.cells.fill(0xFF);
  b.eep.protectedOn = setup.memoryKind == "EEPR256S";  // that chip comes protected
  BuildBootRom(b);
  b.hostBitTime = b.eHz / 9600;
  b.hostRx.bitTime = b.hostBitTime;
  ResetBoard(b, true);
}

void ResetBoard(Board& b, bool bootstrap) {
  b.cpu = Cpu{};
  b.resetCycle = b.cycles;
  b.special = bootstrap;
  b.expanded = !bootstrap;
  b.bootRomOn = bootstrap;
  b.hprio = bootstrap ? 0xC5 : 0x25;
  b.boot = BootLoader{};
  b.eep.loading = false;
  if (b.eep.writing) EepromFinishWrite(b);  // a reset does not stop the chip's own cycle
  ResetRegisters(b);
  MapPages(b);
  b.cpu.pc = Read16(b, VectorAddress(b, 0xFE));
  b.nextEvent = 0;
}

void UpdateRequests(Board& b) {
  uint16_t r = TimerRequests(b) | SciRequests(b);
  if (b.irqLine) r |= 1u << IntIrq;
  if ((b.reg[0x29] & 0x80) && (b.reg[0x28] & 0x80)) r |= 1u << IntSpi;
  b.requests = r;
  b.intPending = r != 0 || b.xirqLine;
}

void ServiceEvents(Board& b) {
  SciService(b);
  ReceivedByte got;
  while (ReceiveFrame(b.toHost, b.hostRx, double(b.cycles), got))
    b.hostReceived.push_back(got.data);
  TimerService(b);
  if (b.eep.loading && b.cycles >= b.eep.loadEnd) EepromStartWrite(b, b.eep.loadEnd);
  if (b.eep.writing && b.cycles >= b.eep.writeEnd) EepromFinishWrite(b);
  if (b.spiBusy && b.cycles >= b.spiDone) {
    b.spiBusy = false;
    b.reg[0x29] |= 0x80;  // SPIF
  }
  UpdateRequests(b);

  double next = std::min(SciNextEvent(b), NextByteTime(b.toHost, b.hostRx));
  uint64_t n = next == Never ? UINT64_MAX : uint64_t(std::ceil(next));
  n = std::min(n, TimerNextEvent(b));
  if (b.eep.loading) n = std::min(n, b.eep.loadEnd);
  if (b.eep.writing) n = std::min(n, b.eep.writeEnd);
  if (b.spiBusy) n = std::min(n, b.spiDone);
  b.nextEvent = std::max(n, b.cycles + 1);
}

void RunBoard(Board& b, uint64_t untilCycle, bool stopOnHostByte) {
  while (b.cycles < untilCycle) {
    if (b.cycles >= b.nextEvent) ServiceEvents(b);
    if (stopOnHostByte && !b.hostReceived.empty()) return;
    uint64_t limit = std::min(untilCycle, b.nextEvent);
    if (b.boot.active) BootLoaderRun(b, limit);
    else ExecuteUntil(b, limit);
  }
  if (b.cycles >= b.nextEvent) ServiceEvents(b);
}

void HostSetRate(Board& b, double bitsPerSecond) {
  b.hostBitTime = b.eHz / bitsPerSecond;
  b.hostRx.bitTime = b.hostBitTime;
}

void HostSend(Board& b, uint8_t byte) {
  SendFrame(b.toBoard, double(b.cycles), b.hostBitTime, byte);
  b.nextEvent = 0;
}

double HostSendDone(const Board& b) { return WireBusyUntil(b.toBoard); }

void SetIrqLine(Board& b, bool low) {
  b.irqLine = low;
  UpdateRequests(b);
}

void SetXirqLine(Board& b, bool low) {
  b.xirqLine = low;
  UpdateRequests(b);
}

}  // namespace tuko::vboard
