#include "boardlink/serial_port.h"

#include "platform/clock.h"

namespace tuko {

namespace {

constexpr int KeyEscape = 27;
// How often a wait without time-out looks at the keyboard.
constexpr int KeyCheckMs = 50;

void Fail(BoardPort& port, std::string message) {
  if (port.failed) return;
  port.failed = true;
  port.error = std::move(message);
}

void Lost(BoardPort& port) {
  Fail(port, "Verbindung zum TUKO unterbrochen: " + port.path + " ist weg");
}

bool EscapePressed(Screen* screen) {
  if (!screen || !screen->KeyPressed()) return false;
  int key = screen->ReadKey();
  if (key == 0) {
    screen->ReadKey();  // the scan code of a function key
    return false;
  }
  return key == KeyEscape;
}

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
  if (!port.line) Fail(port, error);
  return !port.failed;
}

bool SerialInit(BoardPort& port, int speedCode) {
  if (port.failed) return false;
  std::string error;
  int baud = speedCode == SpeedBoot ? 1200 : 9600;
  if (!port.line->SetRate(baud, port.crystalHz, error)) Fail(port, error);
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
    else if (EscapePressed(port.screen)) Fail(port, "Warten auf den TUKO mit ESC abgebrochen");
  }
  return -1;
}

int SerialReceiveWord(BoardPort& port) {
  int high = SerialReceiveByte(port);
  int low = SerialReceiveByte(port);
  return port.failed ? -1 : high << 8 | low;
}

bool SerialDrain(BoardPort& port) {
  if (!port.failed && !port.line->Drain()) Lost(port);
  return !port.failed;
}

int SerialReceiveWithin(BoardPort& port, int ms) {
  if (port.failed) return -1;
  int got = port.line->Receive(ms);
  if (got == SerialGone) Lost(port);
  return got < 0 ? -1 : got;
}

void SerialFlushInput(BoardPort& port) {
  if (!port.failed) port.line->DiscardInput();
}

}  // namespace tuko
