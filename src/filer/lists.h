// The filer's drives, its current directory and the two lists it shows.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tuko {

constexpr size_t FileListMax = 151;
constexpr size_t DirListMax = 41;
constexpr int DriveCount = 5;  // A: to E:

// Where the filer stands: a drive letter and a directory below that drive's directory,
// an absolute Linux path ending in "/". The path is kept as walked (a symlinked
// directory stays below its drive) and never cut.
struct Place {
  char drive = 'E';
  std::string dir;
};

// Forgets the drives' current directories, as at start-up.
void ResetDrives();
// The place the process stands in: the one the filer left last when the process has
// not moved since, else the drive whose directory holds the current directory.
Place CurrentPlace();
// Makes a place the process's current directory and the drive's own current one.
// False when the directory cannot be entered; nothing changes then.
bool EnterPlace(const Place& place);
// The drive's own current directory, as DOS keeps one per drive.
Place DrivePlace(char drive);
// The place of an absolute directory path, on the drive that holds it.
Place PlaceOf(const std::string& dir);

// An absolute path with its "." and ".." components worked out, as written.
std::string Normalized(const std::string& path);

bool AtRoot(const Place& place);
Place Parent(const Place& place);
Place Child(const Place& place, const std::string& name);

// "C:" for the root of C, "E:\WORK\SRC" below it; code page 437, without a trailing "\".
std::string DirectoryText(const Place& place);

// A name of the directory in code page 437: characters that code page 437 lacks and
// control codes become "?".
std::string ShownName(std::string_view raw);
// The same, cut to `width` with a "~" in the last column when it is longer.
std::string ShownName(std::string_view raw, size_t width);

// The names of one directory as the directory holds them, each list sorted by bytes
// and then cut to its cap. Files are regular files matching the mask of the kind;
// names starting with "." are hidden, but ".." leads the directories below a drive's root.
struct DirLists {
  std::vector<std::string> files;
  std::vector<std::string> dirs;
  bool readable = true;  // false when the directory could not be read
};

const char* MaskOfKind(int kind);
DirLists ReadLists(const Place& place, int kind);

}  // namespace tuko
