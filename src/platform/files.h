// DOS file services on Linux: DOS names, text files, whole-file reads, atomic writes,
// directory search and disk space. Only this layer touches POSIX files.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tuko {

// Maps a DOS name to a Linux path. "\" and "/" both separate components; a drive
// letter "A:".."E:" stands for the drive table below; each component is looked up in
// its directory, an exact match first, then without regard to case. Components that
// do not exist yet keep the letters as written, so a new file gets the name as typed.
// A relative name is taken from the current directory.
std::string ResolvePath(std::string_view dosName);

// A file name shortened to `room` characters at its start ("..." and its end), so the
// file's own name stays in view in a message or a status line.
std::string FitName(std::string_view name, size_t room);

// The directories behind the drive letters A: to E: ("/media", "/mnt", "/", the home
// directory, the directory TUKO was started in), each ending in "/".
std::string DriveDirectory(char drive);

// The directory of the running program's own file, ending in "/".
std::string ProgramDirectory();
// The directory TUKO was started in, ending in "/".
std::string StartDirectory();
std::string CurrentDirectory();
bool ChangeDirectory(const std::string& path);

bool IsDirectory(const std::string& path);
bool IsRegularFile(const std::string& path);
bool FileExists(const std::string& path);
// Both paths name one existing file (also through links).
bool SameFile(const std::string& a, const std::string& b);

// A write past the file-size limit (ulimit -f) then fails as a write error, which is
// reported, instead of ending the program with the terminal left raw and a temporary
// file behind. Called once at program start.
void IgnoreFileSizeLimitSignal();

// Reads a whole file. False when it cannot be opened as a regular file or a read fails.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes);

// Writes a file through a temporary file in the same directory that is renamed over
// the old one, so a failure never leaves a truncated file. False when anything failed;
// the old file is then untouched. `opened` tells whether the file could be created at all.
bool WriteFileAtomic(const std::string& path, const std::vector<uint8_t>& bytes,
                     bool* opened = nullptr);

// Reads a DOS text file character by character. CR LF, a lone LF and a lone CR are
// all delivered as CR LF; the text ends at its physical end or its first Ctrl-Z.
class TextReader {
 public:
  TextReader() = default;
  ~TextReader();
  TextReader(const TextReader&) = delete;
  TextReader& operator=(const TextReader&) = delete;

  // Opens a regular file (not a directory, FIFO or device).
  bool Open(const std::string& path);
  void Close();
  bool IsOpen() const { return fd_ >= 0; }
  bool AtEnd();     // no character left
  int Get();        // next character 0..255, or -1 at the end
  // Up to `max` characters as Get delivers them, for readers that keep their own
  // buffer; 0 at the end. A text with CR LF line ends is read straight into `out`.
  size_t Read(uint8_t* out, size_t max);
  bool Failed() const { return failed_; }  // a read error happened
  // One line without its line end; false at the end of the text.
  bool ReadLine(std::string& line);

 private:
  int Raw();
  bool FillBuffer();
  size_t Convert(uint8_t* out, size_t max);
  int fd_ = -1;
  // Raw bytes of the file read ahead: for Get, and for the part of a piece that Read
  // has to change.
  std::unique_ptr<uint8_t[]> buffer_;
  size_t bufferPos_ = 0, bufferFill_ = 0;
  int ahead_ = -2;    // one raw character read ahead, -2 none
  bool lfDue_ = false;
  bool ended_ = false;
  bool failed_ = false;
};

// Lines written with CR LF, through WriteFileAtomic.
bool WriteTextFileAtomic(const std::string& path, const std::vector<std::string>& lines);

struct DirEntry {
  std::string name;   // as the directory holds it
  bool isDir = false;
  uint64_t size = 0;
};

// The entries of a directory whose names match a DOS mask ("*" and "?", without regard
// to case; "*.*" matches every name). "." is never listed, ".." is. False when the
// directory cannot be read.
bool SearchDirectory(const std::string& dir, std::string_view mask,
                     std::vector<DirEntry>& entries);
bool MatchMask(std::string_view mask, std::string_view name);

// Size and free space of the disk that holds the path, in bytes.
bool DiskSpace(const std::string& path, uint64_t& total, uint64_t& free);

// Simple upper-casing: only a to z change.
std::string UpperCase(std::string_view text);

}  // namespace tuko
