// One direction of the serial line between the PC and the board, as a waveform: the
// sender puts 10-bit frames (start, 8 data, stop) on it at its own bit time, and the
// receiver samples the line at its own bit time. Two ends at different rates therefore
// garble bytes exactly as a mismatched UART does. Times are in board E-clock cycles.
#pragma once

#include <cstdint>
#include <deque>
#include <limits>

namespace tuko::vboard {

constexpr double Never = std::numeric_limits<double>::infinity();

struct Frame {
  double start;
  double bitTime;
  uint16_t bits;  // bit k is the line level during bit k: 0 start, 1-8 data, 9 stop
};

struct Wire {
  std::deque<Frame> frames;  // in time order, never overlapping
};

struct UartReceiver {
  double bitTime = 16;
  double huntFrom = 0;  // the receiver looks for the next start edge from here
};

struct ReceivedByte {
  uint8_t data;
  bool framingError;  // the stop bit was sampled low
  double time;        // when the receiver has the byte (middle of its stop bit)
};

// Puts a byte on the wire no earlier than `earliest` and after the frames already on
// it; returns the time the frame ends.
double SendFrame(Wire& wire, double earliest, double bitTime, uint8_t byte);
// A break: ten low bits.
double SendBreak(Wire& wire, double earliest, double bitTime);

// The time the receiver would have its next byte, from what is on the wire now; Never
// when no start edge is on the wire.
double NextByteTime(const Wire& wire, const UartReceiver& rx);
// Samples the next byte if the receiver has it by `upTo`; false otherwise.
bool ReceiveFrame(Wire& wire, UartReceiver& rx, double upTo, ReceivedByte& out);
// The receiver ignores everything that starts before `time` (it was off).
void SkipTo(Wire& wire, UartReceiver& rx, double time);
// When the last frame on the wire ends (0 when empty).
double WireBusyUntil(const Wire& wire);

}  // namespace tuko::vboard
