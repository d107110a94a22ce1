// Menu key S: the EEPROM programmer goes to the board as its bootstrap block, then the
// code file in chunks of 64 bytes, then the answer to the start question.
#include "boardlink/eeprom.h"

#include <cstdio>

#include "core/frame.h"
#include "platform/clock.h"
#include "platform/files.h"

namespace tuko {

namespace {

constexpr uint8_t SpeedByte = 0xFF;
constexpr uint8_t ProgrammerReady = 0x99;
// The programmer's report comes within a second; the wait runs in whole tries.
constexpr int ReadyTries = (1000 + EchoTryMs - 1) / EchoTryMs;
constexpr uint8_t ChunkCommand = 0x40;
constexpr int SumMs = 100;
constexpr uint8_t StartAlone = 0xFF, StartHosted = 0xF0, StartNot = 0x00;

const char* const ResetHint = "TUKO kurz ausschalten oder RESET geben";

std::string Hex(uint32_t value) {
  char text[8];
  std::snprintf(text, sizeof text, "$%04X", unsigned(value));
  return text;
}

uint32_t Chunks(uint32_t count) { return (count + EepromChunkSize - 1) / EepromChunkSize; }

// The header's count decides how much is burned, so it must lie within the records, and
// every chunk, the fill of the last one included, must land in the EEPROM.
bool CodeFitsEeprom(const CodeBuffer& code, const std::string& name, MessageLines& lines) {
  uint32_t count = code.ByteCount, held = HeldBytes(code);
  if (count > held) {
    lines.Set(3, "Codedatei " + name + " ist fehlerhaft:");
    lines.Set(4, "  der Kopf nennt " + std::to_string(count) + " Bytes, die Datei enth\x84lt " +
                     std::to_string(held));
    return false;
  }
  uint32_t first = code.LoadAddress, end = first + Chunks(count) * EepromChunkSize;
  if (count > 0 && (first < EepromFirst || end > EepromEnd)) {
    lines.Set(3, "Code " + Hex(first) + ".." + Hex(end - 1) + " passt nicht ins EEprom " +
                     Hex(EepromFirst) + ".." + Hex(EepromEnd - 1));
    lines.Set(4, "  (gebrannt wird in Bl\x94" "cken zu 64 Bytes ab der Ladeadresse)");
    return false;
  }
  return true;
}

// The programmer goes out as the bootstrap block without waiting for echoes, between the
// pauses of DelayCount. Once the bytes have left the port and the echoes have had their
// time, the last byte received must be the echo of the block's last byte. Then the
// programmer reports at 9600 baud; a byte before its report (a late echo garbled by the
// switch of rate, noise) is not taken for it.
bool SendProgrammer(Screen& screen, BoardPort& port, const CodeBuffer& programmer,
                    int delayMs) {
  SerialFlushInput(port);
  PauseMs(delayMs);
  SerialSendByte(port, SpeedByte);
  for (int i = 0; i < BootBlockSize; ++i) {
    SerialSendByte(port, ImageByte(programmer, uint32_t(i)));
    ProgressTick(screen);
  }
  SerialDrain(port);
  PauseMs(2 * delayMs);
  int last = -1;
  while (SerialByteReady(port)) last = SerialReceiveWithin(port, 0);
  if (last != ImageByte(programmer, BootBlockSize - 1)) return false;
  return SerialInit(port, SpeedSystem) && WaitForEcho(port, ReadyTries, ProgrammerReady);
}

// Sends the chunks of the header's count, each answered by the sum of its bytes within
// its time. The first wrong or missing sum ends the burn, and the lines say where.
bool BurnChunks(Screen& screen, BoardPort& port, const CodeBuffer& code, MessageLines& lines) {
  uint32_t chunks = Chunks(code.ByteCount);
  for (uint32_t k = 0; k < chunks; ++k) {
    uint8_t sum = 0;
    SerialSendByte(port, ChunkCommand);
    for (uint32_t i = k * EepromChunkSize; i < (k + 1) * EepromChunkSize; ++i) {
      uint8_t byte = ImageByte(code, i);
      sum = uint8_t(sum + byte);
      SerialSendByte(port, byte);
    }
    ProgressTick(screen);
    int got = SerialDrain(port) ? SerialReceiveWithin(port, SumMs) : -1;
    if (got == sum) continue;
    uint32_t at = code.LoadAddress + k * EepromChunkSize;
    lines.Set(2, "Fehlerhafte \x9A" "bertragung");
    lines.Set(3, std::string(got < 0 ? "  keine" : "  falsche") + " Pr\x81" "fsumme vom TUKO f\x81r " +
                     Hex(at) + ".." + Hex(at + EepromChunkSize - 1));
    lines.Set(4, ResetHint);
    if (port.failed) lines.Set(5, port.error);
    return false;
  }
  return !port.failed;
}

bool AskStart(Screen& screen, BoardPort& port, MessageLines& lines,
              const HostSessionFn& hostSession) {
  lines.Set(1, "  Daten korrekt \x81" "bertragen");
  lines.Set(3, "  Starten?         S(tandalone");
  lines.Set(4, "                   H(ostrechner");
  lines.Set(5, "                   N(icht starten");
  ShowMessages(screen, lines);
  screen.DropTypeAhead();
  int key = screen.ReadKey();
  if (key == 0) screen.ReadKey();  // a function key is one of "any other key"
  if (key >= 'a' && key <= 'z') key -= 'a' - 'A';
  bool hosted = key == 'H';
  if (key == 'S') {
    SerialSendByte(port, StartAlone);
    lines.Set(3, "  Programm als Standalone-Sytem gestartet....");
  } else if (hosted) {
    screen.ClrScr();
    SerialSendByte(port, StartHosted);
    if (hostSession) hostSession(screen, port);
  } else {
    SerialSendByte(port, StartNot);
    lines.Set(3, ResetHint);
  }
  SerialDrain(port);
  if (port.failed) lines.Set(5, port.error);
  return hosted;
}

}  // namespace

bool ProgramEeprom(Screen& screen, FileSelection& files, const BoardConfig& config,
                   MessageLines& lines, const HostSessionFn& hostSession) {
  if (!AskForBootstrap(screen, lines, "EEPROM-Programmierung",
                       "TUKO einschalten oder Reset-Impuls geben")) {
    lines.Set(3, "EEprom wird nicht programmiert");
    return false;
  }

  // Both files are read and checked before anything is sent.
  const std::string& progName = config.EepromProgFile;
  CodeBuffer programmer;
  if (!ReadBoardFile(screen, programmer, ResolvePath(progName), progName)) {
    lines.Set(3, "Fehler beim Lesen der Datei " + progName);
    return false;
  }
  if (HeldBytes(programmer) < BootBlockSize) {
    lines.Set(3, "Datei " + progName + " enth\x84lt keinen Programmier-Block (256 Bytes)");
    return false;
  }
  CodeBuffer code;
  std::string path = files.CodePath.empty() ? ResolvePath(files.CodeName) : files.CodePath;
  if (!ReadBoardFile(screen, code, path, files.CodeName)) {
    lines.Set(3, "Fehler beim Einlesen");
    return false;
  }
  if (!CodeFitsEeprom(code, files.CodeName, lines)) return false;

  lines.Set(3, "        Sende EEprom-Programmier-Block");
  ShowMessages(screen, lines);
  BoardPort port;
  if (!SerialOpen(port, config, &screen) || !SerialInit(port, SpeedBoot))
    return BoardFailed(port, lines, 5, port.error);
  if (!SendProgrammer(screen, port, programmer, config.DelayCount))
    return BoardFailed(port, lines, 3,
                       "\x9A" "bertragung der Datei " + progName + " nicht gelungen");

  lines.Set(3, "        Sende EEprom-Code-Datei");
  ShowMessages(screen, lines);
  SerialSendWord(port, code.LoadAddress);
  if (!BurnChunks(screen, port, code, lines)) return false;
  return AskStart(screen, port, lines, hostSession);
}

}  // namespace tuko
