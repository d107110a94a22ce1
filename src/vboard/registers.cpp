// The register block ($1000-$103F after reset): ports, SPI, A/D, the system registers
// (OPTION, HPRIO, INIT, CONFIG) and the programming of the internal EEPROM and CONFIG.
// The timer and the SCI have files of their own.
#include "vboard/board.h"

namespace tuko::vboard {

namespace {

enum : uint8_t { Byte = 0x10, Row = 0x08, Erase = 0x04, Eelat = 0x02, Epgm = 0x01 };
constexpr double ProgramMicros = 10000;  // the charge pump must run 10 ms

enum Offset {
  PortA = 0x00, Pioc = 0x02, PortC = 0x03, PortB = 0x04, PortCl = 0x05, DdrC = 0x07,
  PortD = 0x08, DdrD = 0x09, PortE = 0x0A, Spcr = 0x28, Spsr = 0x29, Spdr = 0x2A,
  Baud = 0x2B, Sccr1 = 0x2C, Sccr2 = 0x2D, Scsr = 0x2E, Scdr = 0x2F, Adctl = 0x30,
  Adr1 = 0x31, Adr4 = 0x34, Option = 0x39, Coprst = 0x3A, Pprog = 0x3B, Hprio = 0x3C,
  Init = 0x3D, Test1 = 0x3E, Config = 0x3F,
};

bool TimeProtected(const Board& b) { return !b.special && b.cycles - b.resetCycle >= 64; }

// The operation set up in PPROG takes effect when the pump is switched off after
// running long enough.
void FinishProgramming(Board& b) {
  InternalEeprom& e = b.ieep;
  if (!e.latched || b.cycles - e.pumpOn < MicrosToCycles(b, ProgramMicros)) return;
  bool config = e.address == uint16_t(b.regBase + Config);
  if (e.pprog & Erase) {
    if (config) {
      e.configCell = 0xFF;
    } else if (e.pprog & Byte) {
      e.cells[e.address - InternalEepromStart] = 0xFF;
    } else if (e.pprog & Row) {
      int row = (e.address - InternalEepromStart) & ~0x0F;
      for (int i = 0; i < 16; i++) e.cells[row + i] = 0xFF;
    } else {
      e.cells.fill(0xFF);
    }
  } else if (config) {
    e.configCell &= e.data;  // programming only turns ones into zeros
  } else {
    e.cells[e.address - InternalEepromStart] &= e.data;
  }
}

void WritePprog(Board& b, uint8_t v) {
  InternalEeprom& e = b.ieep;
  uint8_t old = e.pprog;
  if ((old & Epgm) && !(v & Epgm)) FinishProgramming(b);
  // The pump comes on only when the latches were set by an earlier write.
  if ((v & Epgm) && !(old & Eelat)) v &= uint8_t(~Epgm);
  if ((v & Epgm) && !(old & Epgm)) e.pumpOn = b.cycles;
  if (!(v & Eelat)) e.latched = false;
  e.pprog = v;
  MapPages(b);
}

void WriteHprio(Board& b, uint8_t v) {
  uint8_t h = b.hprio;
  if (b.special) {
    // RBOOT, MDA and IRV are open in the special modes; SMOD can only be cleared.
    h = uint8_t((h & 0x40 & v) | (v & 0xB0) | (h & 0x0F));
  }
  if (b.cpu.ccr & FlagI) h = uint8_t((h & 0xF0) | (v & 0x0F));
  b.hprio = h;
  b.bootRomOn = h & 0x80;
  b.special = h & 0x40;
  b.expanded = h & 0x20;
  MapPages(b);
}

void WriteInit(Board& b, uint8_t v) {
  if (TimeProtected(b)) return;
  b.init = v;
  b.ramBase = uint16_t((v >> 4) << 12);
  b.regBase = uint16_t((v & 0x0F) << 12);
  MapPages(b);
}

}  // namespace

void WriteInternalEeprom(Board& b, uint16_t a, uint8_t v) {
  InternalEeprom& e = b.ieep;
  // Only a write while the latches are open and the pump is off does anything: it
  // chooses the byte (and for an erase the row) and latches the data.
  if (!(e.pprog & Eelat) || (e.pprog & Epgm)) return;
  e.latched = true;
  e.address = a;
  e.data = v;
  MapPages(b);
}

void ResetRegisters(Board& b) {
  b.reg.fill(0);
  b.sci = Sci{};
  SciSetBaud(b, 0);
  SkipTo(b.toBoard, b.sci.rx, double(b.cycles));
  TimerReset(b);
  b.option = 0x10;
  b.init = 0x01;
  b.ramBase = 0x0000;
  b.regBase = 0x1000;
  b.config = b.ieep.configCell;  // CONFIG is latched from its EEPROM cell at reset
  b.ieep.pprog = 0;
  b.ieep.latched = false;
  b.reg[Pioc] = 0x03;
  b.reg[Spsr] = 0x00;
  b.portAOut = 0;
  b.spiBusy = false;
  b.irqLine = b.xirqLine = false;
  UpdateRequests(b);
}

uint8_t ReadRegister(Board& b, int offset) {
  if (offset >= 0x0B && offset <= 0x27) return TimerReadRegister(b, offset);
  switch (offset) {
    case PortA: {
      // PA0-PA2 inputs, PA3-PA6 outputs, PA7 by its direction bit in PACTL.
      uint8_t out = (b.timer.pactl & 0x80) ? 0xF8 : 0x78;
      return uint8_t((b.portAOut & out) | (b.portAIn & ~out));
    }
    case PortC: {
      uint8_t ddr = b.reg[DdrC];
      return uint8_t((b.reg[PortC] & ddr) | (b.portCIn & ~ddr));
    }
    case PortD: {
      uint8_t ddr = b.reg[DdrD];
      return uint8_t(((b.reg[PortD] & ddr) | (b.portDIn & ~ddr)) & 0x3F);
    }
    case PortE: return b.portEIn;
    case PortCl: return b.portCIn;
    case Spsr: return b.reg[Spsr];
    case Spdr:
      b.reg[Spsr] &= 0x7F;
      b.nextEvent = 0;
      return b.reg[Spdr];
    case Baud: return b.sci.baud;
    case Sccr1: return b.sci.sccr1;
    case Sccr2: return b.sci.sccr2;
    case Scsr:
      b.sci.readFlags = b.sci.scsr;
      return b.sci.scsr;
    case Scdr: return SciReadData(b);
    case Adctl:
      return uint8_t((b.reg[Adctl] & 0x3F) | (b.cycles >= b.adcDone ? 0x80 : 0));
    case Option: return b.option;
    case Pprog: return b.ieep.pprog;
    case Hprio: return b.hprio;
    case Init: return b.init;
    case Config: return b.config;
    default: break;
  }
  if (offset >= Adr1 && offset <= Adr4) {
    // One channel four times (MULT off) or a group of four (MULT on).
    uint8_t ctl = b.reg[Adctl];
    int channel = (ctl & 0x10) ? (ctl & 0x04) + (offset - Adr1) : ctl & 0x07;
    return b.analog[channel];
  }
  return b.reg[offset];
}

void WriteRegister(Board& b, int offset, uint8_t v) {
  b.nextEvent = 0;
  if (offset >= 0x0B && offset <= 0x27) {
    TimerWriteRegister(b, offset, v);
    return;
  }
  switch (offset) {
    case PortA: b.portAOut = uint8_t((b.portAOut & 0x07) | (v & 0xF8)); return;
    case Spdr:
      // A transfer of eight bits at the SPI rate; nothing drives MISO, so ones come in.
      b.reg[Spdr] = 0xFF;
      b.spiBusy = true;
      b.spiDone = b.cycles + 8 * (uint64_t(2) << (b.reg[Spcr] & 3));
      return;
    case Spsr: return;
    case Baud: SciSetBaud(b, v); return;
    case Sccr1: b.sci.sccr1 = v; return;
    case Sccr2: SciWriteControl2(b, v); return;
    case Scsr: return;
    case Scdr: SciWriteData(b, v); return;
    case Adctl:
      b.reg[Adctl] = v & 0x37;
      b.adcDone = b.cycles + 128;  // four conversions of 32 cycles
      return;
    case Option:
      // IRQE, DLY and the COP rate are set once after reset; ADPU, CSEL, CME any time.
      b.option = TimeProtected(b) ? uint8_t((b.option & 0x33) | (v & 0xC8))
                                  : uint8_t(v & 0xFB);
      return;
    case Coprst: return;
    case Pprog: WritePprog(b, v); return;
    case Hprio: WriteHprio(b, v); return;
    case Init: WriteInit(b, v); return;
    case Config: WriteInternalEeprom(b, uint16_t(b.regBase + Config), v); return;
    default: break;
  }
  if (offset >= Adr1 && offset <= Adr4) return;
  if (offset == PortB && b.portBTrace && v != b.reg[PortB]) b.portBTrace->push_back(v);
  b.reg[offset] = v;
}

}  // namespace tuko::vboard
