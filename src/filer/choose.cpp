// ChooseFile: the filer's key loop, and storing the chosen name.
#include <string>

#include "filer/filer.h"
#include "filer/lists.h"
#include "filer/window.h"
#include "platform/files.h"

namespace tuko {
namespace {

// The whole state of one filer call; each key is one function on it.
struct Filer {
  Screen& screen;
  int kind;
  Place place{};
  DirLists lists{};
  int filePage = 0;
  int dirPage = 0;
  bool measure = true;  // show the disk's sizes, then the lists
  bool list = true;     // read and show the lists of the current directory
  bool done = false;
  std::string name{};   // the chosen name as shown, empty when none
  std::string path{};   // and the file behind it
};

void DrawLists(Filer& f) {
  DrawFiles(f.screen, f.lists.files, f.filePage, f.lists.readable);
  DrawDirs(f.screen, f.lists.dirs, f.dirPage);
}

// A notice on the directory line until the next key; the choice stays as it was. A name
// in it is shortened at its start, so that its end stays in view.
void Notice(Filer& f, const std::string& text, std::string_view name = {}) {
  const std::string after = " - Taste ...";
  size_t fixed = text.size() + after.size();
  ShowNotice(f.screen, text + FitName(name, fixed < NoticeWidth ? NoticeWidth - fixed : 0) + after);
  if (f.screen.ReadKey() == 0) f.screen.ReadKey();
  ShowDirectory(f.screen, DirectoryText(f.place));
  f.screen.GotoXY(77, 2);
}

void GoTo(Filer& f, const Place& next) {
  if (!EnterPlace(next)) {
    Notice(f, "Kein Zugriff auf ", DirectoryText(next));
    return;
  }
  f.place = next;
  f.list = true;
}

void PickFile(Filer& f, int slot) {
  size_t i = size_t(f.filePage) * FilePage + slot;
  if (i >= f.lists.files.size()) return;
  const std::string& file = f.lists.files[i];
  f.name = DirectoryText(f.place) + "\\" + ShownName(file);
  f.path = f.place.dir + file;
  f.done = true;
}

void PickDir(Filer& f, int slot) {
  size_t i = size_t(f.dirPage) * DirPage + slot;
  if (i >= f.lists.dirs.size()) return;
  const std::string& dir = f.lists.dirs[i];
  GoTo(f, dir == ".." ? Parent(f.place) : Child(f.place, dir));
}

// A drive's own current directory, or its root when that has gone away.
void ChangeDrive(Filer& f, char drive) {
  Place next = DrivePlace(drive);
  if (!EnterPlace(next)) {
    Place root{drive, DriveDirectory(drive)};
    if (root.dir == next.dir || !EnterPlace(root)) {
      Notice(f, std::string("Laufwerk ") + drive + ": nicht bereit");
      return;
    }
    next = root;
  }
  f.place = next;
  f.measure = true;
}

// The file a typed name means, as DOS reads names: "D:NAME" in the current directory of
// drive D, "\NAME" and "D:\NAME" from a drive's root, "NAME" in the directory shown.
// A name that starts with "/" is a Linux path. Empty for a drive beyond A: to E:.
std::string TypedPath(const Place& place, const std::string& typed) {
  std::string name = Cp437ToUtf8(typed);
  std::string base = place.dir;
  if (name.size() >= 2 && name[1] == ':') {
    char drive = UpperCase(name.substr(0, 1))[0];
    if (drive < 'A' || drive >= 'A' + DriveCount) return {};
    name.erase(0, 2);
    base = DrivePlace(drive).dir;
    if (!name.empty() && (name[0] == '\\' || name[0] == '/')) {
      base = DriveDirectory(drive);
      name.erase(0, 1);
    }
  } else if (!name.empty() && name[0] == '\\') {
    base = DriveDirectory(place.drive);
    name.erase(0, 1);
  } else if (!name.empty() && name[0] == '/') {
    base.clear();
  }
  return Normalized(ResolvePath(base + name));
}

// A typed name is taken relative to the directory shown and kept as a full path, so a
// later directory change cannot point it at another file. A typed directory is entered.
void TypeName(Filer& f) {
  std::string line = ReadTypedName(f.screen);
  if (line.empty()) {
    f.done = true;
    return;
  }
  std::string path = TypedPath(f.place, line);
  if (path.empty()) {
    Notice(f, "Laufwerk " + line.substr(0, 2) + " nicht bereit");
    return;
  }
  if (IsDirectory(path)) {
    GoTo(f, PlaceOf(path));
    if (f.list) f.measure = true;  // a typed directory may lie on another disk
    return;
  }
  if (!IsDirectory(path.substr(0, path.rfind('/') + 1))) {
    Notice(f, "Verzeichnis nicht gefunden: ", line);
    return;
  }
  if (FileExists(path) && !IsRegularFile(path)) {
    Notice(f, "Keine normale Datei: ", line);
    return;
  }
  f.name = line;
  f.path = path;
  f.done = true;
}

void ExtendedKey(Filer& f, int scan) {
  if (scan >= Scan::F1 && scan <= Scan::F5) {
    ChangeDrive(f, char('A' + scan - Scan::F1));
  } else if (scan == Scan::PgUp && f.filePage > 0) {
    --f.filePage;
    DrawLists(f);
  } else if (scan == Scan::PgDn && f.lists.files.size() > size_t(f.filePage + 1) * FilePage) {
    ++f.filePage;
    DrawLists(f);
  } else if (scan == Scan::Home && f.dirPage > 0) {
    --f.dirPage;
    DrawLists(f);
  } else if (scan == Scan::End && f.lists.dirs.size() > size_t(f.dirPage + 1) * DirPage) {
    ++f.dirPage;
    DrawLists(f);
  }
}

void RunKey(Filer& f, int key) {
  if (key == 27) f.done = true;
  else if (key == 13) TypeName(f);
  else if (key == 0) ExtendedKey(f, f.screen.ReadKey());
  else if (FileSlotOf(key) >= 0) PickFile(f, FileSlotOf(key));
  else if (DirSlotOf(key) >= 0) PickDir(f, DirSlotOf(key));
}

std::string LastComponent(std::string_view name) {
  size_t cut = name.find_last_of("\\/");
  return std::string(cut == std::string_view::npos ? name : name.substr(cut + 1));
}

}  // namespace

bool StoreChosenFile(std::string_view name, std::string_view path, FileSelection& files) {
  std::string upper = UpperCase(name);
  // The extension of the last component, so a dot in a directory name does no harm.
  std::string last = LastComponent(upper);
  size_t dot = last.rfind('.');
  if (dot == std::string::npos) return false;
  std::string ext = last.substr(dot + 1);
  if (ext == "KTF" || ext == "PAS") {
    files.TextName = Cut(upper, FileNameMax);
    files.TextPath = std::string(path);
    files.TextChosen = true;
    return true;
  }
  if (ext == "KBF") {
    files.CodeName = Cut(upper, FileNameMax);
    files.CodePath = std::string(path);
    files.CodeChosen = true;
    return true;
  }
  files.TextChosen = false;
  files.CodeChosen = false;
  return false;
}

bool ChooseFile(Screen& screen, std::string_view prompt, int kind, FileSelection& files) {
  DrawWindow(screen, prompt);
  Filer f{screen, kind, CurrentPlace()};
  while (!f.done) {
    if (f.measure) {
      ShowSizes(screen, f.place.dir);
      f.measure = false;
      f.list = true;
    }
    if (f.list) {
      ShowDirectory(screen, DirectoryText(f.place));
      f.filePage = f.dirPage = 0;
      f.lists = ReadLists(f.place, kind);
      DrawLists(f);
      f.list = false;
    }
    RunKey(f, screen.ReadKey());
  }
  return StoreChosenFile(f.name, f.path, files);
}

}  // namespace tuko
