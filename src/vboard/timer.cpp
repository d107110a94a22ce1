// The main timer: the free-running counter, five output compares with their pin
// actions on port A, three input capture latches, the overflow and the real-time
// interrupt. The counter is computed from the cycle count; only matches are events.
#include "vboard/board.h"

namespace tuko::vboard {

namespace {

constexpr int PrescaleOf[4] = {1, 4, 8, 16};

uint64_t Ticks(const Board& b) { return (b.cycles - b.timer.epoch) / b.timer.prescale; }

// The first cycle after now at which the counter reads `value`.
uint64_t NextMatch(const Board& b, uint16_t value) {
  uint64_t ticks = Ticks(b);
  uint32_t delta = uint16_t(value - uint16_t(ticks));
  if (delta == 0) delta = 0x10000;
  return b.timer.epoch + (ticks + delta) * b.timer.prescale;
}

uint64_t RtiPeriod(const Board& b) { return uint64_t(8192) << (b.timer.pactl & 3); }

void Reschedule(Board& b) {
  Timer& t = b.timer;
  for (int i = 0; i < 5; i++) t.tocNext[i] = NextMatch(b, t.toc[i]);
  t.tofNext = NextMatch(b, 0);
  b.nextEvent = 0;
}

// Port A pins: OC1 drives PA7-PA3 through OC1M/OC1D, OC2-OC5 drive PA6-PA3 by TCTL1.
void PinAction(Board& b, int oc) {
  Timer& t = b.timer;
  if (oc == 0) {
    b.portAOut = uint8_t((b.portAOut & ~t.oc1m) | (t.oc1d & t.oc1m));
    return;
  }
  uint8_t pin = uint8_t(0x80 >> oc);  // OC2 PA6 ... OC5 PA3
  int action = (t.tctl1 >> (2 * (4 - oc))) & 3;
  if (action == 1) b.portAOut ^= pin;
  else if (action == 2) b.portAOut &= uint8_t(~pin);
  else if (action == 3) b.portAOut |= pin;
}

}  // namespace

uint16_t TimerCount(const Board& b) { return uint16_t(Ticks(b)); }

void TimerReset(Board& b) {
  Timer& t = b.timer;
  t = Timer{};
  t.epoch = b.cycles;
  t.rtiNext = b.cycles + RtiPeriod(b);
  Reschedule(b);
}

void TimerService(Board& b) {
  Timer& t = b.timer;
  const uint64_t wrap = uint64_t(0x10000) * t.prescale;
  for (int i = 0; i < 5; i++) {
    while (b.cycles >= t.tocNext[i]) {
      t.tflg1 |= uint8_t(0x80 >> i);
      PinAction(b, i);
      t.tocNext[i] += wrap;
    }
  }
  while (b.cycles >= t.tofNext) {
    t.tflg2 |= 0x80;
    t.tofNext += wrap;
  }
  while (b.cycles >= t.rtiNext) {
    t.tflg2 |= 0x40;
    t.rtiNext += RtiPeriod(b);
  }
}

uint64_t TimerNextEvent(const Board& b) {
  const Timer& t = b.timer;
  uint64_t next = t.tofNext < t.rtiNext ? t.tofNext : t.rtiNext;
  for (uint64_t n : t.tocNext) next = n < next ? n : next;
  return next;
}

uint16_t TimerRequests(const Board& b) {
  const Timer& t = b.timer;
  uint8_t f1 = t.tflg1 & t.tmsk1, f2 = t.tflg2 & t.tmsk2;
  uint16_t r = 0;
  if (f2 & 0x40) r |= 1u << IntRti;
  if (f1 & 0x04) r |= 1u << IntTic1;
  if (f1 & 0x02) r |= 1u << IntTic2;
  if (f1 & 0x01) r |= 1u << IntTic3;
  for (int i = 0; i < 5; i++)
    if (f1 & (0x80 >> i)) r |= 1u << (IntToc1 + i);
  if (f2 & 0x80) r |= 1u << IntTof;
  if (f2 & 0x20) r |= 1u << IntPaov;
  if (f2 & 0x10) r |= 1u << IntPai;
  return r;
}

// Offsets $0B-$27 of the register block.
uint8_t TimerReadRegister(Board& b, int offset) {
  Timer& t = b.timer;
  switch (offset) {
    case 0x0C: return t.oc1m;
    case 0x0D: return t.oc1d;
    case 0x0E: {  // reading the high byte holds the low byte for the next read
      uint16_t n = TimerCount(b);
      t.tcntLatch = uint8_t(n);
      return uint8_t(n >> 8);
    }
    case 0x0F: return t.tcntLatch;
    case 0x20: return t.tctl1;
    case 0x21: return t.tctl2;
    case 0x22: return t.tmsk1;
    case 0x23: return t.tflg1;
    case 0x24: return t.tmsk2;
    case 0x25: return t.tflg2;
    case 0x26: return t.pactl;
    case 0x27: return t.pacnt;
    default: break;
  }
  if (offset >= 0x10 && offset <= 0x15) {
    uint16_t v = t.tic[(offset - 0x10) / 2];
    return offset & 1 ? uint8_t(v) : uint8_t(v >> 8);
  }
  if (offset >= 0x16 && offset <= 0x1F) {
    uint16_t v = t.toc[(offset - 0x16) / 2];
    return offset & 1 ? uint8_t(v) : uint8_t(v >> 8);
  }
  return 0;
}

void TimerWriteRegister(Board& b, int offset, uint8_t value) {
  Timer& t = b.timer;
  switch (offset) {
    case 0x0B:  // CFORC: the pin actions now, without flags
      for (int i = 0; i < 5; i++)
        if (value & (0x80 >> i)) PinAction(b, i);
      return;
    case 0x0C: t.oc1m = value & 0xF8; return;
    case 0x0D: t.oc1d = value & 0xF8; return;
    case 0x20: t.tctl1 = value; return;
    case 0x21: t.tctl2 = value; return;
    case 0x22: t.tmsk1 = value; return;
    case 0x23: t.tflg1 &= uint8_t(~value); return;  // flags clear by writing ones
    case 0x24: {
      // The prescaler is set once, within 64 cycles after reset (any time in the
      // special modes).
      bool open = b.special || b.cycles - b.resetCycle < 64;
      int pr = open ? value & 3 : t.tmsk2 & 3;
      t.tmsk2 = uint8_t((value & 0xF0) | pr);
      if (PrescaleOf[pr] != t.prescale) {
        uint64_t ticks = Ticks(b);
        t.prescale = PrescaleOf[pr];
        t.epoch = b.cycles - ticks * t.prescale;
        Reschedule(b);
      }
      return;
    }
    case 0x25: t.tflg2 &= uint8_t(~value); return;
    case 0x26: t.pactl = value; return;
    case 0x27: t.pacnt = value; return;
    default: break;
  }
  if (offset >= 0x16 && offset <= 0x1F) {
    uint16_t& v = t.toc[(offset - 0x16) / 2];
    v = offset & 1 ? uint16_t((v & 0xFF00) | value) : uint16_t((v & 0x00FF) | value << 8);
    Reschedule(b);
  }
}

}  // namespace tuko::vboard
