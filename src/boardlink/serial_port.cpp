#include "boardlink/serial_port.h"

#include <algorithm>

#include "core/frame.h"
#include "platform/clock.h"

namespace tuko {

void SerialFail(BoardPort& port, std::string message) {
  if (port.failed) return;
  port.failed = true;
  port.error = std::move(message);
}

namespace {

constexpr int KeyEscape = 27;
// How often a wait without time-out looks at the keyboard.
constexpr int KeyCheckMs = 50;

void Lost(BoardPort& port) {
  SerialFail(port, NamedLine("Verbindung zum TUKO unterbrochen: ", port.path, " ist weg"));
}

// Reads the keys pressed meanwhile: true when one was Esc. Other keys are dropped;
// during a board action they mean nothing, and type-ahead must not answer a later
// question.
bool EscapePressed(Screen* screen) {
  while (screen && screen->KeyPressed()) {
    int key = screen->ReadKey();
    if (key == 0) screen->ReadKey();  // the scan code of a function key
    else if (key == KeyEscape) return true;
  }
  return false;
}

const char* const EscapeInWait = "Warten auf den TUKO mit ESC abgebrochen";
const char* const EscapeInTransfer = "\x9A" "bertragung zum TUKO mit ESC abgebrochen";

}  // namespace

bool SerialOpen(BoardPort& port, const BoardConfig& config, Screen* screen) {
  port.crystalHz = config.CrystalHz;
  port.screen = screen;
  port.failed = false;
  port.error.clear();
  port.path = config.ComPort == 0 && config.PortPath.empty()
                  ? std::string("COM 0")
                  : SerialDevicePath(config.ComPort, config.PortPath);
  std::string error;
  port.line = OpenBoardLine(config.ComPort, config.PortPath, error);
  if (!port.line) SerialFail(port, error);
  return !port.failed;
}

bool SerialInit(BoardPort& port, int speedCode) {
  if (port.failed) return false;
  std::string error;
  int baud = speedCode == SpeedBoot ? 1200 : 9600;
  if (!port.line->SetRate(baud, port.crystalHz, error)) SerialFail(port, error);
  port.baud = baud;
  return !port.failed;
}

void SerialSendByte(BoardPort& port, uint8_t byte) {
  if (!port.failed && !port.line->Send(byte)) Lost(port);
}

void SerialSendWord(BoardPort& port, uint16_t value) {
  SerialSendByte(port, uint8_t(value >> 8));
  SerialSendByte(port, uint8_t(value));
}

bool SerialByteReady(BoardPort& port) { return !port.failed && port.line->ByteReady(); }

int SerialReceiveByte(BoardPort& port) {
  while (!port.failed) {
    int got = port.line->Receive(KeyCheckMs);
    if (got >= 0) return got;
    if (got == SerialGone) Lost(port);
    else if (EscapePressed(port.screen)) SerialFail(port, EscapeInWait);
  }
  return -1;
}

int SerialReceiveWord(BoardPort& port) {
  int high = SerialReceiveByte(port);
  int low = SerialReceiveByte(port);
  return port.failed ? -1 : high << 8 | low;
}

bool SerialDrain(BoardPort& port) {
  // The bytes still queued leave at the line rate; meanwhile Esc is looked for, so the
  // final wait of a long transfer can be ended too.
  for (int queued; !port.failed && (queued = port.line->QueuedBytes()) > 0;) {
    PauseMs(std::min(KeyCheckMs, queued * SerialByteMs(port)));
    SerialCheckEscape(port);
  }
  if (!port.failed && !port.line->Drain()) Lost(port);
  return !port.failed;
}

int SerialReceiveWithin(BoardPort& port, int ms) {
  int64_t deadline = MonotonicMs() + ms;
  while (!port.failed) {
    int left = int(deadline - MonotonicMs());
    int got = port.line->Receive(std::clamp(left, 0, KeyCheckMs));
    if (got >= 0) return got;
    if (got == SerialGone) Lost(port);
    else if (EscapePressed(port.screen)) SerialFail(port, EscapeInWait);
    else if (left <= KeyCheckMs) break;
  }
  return -1;
}

bool SerialCheckEscape(BoardPort& port) {
  if (!port.failed && EscapePressed(port.screen)) SerialFail(port, EscapeInTransfer);
  return !port.failed;
}

int SerialByteMs(const BoardPort& port) {
  // Ten bits a byte at the rate the board runs at, which follows its crystal.
  int64_t bitsPerSecond = int64_t(port.baud > 0 ? port.baud : 9600) * port.crystalHz / 8000000;
  return int(10000 / std::max<int64_t>(bitsPerSecond, 1)) + 1;
}

void SerialFlushInput(BoardPort& port) {
  if (!port.failed) port.line->DiscardInput();
}

}  // namespace tuko
