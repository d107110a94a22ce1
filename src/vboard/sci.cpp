// The serial communications interface: baud divisor, transmitter with its data
// register and shifter, receiver with overrun and framing error, the status flags and
// their clearing sequence (read SCSR, then access SCDR).
#include "vboard/board.h"

namespace tuko::vboard {

namespace {

enum : uint8_t { Tdre = 0x80, Tc = 0x40, Rdrf = 0x20, Idle = 0x10, Or = 0x08, Nf = 0x04, Fe = 0x02 };
enum : uint8_t { Tie = 0x80, Tcie = 0x40, Rie = 0x20, Ilie = 0x10, Te = 0x08, Re = 0x04 };

constexpr int ScpDivide[4] = {1, 3, 4, 13};

void LoadShifter(Board& b, double start) {
  Sci& s = b.sci;
  s.shifterFree = SendFrame(b.toHost, start, SciBitTime(b), s.tdr);
  s.shifting = true;
  s.tdrFull = false;
  s.scsr |= Tdre;
}

}  // namespace

// E-clock cycles per bit: 16 x prescaler x 2^SCR.
double SciBitTime(const Board& b) {
  return 16.0 * ScpDivide[(b.sci.baud >> 4) & 3] * (1 << (b.sci.baud & 7));
}

void SciSetBaud(Board& b, uint8_t value) {
  b.sci.baud = value & 0x37;
  b.sci.rx.bitTime = SciBitTime(b);
}

void SciWriteControl2(Board& b, uint8_t value) {
  Sci& s = b.sci;
  double now = double(b.cycles);
  bool teOn = (value & Te) && !(s.sccr2 & Te);
  bool reOn = (value & Re) && !(s.sccr2 & Re);
  s.sccr2 = value;
  if (teOn && !s.shifting) {
    // Enabling the transmitter sends one idle character first.
    s.shifting = true;
    s.shifterFree = now + 10 * SciBitTime(b);
  }
  if (reOn) SkipTo(b.toBoard, s.rx, now);
  b.nextEvent = 0;
}

uint8_t SciReadData(Board& b) {
  Sci& s = b.sci;
  s.scsr &= uint8_t(~(s.readFlags & (Rdrf | Idle | Or | Nf | Fe)));
  s.readFlags = 0;
  b.nextEvent = 0;
  return s.rdr;
}

void SciWriteData(Board& b, uint8_t value) {
  Sci& s = b.sci;
  s.tdr = value;
  s.tdrFull = true;
  s.scsr &= uint8_t(~(Tdre | Tc));
  s.readFlags = 0;
  if ((s.sccr2 & Te) && !s.shifting) LoadShifter(b, double(b.cycles));
  b.nextEvent = 0;
}

void SciService(Board& b) {
  Sci& s = b.sci;
  double now = double(b.cycles);
  if (s.shifting && now >= s.shifterFree) {
    s.shifting = false;
    if (s.tdrFull && (s.sccr2 & Te)) LoadShifter(b, s.shifterFree);
    else s.scsr |= Tc;
  }
  ReceivedByte got;
  while (ReceiveFrame(b.toBoard, s.rx, now, got)) {
    if (!(s.sccr2 & Re)) continue;  // receiver off: the byte is lost
    if (s.scsr & Rdrf) {
      s.scsr |= Or;                 // overrun: the new byte is lost
    } else {
      s.rdr = got.data;
      s.scsr = uint8_t((s.scsr & ~(Fe | Nf)) | Rdrf | (got.framingError ? Fe : 0));
    }
  }
}

double SciNextEvent(const Board& b) {
  double next = NextByteTime(b.toBoard, b.sci.rx);
  if (b.sci.shifting && b.sci.shifterFree < next) next = b.sci.shifterFree;
  return next;
}

uint16_t SciRequests(const Board& b) {
  const Sci& s = b.sci;
  bool on = ((s.scsr & Tdre) && (s.sccr2 & Tie)) || ((s.scsr & Tc) && (s.sccr2 & Tcie)) ||
            ((s.scsr & (Rdrf | Or)) && (s.sccr2 & Rie)) || ((s.scsr & Idle) && (s.sccr2 & Ilie));
  return on ? uint16_t(1u << IntSci) : 0;
}

}  // namespace tuko::vboard
