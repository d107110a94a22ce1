/*
 * Models the line as a queue of timed frames: sending appends one at the back, and receiving looks
 * for a falling edge, samples levels at offsets from it and drops the frames it has passed. Sender
 * and receiver share just the Wire, while huntFrom carries the receiver's position from one call
 * to the next.
 */
#include "vboard/wire.h"

#include <algorithm>

namespace tuko::vboard {

static double FrameEnd(const Frame& f) { return f.start + 10 * f.bitTime; }

double WireBusyUntil(const Wire& wire) {
  return wire.frames.empty() ? 0 : FrameEnd(wire.frames.back());
}

static double PutFrame(Wire& wire, double earliest, double bitTime, uint16_t bits) {
  double start = std::max(earliest, WireBusyUntil(wire));
  wire.frames.push_back({start, bitTime, bits});
  return start + 10 * bitTime;
}

double SendFrame(Wire& wire, double earliest, double bitTime, uint8_t byte) {
  // The shift leaves bit 0 low as the start bit and 0x200 sets the stop bit: 0x41 becomes 0x282.
  return PutFrame(wire, earliest, bitTime, uint16_t(0x200 | (byte << 1)));
}

double SendBreak(Wire& wire, double earliest, double bitTime) {
  return PutFrame(wire, earliest, bitTime, 0);
}

// The line is high (idle) between frames.
static int LevelAt(const Wire& wire, double t) {
  for (const Frame& f : wire.frames) {
    if (t < f.start) return 1;
    if (t < FrameEnd(f)) return (f.bits >> int((t - f.start) / f.bitTime)) & 1;
  }
  return 1;
}

// The first falling edge at or after `from`: a low bit that follows a high one.
static double NextFallingEdge(const Wire& wire, double from) {
  for (const Frame& f : wire.frames) {
    if (FrameEnd(f) <= from) continue;
    for (int k = 0; k < 10; k++) {
      double t = f.start + k * f.bitTime;
      if (t < from) continue;
      int before = k == 0 ? 1 : (f.bits >> (k - 1)) & 1;
      int level = (f.bits >> k) & 1;
      if (before == 1 && level == 0) return t;
    }
  }
  return Never;
}

double NextByteTime(const Wire& wire, const UartReceiver& rx) {
  double edge = NextFallingEdge(wire, rx.huntFrom);
  return edge == Never ? Never : edge + 9.5 * rx.bitTime;
}

static void Prune(Wire& wire, double before) {
  while (!wire.frames.empty() && FrameEnd(wire.frames.front()) <= before)
    wire.frames.pop_front();
}

bool ReceiveFrame(Wire& wire, UartReceiver& rx, double upTo, ReceivedByte& out) {
  for (;;) {
    double edge = NextFallingEdge(wire, rx.huntFrom);
    // Before a start bit is confirmed huntFrom stays put, so a later call with a larger `upTo`
    // finds the same edge.
    if (edge == Never || edge + 9.5 * rx.bitTime > upTo) return false;
    // A start bit that is high again at its middle was a glitch: hunt on.
    if (LevelAt(wire, edge + 0.5 * rx.bitTime) != 0) {
      // Without this step the next search would return the same edge forever.
      rx.huntFrom = edge + 0.5 * rx.bitTime;
      continue;
    }
    uint8_t data = 0;
    // Samples fall mid-bit: at 16 cycles per bit, bit 1 is read 24 cycles after the edge and bit 8
    // at 136.
    for (int k = 1; k <= 8; k++)
      data |= uint8_t(LevelAt(wire, edge + (k + 0.5) * rx.bitTime) << (k - 1));
    double stopTime = edge + 9.5 * rx.bitTime;
    out = {data, LevelAt(wire, stopTime) == 0, stopTime};
    rx.huntFrom = stopTime;
    Prune(wire, rx.huntFrom);
    return true;
  }
}

void SkipTo(Wire& wire, UartReceiver& rx, double time) {
  // The maximum keeps the receiver from moving back to frames already pruned.
  rx.huntFrom = std::max(rx.huntFrom, time);
  Prune(wire, rx.huntFrom);
}

}  // namespace tuko::vboard
