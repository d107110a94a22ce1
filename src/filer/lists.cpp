// Drives, places and the directory lists of the filer.
#include "filer/lists.h"

#include <algorithm>

#include "platform/files.h"
#include "platform/screen.h"

namespace tuko {
namespace {

// The current drive and the current directory of every drive, as DOS keeps them for
// the process. `cwd` is where the process stood when the filer left it: when it has
// moved since, the drives are found afresh from the current directory.
struct Drives {
  bool known = false;
  char drive = 'E';
  std::string dirs[DriveCount];
  std::string cwd;
};
Drives drives;

int DriveIndex(char drive) { return drive - 'A'; }

bool StartsWith(const std::string& text, const std::string& head) {
  return text.compare(0, head.size(), head) == 0;
}

}  // namespace

Place PlaceOf(const std::string& dir) {
  std::string path = dir;
  if (path.empty() || path.back() != '/') path += '/';
  // The drive with the longest directory that holds the path; C: is "/" and holds all.
  // E: comes first, so a tie goes to the directory TUKO was started in.
  Place best{'C', path};
  size_t bestLen = 0;
  for (char d = 'E'; d >= 'A'; --d) {
    std::string root = DriveDirectory(d);
    if (StartsWith(path, root) && root.size() > bestLen) {
      best.drive = d;
      bestLen = root.size();
    }
  }
  return best;
}

void ResetDrives() { drives = Drives{}; }

Place CurrentPlace() {
  std::string cwd = CurrentDirectory();
  if (drives.known && cwd == drives.cwd)
    return {drives.drive, drives.dirs[DriveIndex(drives.drive)]};
  return PlaceOf(cwd);
}

bool EnterPlace(const Place& place) {
  if (!ChangeDirectory(place.dir)) return false;
  drives.known = true;
  drives.drive = place.drive;
  drives.dirs[DriveIndex(place.drive)] = place.dir;
  drives.cwd = CurrentDirectory();
  return true;
}

Place DrivePlace(char drive) {
  const std::string& dir = drives.dirs[DriveIndex(drive)];
  return {drive, dir.empty() ? DriveDirectory(drive) : dir};
}

std::string Normalized(const std::string& path) {
  std::vector<std::string> parts;
  size_t pos = 0;
  while (pos <= path.size()) {
    size_t slash = path.find('/', pos);
    if (slash == std::string::npos) slash = path.size();
    std::string part = path.substr(pos, slash - pos);
    pos = slash + 1;
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
  }
  std::string out;
  for (const std::string& part : parts) out += "/" + part;
  if (out.empty() || (!path.empty() && path.back() == '/')) out += "/";
  return out;
}

bool AtRoot(const Place& place) { return place.dir.size() <= DriveDirectory(place.drive).size(); }

Place Parent(const Place& place) {
  if (AtRoot(place)) return place;
  std::string dir = place.dir.substr(0, place.dir.size() - 1);
  return {place.drive, dir.substr(0, dir.rfind('/') + 1)};
}

Place Child(const Place& place, const std::string& name) {
  return {place.drive, place.dir + name + "/"};
}

std::string ShownName(std::string_view raw) {
  std::string text = Utf8ToCp437(raw, '?');
  for (char& c : text) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u < 32 || u == 127) c = '?';  // a name never moves the cursor or rings the bell
  }
  return text;
}

std::string ShownName(std::string_view raw, size_t width) {
  std::string text = ShownName(raw);
  if (text.size() > width) text = text.substr(0, width - 1) + "~";
  return text;
}

std::string DirectoryText(const Place& place) {
  std::string text(1, place.drive);
  text += ':';
  std::string below = place.dir.substr(std::min(place.dir.size(), DriveDirectory(place.drive).size()));
  size_t pos = 0;
  while (pos < below.size()) {
    size_t slash = below.find('/', pos);
    if (slash == std::string::npos) slash = below.size();
    if (slash > pos) {
      text += '\\';
      text += ShownName(below.substr(pos, slash - pos));
    }
    pos = slash + 1;
  }
  return text;
}

const char* MaskOfKind(int kind) {
  if (kind < 0) return "*.KBF";
  if (kind > 0) return "*.KTF";
  return "*.*";
}

DirLists ReadLists(const Place& place, int kind) {
  DirLists lists;
  std::vector<DirEntry> entries;
  lists.readable = SearchDirectory(place.dir, "*.*", entries);
  std::string mask = MaskOfKind(kind);
  std::vector<std::string> files;
  for (const DirEntry& e : entries) {
    if (e.name.empty() || e.name[0] == '.') continue;
    if (e.isDir) lists.dirs.push_back(e.name);
    else if (MatchMask(mask, e.name)) files.push_back(e.name);
  }
  // Sorted first, then cut, so the names shown are the first ones.
  std::sort(files.begin(), files.end());
  std::sort(lists.dirs.begin(), lists.dirs.end());
  // ".." comes first wherever there is a way up, also when the directory is unreadable,
  // so the cap never takes it away.
  if (!AtRoot(place)) lists.dirs.insert(lists.dirs.begin(), "..");
  if (lists.dirs.size() > DirListMax) lists.dirs.resize(DirListMax);
  // Only regular files: a dangling link or a device is not offered. Checked in order
  // of the list until it is full, so a huge directory costs few extra look-ups.
  for (const std::string& name : files) {
    if (lists.files.size() == FileListMax) break;
    if (IsRegularFile(place.dir + name)) lists.files.push_back(name);
  }
  return lists;
}

}  // namespace tuko
