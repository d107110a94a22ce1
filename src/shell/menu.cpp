// The main menu: one action per key, each returning to the loop.
#include "shell/menu.h"

#include "assembler/assembler.h"
#include "basic/basic.h"
#include "boardlink/boot.h"
#include "boardlink/config_register.h"
#include "boardlink/eeprom.h"
#include "editor/editor.h"
#include "filer/filer.h"
#include "monitor/session.h"
#include "pascal/pascal.h"
#include "platform/files.h"
#include "platform/printer.h"
#include "platform/process.h"
#include "shell/config.h"
#include "core/frame.h"

namespace tuko {

namespace {

const char* const MenuLine =
    " TUKO: Edit  Pascal  Basic  Ass  Mon  eXec  Speichern  File  Quit ";
const char* const VersionMark = "[2.2d]";

bool EndsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Asks for a source text while none is chosen, then redraws.
bool NeedText(Session& s, const char* prompt) {
  if (!s.files.TextChosen) {
    ChooseFile(s.screen, prompt, KindText, s.files);
    DrawMainScreen(s.screen, s.files, s.messages);
  }
  return s.files.TextChosen;
}

bool NeedCode(Session& s, const char* prompt) {
  if (!s.files.CodeChosen) {
    ChooseFile(s.screen, prompt, KindCode, s.files);
    DrawMainScreen(s.screen, s.files, s.messages);
  }
  return s.files.CodeChosen;
}

void RunExternalEditor(Session& s) {
  Screen& screen = s.screen;
  screen.ClrScr();
  screen.WriteLn("Rufe " + s.config.EditorCommand + "...");
  screen.Flush();
  screen.SuspendForChild();
  if (s.releaseMemory) ReleaseHeapMemory();
  std::string error;
  bool started = RunProgram(s.config.EditorCommand, s.files.TextPath.empty()
                                                        ? s.files.TextName
                                                        : s.files.TextPath, error);
  screen.ResumeAfterChild();
  if (!started)
    s.messages.Set(2, "Editor " + s.config.EditorCommand + " nicht startbar: " + error);
}

void KeyAssemble(Session& s) {
  if (!NeedText(s, "Welches Textfile assemblieren ?")) return;
  AssembleFile(s.screen, s.files, s.messages);
}

void KeyBasic(Session& s) {
  if (!NeedText(s, "Welches Basic-Textfile \x81" "bersetzen ?")) return;
  CompileBasic(s.screen, s.files, s.messages, s.config, s.entries);
}

void KeyPascal(Session& s) {
  if (!NeedText(s, "Welches Pascal-Textfile compilieren ?")) return;
  CompilePascal(s.screen, s.files, s.messages, s.config, s.entries);
}

void KeyConfig(Session& s) { ProgramConfigRegister(s.screen, s.config, s.messages); }

void KeyEdit(Session& s) {
  if (!s.files.TextChosen) ChooseFile(s.screen, "Welches Textfile editieren ?", KindText, s.files);
  if (s.files.TextChosen) {
    if (!s.config.EditorCommand.empty()) RunExternalEditor(s);
    else RunEditor(s.screen, s.files);
  }
  // A configuration edited in TUKO takes effect at once. The path is whole where the
  // shown name may have been cut.
  const std::string& name = s.files.TextPath.empty() ? s.files.TextName : s.files.TextPath;
  if (EndsWith(UpperCase(name), "TUKOINFO.KTF")) Reconfigure(s);
}

void KeyFile(Session& s) { ChooseFile(s.screen, "Welche Datei ausw\x84hlen ?", KindAny, s.files); }

void KeyMonitor(Session& s) {
  if (MonitorSession(s.screen, s.config, s.messages)) s.quit = true;
}

// H at a start question: the program is served on the TUKO screen.
HostSessionFn HostOnScreen(Session& s) {
  return [&s](Screen& screen, BoardPort& port) {
    ScreenConsole console(screen);
    SessionResult result = HostSession(port, console);
    if (result.CtrlC) s.quit = true;
    return result.ProgramEnded;
  };
}

void KeyStore(Session& s) {
  if (s.config.MemoryKind != "EEPR256" && s.config.MemoryKind != "EEPR256S") {
    s.messages.Set(2, " <S> nur mit EEprom 28C256 m\x94glich");
    return;
  }
  if (!NeedCode(s, "Welches Codefile ins EEprom brennen?")) return;
  // The host session after the answer H runs inside, on the port of the burn.
  ProgramEeprom(s.screen, s.files, s.config, s.messages, HostOnScreen(s));
}

void KeyExecute(Session& s) {
  if (s.config.MemoryKind != "RAM") {
    s.messages.Set(2, "  <X> nur mit RAM m\x94glich");
    return;
  }
  if (NeedCode(s, "Welches Codefile starten ?"))
    RunInRam(s.screen, s.files, s.config, s.messages, HostOnScreen(s));
  if (s.quit) return;
  // Keys pressed while the board worked do not pass the result by unseen.
  s.screen.DropTypeAhead();
  WaitAnyKey(s.screen);
}

}  // namespace

namespace {

// A status line stays inside the frame: a long name shows its end, where the file's
// own name is.
std::string StatusLine(const char* label, const std::string& name, bool chosen) {
  constexpr size_t Room = 77 - 8 - 1;  // columns 2 to 78, less "[Text : " and "]"
  if (!chosen) return std::string(label) + "<leer>]";
  return label + FitName(name, Room) + "]";
}

}  // namespace

void ShowFileStatus(Screen& screen, const FileSelection& files) {
  screen.GotoXY(2, 4);
  screen.Write(StatusLine("[Text : ", files.TextName, files.TextChosen));
  screen.GotoXY(2, 5);
  screen.Write(StatusLine("[Code : ", files.CodeName, files.CodeChosen));
}

void DrawMainScreen(Screen& screen, FileSelection& files, MessageLines& lines) {
  screen.ClrScr();
  screen.HighVideo();
  DrawBox(screen, 1, 4);
  screen.GotoXY(2, 2);
  screen.Write(std::string(MenuLine) + VersionMark);
  ShowFileStatus(screen, files);
  ShowMessages(screen, lines);
  screen.GotoXY(78, 2);
  screen.Flush();
}

int ReadMenuKey(Screen& screen) {
  int key = screen.ReadKey();
  return key >= 'a' && key <= 'z' ? key - 'a' + 'A' : key;
}

void Reconfigure(Session& s) {
  std::string dir = s.programDir.empty() ? ProgramDirectory() : s.programDir;
  LoadConfiguration(s.config, s.messages, dir, s.calibrate ? s.calibrate : CalibrateDelay);
  ComputeRuntimeEntries(s.config, s.entries);
  ThePrinter().SetTarget(s.config.PrinterPath);
}

void StartUp(Session& s) {
  s.quit = false;
  s.messages.Clear();
  s.files = FileSelection{};
  Reconfigure(s);
}

void RunMenuKey(Session& s, int key) {
  switch (key) {
    case 'A': KeyAssemble(s); break;
    case 'B': KeyBasic(s); break;
    case 'P': KeyPascal(s); break;
    case 'C': KeyConfig(s); break;
    case 'E': KeyEdit(s); break;
    case 'F': KeyFile(s); break;
    case 'M': KeyMonitor(s); break;
    case 'Q': s.quit = true; break;
    case 'S': KeyStore(s); break;
    case 'X': KeyExecute(s); break;
    default: break;  // the loop redraws the screen
  }
}

void RunTuko(Session& s) {
  StartUp(s);
  while (!s.quit) {
    DrawMainScreen(s.screen, s.files, s.messages);
    RunMenuKey(s, ReadMenuKey(s.screen));
  }
  s.screen.GotoXY(1, 18);
  s.screen.Flush();
}

}  // namespace tuko
