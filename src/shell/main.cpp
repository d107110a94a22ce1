// TUKO and TUKO-R: the development environment on the terminal.
#include <cstdio>
#include <exception>

#include "platform/files.h"
#include "platform/screen.h"
#include "platform/serial.h"
#include "shell/menu.h"
#include "vboard/board_line.h"

int main() {
  using namespace tuko;
  if (!OnTerminal()) {
    std::fprintf(stderr, "TUKO braucht ein Terminal: Ein- und Ausgabe sind keines\n");
    return 2;
  }
  IgnoreFileSizeLimitSignal();
  std::unique_ptr<ScreenBackend> terminal;
  try {
    terminal = OpenTerminal();
    Screen screen(*terminal);
    Session session(screen);
#ifdef TUKO_RELEASE_MEMORY
    session.releaseMemory = true;
#endif
    // COM = 0: the virtual board, set up from the configuration at each board action.
    SetSimulatedBoard([&session] {
      return vboard::OpenVirtualBoardLine(
          vboard::BoardSetup{session.config.CrystalHz, session.config.MemoryKind});
    });
    RunTuko(session);
  } catch (const std::exception& e) {
    terminal.reset();  // the terminal comes back before the message
    std::fprintf(stderr, "TUKO: %s\n", e.what());
    return 1;
  }
  return 0;
}
