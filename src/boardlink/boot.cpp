// Booting the board (BootBoard) and the menu action X (RunInRam).
#include "boardlink/boot.h"

#include "platform/clock.h"
#include "platform/files.h"
#include "core/frame.h"

namespace tuko {

namespace {

constexpr uint8_t SpeedByte = 0xFF;   // the bootstrap's speed byte, also a running board's answer
constexpr uint8_t LoaderReady = 0x00;
constexpr uint8_t SystemReady = 0x5A;
constexpr uint8_t CmdAddress = 0x00, CmdQuit = 0x05, CmdJump = 0x06;
constexpr int EchoTries = 5;
constexpr int ReadyTries = 10;

const char* const BootFailed = "Bootdaten konnten nicht \x81" "bertragen werden";
const char* const NoReadyReport = "  TUKO-System meldet sich nicht (keine Bereitmeldung $5A)";

// After a start command: the line is watched as long as a download's end is, and
// whatever the started program sends is dropped; only a hang-up fails.
bool StaysConnected(BoardPort& port) {
  int64_t deadline = MonotonicMs() + AdapterLatencyMs + 2 * SerialByteMs(port);
  for (int left; !port.failed && (left = int(deadline - MonotonicMs())) > 0;)
    SerialReceiveWithin(port, left);
  return !port.failed;
}

bool WaitForSystem(BoardPort& port, MessageLines& lines) {
  if (WaitForEcho(port, ReadyTries, SystemReady)) return true;
  return BoardFailed(port, lines, 3, NoReadyReport);
}

}  // namespace

bool ReadBoardFile(Screen& screen, CodeBuffer& buffer, const std::string& path,
                   const std::string& name) {
  std::string error;
  if (ReadCodeFile(buffer, path, name, error)) return true;
  PrintLine(screen, error);
  return false;
}

bool BoardFailed(BoardPort& port, MessageLines& lines, int line, const std::string& message) {
  if (port.failed) lines.Set(5, port.error);
  else lines.Set(line, message);
  return false;
}

// Every byte of the block must come back as its echo, in order, each within its
// time-out counted from when it has left the port. The next byte goes out while the
// echo of the last one is on its way, so the line stays busy; other bytes that come
// in between are dropped.
bool SendBootBlock(Screen& screen, BoardPort& port, const CodeBuffer& boot) {
  int64_t departed[BootBlockSize];
  SerialSendByte(port, ImageByte(boot, 0));
  SerialDrain(port);
  departed[0] = MonotonicMs();
  for (int i = 0; i < BootBlockSize && !port.failed; ++i) {
    if (i + 1 < BootBlockSize && SerialCheckEscape(port)) {
      SerialSendByte(port, ImageByte(boot, uint32_t(i + 1)));
      SerialDrain(port);
      departed[i + 1] = MonotonicMs();
      ProgressTick(screen);
    }
    uint8_t expected = ImageByte(boot, uint32_t(i));
    int64_t deadline = departed[i] + EchoTries * EchoTryMs;
    int got;
    do {
      got = SerialReceiveWithin(port, int(deadline - MonotonicMs()));
    } while (got >= 0 && got != expected);
    if (got < 0) return false;
  }
  return !port.failed;
}

bool AskForBootstrap(Screen& screen, MessageLines& lines, std::string_view action,
                     std::string_view request) {
  lines.Set(2, action);
  lines.Set(3, request);
  lines.Set(4, "<RET> oder ESC zum Abbruch");
  ShowMessages(screen, lines);
  screen.GotoXY(4, 16);
  screen.Flush();
  // A Return typed before the request does not stand for a board that was reset.
  screen.DropTypeAhead();
  return WaitReturnOrEscape(screen);
}

bool BootBoard(Screen& screen, BoardPort& port, const BoardConfig& config, MessageLines& lines) {
  // The target-side files are read before anything is sent, so a missing one leaves the
  // board as it was.
  CodeBuffer boot;
  if (!ReadBoardFile(screen, boot, ResolvePath(config.BootFile), config.BootFile)) {
    lines.Set(5, NamedLine("keine Datei ", config.BootFile, " auf Diskette gefunden"));
    return false;
  }
  if (HeldBytes(boot) < BootBlockSize) {
    lines.Set(5, NamedLine("Datei ", config.BootFile, " enth\x84lt keinen Boot-Block (256 Bytes)"));
    return false;
  }
  bool loadSystem = config.MemoryKind == "RAM";
  CodeBuffer system;
  if (loadSystem && !ReadBoardFile(screen, system, ResolvePath(config.SysFile), config.SysFile)) {
    lines.Set(5, NamedLine("keine Monitordatei ", config.SysFile, " vorhanden"));
    return false;
  }

  if (!SerialOpen(port, config, &screen) || !SerialInit(port, SpeedBoot))
    return BoardFailed(port, lines, 5, port.error);
  SerialFlushInput(port);
  lines.Set(3, "        Sende Boot-Block");
  ShowMessages(screen, lines);
  SerialFlushInput(port);

  // A board whose system runs already answers $FF twice and needs no boot block.
  bool running = WaitForEcho(port, 1, SpeedByte) && WaitForEcho(port, 1, SpeedByte);
  SerialSendByte(port, SpeedByte);
  if (running) {
    SerialDrain(port);
    SerialInit(port, SpeedSystem);
    return WaitForSystem(port, lines);
  }
  // Whatever answers the speed byte, even from an adapter that holds bytes back, is
  // gone before the first echo is awaited.
  SerialDrain(port);
  PauseMs(AdapterLatencyMs);
  SerialFlushInput(port);

  if (!SendBootBlock(screen, port, boot)) return BoardFailed(port, lines, 3, std::string("  ") + BootFailed);
  SerialInit(port, SpeedSystem);
  if (!WaitForEcho(port, ReadyTries, LoaderReady))
    return BoardFailed(port, lines, 3, std::string(" ") + BootFailed);

  SerialFlushInput(port);
  if (loadSystem) {
    lines.Set(3, NamedLine("        Lade Monitor ", config.SysFile));
    ShowMessages(screen, lines);
    SendCodeBuffer(screen, port, system, true, true);
  } else {
    // The system lies in the EEPROM: start it there.
    SerialSendByte(port, CmdAddress);
    SerialSendWord(port, config.RuntimeBase);
    SerialSendByte(port, CmdJump);
  }
  return WaitForSystem(port, lines);
}

void RunInRam(Screen& screen, FileSelection& files, const BoardConfig& config,
              MessageLines& lines, const HostSessionFn& hostSession) {
  // The code file is read and checked first: one that cannot be sent leaves the board
  // as it was.
  CodeBuffer code;
  std::string path = files.CodePath.empty() ? ResolvePath(files.CodeName) : files.CodePath;
  if (!ReadBoardFile(screen, code, path, files.CodeName)) {
    lines.Set(5, NamedLine("Fehler beim Einlesen von ", files.CodeName));
    return;
  }
  RunCodeInRam(screen, code, files.CodeName, config, lines, hostSession);
}

void RunCodeInRam(Screen& screen, const CodeBuffer& code, const std::string& name,
                  const BoardConfig& config, MessageLines& lines,
                  const HostSessionFn& hostSession) {
  BoardPort port;
  if (!BootBoard(screen, port, config, lines)) return;
  // The monitor's first report; no time-out, but Esc leaves the wait.
  SerialReceiveByte(port);
  if (port.failed) {
    BoardFailed(port, lines, 5, port.error);
    return;
  }
  lines.Set(3, NamedLine("       Lade ", name));
  ShowMessages(screen, lines);
  if (!SendCodeBuffer(screen, port, code, false, true)) {
    BoardFailed(port, lines, 5, port.error);
    return;
  }

  lines.Set(1, "Programm im RAM starten?");
  lines.Set(3, "        S(tandalone");
  lines.Set(4, "        H(ostrechner");
  lines.Set(5, "        N(icht starten");
  ShowMessages(screen, lines);
  screen.DropTypeAhead();
  int key = screen.ReadKey();
  if (key >= 'a' && key <= 'z') key -= 'a' - 'A';
  // Once the program runs it may talk; only a hang-up is a fault then.
  auto sendStart = [&] {
    SerialSendByte(port, CmdAddress);
    SerialSendWord(port, code.LoadAddress);
    SerialSendByte(port, CmdJump);
    return SerialDrain(port);
  };
  if (key == 'S') {
    if (sendStart() && StaysConnected(port)) lines.Set(3, "Programm gestartet...");
  } else if (key == 'H') {
    if (sendStart()) {
      screen.ClrScr();
      if (hostSession) {
        if (hostSession(screen, port)) SerialSendByte(port, CmdQuit);
      } else {
        lines.Set(3, "Programm gestartet...");  // no host session given: as S
      }
    }
  } else if (key == 'N') {
    SerialSendByte(port, CmdQuit);
  }
  SerialDrain(port);
  if (port.failed) {
    // No success line stands beside the failure.
    if (lines.Get(3) == "Programm gestartet...") lines.Set(3, "");
    BoardFailed(port, lines, 5, port.error);
  }
}

}  // namespace tuko
