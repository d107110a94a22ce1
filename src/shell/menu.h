// The main program: start-up, the main screen and the menu loop.
#pragma once

#include <string>

#include "codefile/runtime_entries.h"
#include "platform/screen.h"
#include "core/records.h"

namespace tuko {

// What lives for the whole run, owned by the main program.
struct Session {
  explicit Session(Screen& s) : screen(s) {}
  Screen& screen;
  FileSelection files;
  MessageLines messages;
  BoardConfig config;
  RuntimeEntries entries{};
  bool quit = false;
  bool releaseMemory = false;   // TUKO-R: give heap memory back while the editor runs
  std::string programDir;       // where TUKOINFO.KTF is read; empty: the program's own
  uint16_t (*calibrate)() = nullptr;  // delay calibration; null: the real one
};

void DrawMainScreen(Screen& screen, FileSelection& files, MessageLines& lines);
void ShowFileStatus(Screen& screen, const FileSelection& files);
// One key in upper case; a function or cursor key gives 0 and then its scan code.
int ReadMenuKey(Screen& screen);

void StartUp(Session& session);
void Reconfigure(Session& session);  // LoadConfiguration and ComputeRuntimeEntries
void RunMenuKey(Session& session, int key);
// Start-up, the loop until Q, and the shutdown's cursor placement.
void RunTuko(Session& session);

}  // namespace tuko
