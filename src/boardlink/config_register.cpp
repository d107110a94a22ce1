// Menu key C: the CONFIG programmer, with the value typed by the user as its second
// byte, goes to the board in the 68HC11's bootstrap download. The boot ROM echoes every
// byte; a board that echoes nothing or other bytes did not take the programmer, so the
// echoes decide whether the programming is reported as done.
#include "boardlink/config_register.h"

#include "core/frame.h"
#include "platform/clock.h"
#include "platform/files.h"

namespace tuko {

namespace {

constexpr uint8_t SpeedByte = 0xFF;
constexpr int ValueDigits = 6;
constexpr int ValueIndex = 1;  // the programmer's byte that carries the value

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

int ConfigValue(std::string_view text) {
  if (text.empty() || text.size() > ValueDigits) return -1;
  int value = 0;
  for (char c : text) {
    int digit = HexDigit(c);
    if (digit < 0) return -1;
    value = value * 16 + digit;  // six digits fit; no value wraps round to a small one
  }
  return value <= 0xFF ? value : -1;
}

void ProgramConfigRegister(Screen& screen, const BoardConfig& config, MessageLines& lines) {
  if (!AskForBootstrap(screen, lines, "CONFIG-Programmierung",
                       "TUKO-System einschalten oder Reset-Impuls geben")) {
    lines.Set(3, "Config-Register wird nicht programmiert");
    return;
  }

  lines.Set(3, "    Welchen Hex-Wert soll das Config-Register erhalten: $");
  ShowMessages(screen, lines);
  screen.GotoXY(61, 13);
  screen.Flush();
  int value = ConfigValue(screen.ReadLine(ValueDigits));
  if (value < 0) {
    lines.Set(3, "\afalsche Wertzuweisung f\x81r CONFIG-Register");
    return;
  }
  const char* const hex = "0123456789ABCDEF";
  std::string valueText = {hex[value >> 4], hex[value & 15], ' '};
  lines.Set(3, "        Programmiere Configregister mit $" + valueText);
  ShowMessages(screen, lines);

  const std::string& confName = config.ConfFile;
  CodeBuffer programmer;
  bool read = ReadBoardFile(screen, programmer, ResolvePath(confName), confName);
  if (!read || HeldBytes(programmer) < BootBlockSize) {
    lines.Set(3, read ? "Datei " + confName + " enth\x84lt keinen Programmier-Block (256 Bytes)"
                      : "keine Datei " + confName + " gefunden");
    lines.Set(5, "\aConfigprogrammierung nicht m\x94glich");
    return;
  }
  programmer.first->data[ValueIndex] = uint8_t(value);

  BoardPort port;
  if (!SerialOpen(port, config, &screen) || !SerialInit(port, SpeedBoot)) {
    lines.Set(2, "\aConfigprogrammierung nicht m\x94glich");
    lines.Set(5, port.error);
    return;
  }
  // The same pause before the speed byte as for the EEPROM programmer.
  SerialFlushInput(port);
  PauseMs(config.DelayCount);
  SerialSendByte(port, SpeedByte);
  // The boot ROM does not echo the speed byte; whatever answers it is not an echo.
  SerialDrain(port);
  PauseMs(AdapterLatencyMs);
  SerialFlushInput(port);
  if (!SendBootBlock(screen, port, programmer)) {
    lines.Set(2, "\aConfigprogrammierung nicht durchgef\x81hrt");
    lines.Set(3, "  Der TUKO gibt die Bytes nicht zur\x81" "ck: nicht im Bootstrap-Modus?");
    lines.Set(4, "TUKO-System einschalten oder Reset-Impuls geben und C wiederholen");
    if (port.failed) lines.Set(5, port.error);
    return;
  }
  lines.Set(2, "Configprogrammierung durchgef\x81hrt");
  lines.Set(4, "Der neue Wert $" + valueText + " wird erst nach einem RESET des Tuko g\x81ltig");
}

}  // namespace tuko
