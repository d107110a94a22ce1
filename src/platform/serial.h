// The serial line to the board: a Linux tty (COM1-4 = /dev/ttyS0-3, 5 and above =
// /dev/ttyUSB(n-5), or the configured PORT path), or, for port 0, a simulated board
// inside TUKO. Everything above this layer is the same for both.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace tuko {

constexpr int SerialTimeout = -1;   // Receive: nothing came in time
constexpr int SerialGone = -2;      // Receive: the line has gone away

class SerialLine {
 public:
  virtual ~SerialLine() = default;
  // 8N1 at a nominal 1200 or 9600 baud, scaled by crystalHz / 8 000 000 as the board's
  // UART divisor is. False, with a German message in `error`, when the rate is not taken.
  virtual bool SetRate(int nominalBaud, int64_t crystalHz, std::string& error) = 0;
  // Queues one byte; false when the line has gone away.
  virtual bool Send(uint8_t byte) = 0;
  // Waits until every byte queued has left the port; false when the line has gone away.
  virtual bool Drain() = 0;
  // Bytes queued and not yet sent, as far as the driver tells (0 when it cannot).
  virtual int QueuedBytes() { return 0; }
  // The next received byte, waiting up to timeoutMs; or SerialTimeout / SerialGone.
  virtual int Receive(int timeoutMs) = 0;
  // A received byte is waiting.
  virtual bool ByteReady() = 0;
  // Throws away whatever has been received and not read yet.
  virtual void DiscardInput() = 0;
};

// Opens a tty raw, 8N1, no flow control, HUPCL cleared. Null with a German message in
// `error` when it cannot be opened, is not a tty, or is the terminal TUKO runs on.
std::unique_ptr<SerialLine> OpenSerialDevice(const std::string& path, std::string& error);

// The device path for a port number (1-4 ttyS, 5 and above ttyUSB); `portKey`, when
// not empty, overrides it and is resolved like a file name.
std::string SerialDevicePath(int comPort, const std::string& portKey);

// Port 0: the program installs a maker of the simulated board's line.
using SimulatedLineMaker = std::function<std::unique_ptr<SerialLine>()>;
void SetSimulatedBoard(SimulatedLineMaker maker);
// Opens the line for a port number: 0 the simulated board, else the device.
std::unique_ptr<SerialLine> OpenBoardLine(int comPort, const std::string& portKey,
                                          std::string& error);

}  // namespace tuko
