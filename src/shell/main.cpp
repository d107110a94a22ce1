// TUKO and TUKO-R: the development environment on the terminal.
#include <cstdio>
#include <exception>

#include "platform/screen.h"
#include "shell/menu.h"

int main() {
  using namespace tuko;
  std::unique_ptr<ScreenBackend> terminal;
  try {
    terminal = OpenTerminal();
    Screen screen(*terminal);
    Session session(screen);
#ifdef TUKO_RELEASE_MEMORY
    session.releaseMemory = true;
#endif
    RunTuko(session);
  } catch (const std::exception& e) {
    terminal.reset();  // the terminal comes back before the message
    std::fprintf(stderr, "TUKO: %s\n", e.what());
    return 1;
  }
  return 0;
}
