// DOS file services over POSIX.
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace tuko {
namespace {

std::string WithSlash(std::string dir) {
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir;
}

std::string ReadCwd() {
  char buf[PATH_MAX];
  if (getcwd(buf, sizeof buf)) return WithSlash(buf);
  return "/";
}

// Taken before main runs, so later directory changes do not move it.
const std::string startDirectory = ReadCwd();

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

bool Exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

// The name of an entry of `dir` that equals `name` but for case; empty when none.
std::string FindIgnoringCase(const std::string& dir, const std::string& name) {
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return {};
  std::string best;
  while (dirent* e = readdir(d)) {
    if (SameIgnoringCase(e->d_name, name) && (best.empty() || best > e->d_name)) best = e->d_name;
  }
  closedir(d);
  return best;
}

}  // namespace

std::string UpperCase(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return out;
}

std::string DriveDirectory(char drive) {
  switch (drive) {
    case 'A': case 'a': return "/media/";
    case 'B': case 'b': return "/mnt/";
    case 'C': case 'c': return "/";
    case 'D': case 'd': {
      const char* home = std::getenv("HOME");
      return WithSlash(home && *home ? home : "/");
    }
    default: return startDirectory;
  }
}

std::string ProgramDirectory() {
  char buf[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return startDirectory;
  std::string path(buf, size_t(n));
  return path.substr(0, path.rfind('/') + 1);
}

std::string StartDirectory() { return startDirectory; }
std::string CurrentDirectory() { return ReadCwd(); }
bool ChangeDirectory(const std::string& path) { return chdir(path.c_str()) == 0; }

std::string ResolvePath(std::string_view dosName) {
  std::string name(dosName);
  std::replace(name.begin(), name.end(), '\\', '/');
  std::string path;
  size_t pos = 0;
  if (name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0]))) {
    path = DriveDirectory(name[0]);
    pos = 2;
  } else if (!name.empty() && name[0] == '/') {
    path.assign(1, '/');
  } else {
    path = ReadCwd();
  }
  // Component by component: an exact match first, then one that differs only in case,
  // else the name as written (a file about to be created).
  bool found = true;
  while (pos <= name.size()) {
    size_t slash = name.find('/', pos);
    if (slash == std::string::npos) slash = name.size();
    std::string comp = name.substr(pos, slash - pos);
    pos = slash + 1;
    if (comp.empty()) {
      if (slash == name.size()) break;
      continue;
    }
    std::string candidate = path + comp;
    if (found && comp != "." && comp != ".." && !Exists(candidate)) {
      std::string other = FindIgnoringCase(path, comp);
      if (!other.empty()) candidate = path + other;
      else found = false;
    }
    path = candidate;
    if (slash < name.size()) path += '/';
  }
  return path;
}

bool IsDirectory(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsRegularFile(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool FileExists(const std::string& path) { return Exists(path); }

namespace {

// Opens a regular file for reading without blocking on a FIFO or device; -1 otherwise.
int OpenRegular(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return -1;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

}  // namespace

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes) {
  int fd = OpenRegular(path);
  if (fd < 0) return false;
  bytes.clear();
  uint8_t buf[65536];
  for (;;) {
    ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      close(fd);
      return false;
    }
    if (n == 0) break;
    bytes.insert(bytes.end(), buf, buf + n);
  }
  close(fd);
  return true;
}

bool WriteFileAtomic(const std::string& path, const std::vector<uint8_t>& bytes, bool* opened) {
  if (opened) *opened = false;
  size_t slash = path.rfind('/');
  std::string dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  if (base.empty()) return false;
  std::string tmp = dir + "." + base + ".XXXXXX";
  std::vector<char> tmpl(tmp.begin(), tmp.end());
  tmpl.push_back(0);
  if (IsDirectory(path)) return false;
  int fd = mkstemp(tmpl.data());
  if (fd < 0) return false;
  if (opened) *opened = true;
  // A replaced file keeps its permissions; a new one gets the usual ones.
  struct stat st;
  mode_t mode;
  if (stat(path.c_str(), &st) == 0) {
    mode = st.st_mode & 07777;
  } else {
    mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  bool ok = fchmod(fd, mode) == 0;
  size_t done = 0;
  while (ok && done < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) ok = false;
    else done += size_t(n);
  }
  if (ok && fsync(fd) != 0) ok = false;
  if (close(fd) != 0) ok = false;
  if (ok && rename(tmpl.data(), path.c_str()) != 0) ok = false;
  if (!ok) unlink(tmpl.data());
  return ok;
}

bool WriteTextFileAtomic(const std::string& path, const std::vector<std::string>& lines) {
  std::vector<uint8_t> bytes;
  for (const std::string& line : lines) {
    bytes.insert(bytes.end(), line.begin(), line.end());
    bytes.push_back('\r');
    bytes.push_back('\n');
  }
  return WriteFileAtomic(path, bytes);
}

TextReader::~TextReader() { Close(); }

bool TextReader::Open(const std::string& path) {
  Close();
  int fd = OpenRegular(path);
  if (fd < 0) return false;
  file_ = fdopen(fd, "rb");
  if (!file_) {
    close(fd);
    return false;
  }
  setvbuf(file_, nullptr, _IOFBF, 1 << 16);
  ahead_ = -2;
  lfDue_ = ended_ = failed_ = false;
  return true;
}

void TextReader::Close() {
  if (file_) fclose(file_);
  file_ = nullptr;
}

int TextReader::Raw() {
  if (ahead_ != -2) {
    int c = ahead_;
    ahead_ = -2;
    return c;
  }
  if (ended_ || !file_) return -1;
  int c = getc_unlocked(file_);
  if (c == EOF) {
    if (ferror(file_)) failed_ = true;
    ended_ = true;
    return -1;
  }
  if (c == 26) {  // Ctrl-Z ends a DOS text
    ended_ = true;
    return -1;
  }
  return c;
}

bool TextReader::AtEnd() {
  if (lfDue_) return false;
  if (ahead_ == -2) ahead_ = Raw();
  return ahead_ == -1;
}

int TextReader::Get() {
  if (lfDue_) {
    lfDue_ = false;
    return '\n';
  }
  int c = Raw();
  if (c == '\r') {
    int next = Raw();
    if (next != '\n') ahead_ = next;
    lfDue_ = true;
  } else if (c == '\n') {
    c = '\r';
    lfDue_ = true;
  }
  return c;
}

size_t TextReader::Read(uint8_t* out, size_t max) {
  size_t n = 0;
  while (n + 2 <= max) {
    if (lfDue_ || ahead_ != -2 || ended_ || !file_) {
      // Pending state goes the character-wise way.
      int c = Get();
      if (c < 0) break;
      out[n++] = uint8_t(c);
      continue;
    }
    // A raw chunk read straight into place, where it fits even if every byte becomes a
    // CR LF pair; a NUL behind it ends the last run.
    char raw[8192 + 1];
    uint8_t* chunk = out + n;
    size_t got = fread(chunk, 1, std::min(sizeof raw - 1, (max - n) / 2), file_);
    if (got == 0) {
      if (ferror(file_)) failed_ = true;
      ended_ = true;
      break;
    }
    chunk[got] = 0;
    // Text with CR LF line ends stays where it is. From the first other line end, Ctrl-Z
    // or NUL byte on, the rest of the chunk is copied into place piece by piece.
    size_t i = 0;
    for (;;) {
      i += strcspn(reinterpret_cast<const char*>(chunk) + i, "\r\n\x1A");
      if (i + 1 < got && chunk[i] == '\r' && chunk[i + 1] == '\n') i += 2;
      else break;
    }
    n += i;
    if (i == got) continue;
    got -= i;
    std::memcpy(raw, chunk + i, got);
    raw[got] = 0;
    i = 0;
    while (i < got) {
      // The run of plain characters up to the next line end, Ctrl-Z or NUL, in one copy.
      const size_t run = strcspn(raw + i, "\r\n\x1A");
      std::memcpy(out + n, raw + i, run);
      n += run;
      i += run;
      if (i == got) break;
      const uint8_t c = uint8_t(raw[i++]);
      if (c == 0) {  // a NUL byte of the file is a character like others
        out[n++] = 0;
        continue;
      }
      if (c == 26) {  // Ctrl-Z ends a DOS text
        ended_ = true;
        return n;
      }
      out[n++] = '\r';
      out[n++] = '\n';
      if (c == '\r') {
        if (i < got) {
          if (raw[i] == '\n') ++i;
        } else {
          int next = Raw();
          if (next != '\n') ahead_ = next;
        }
      }
    }
  }
  if (max == 1) {
    int c = Get();
    if (c >= 0) out[n++] = uint8_t(c);
  }
  return n;
}

bool TextReader::ReadLine(std::string& line) {
  line.clear();
  if (AtEnd()) return false;
  for (;;) {
    int c = Get();
    if (c < 0) return true;
    if (c == '\r') {
      Get();  // its LF
      return true;
    }
    line += char(c);
  }
}

bool MatchMask(std::string_view mask, std::string_view name) {
  if (mask == "*.*" || mask == "*") return true;
  // Classic wildcard match with backtracking over the last "*".
  size_t m = 0, n = 0, star = std::string_view::npos, mark = 0;
  while (n < name.size()) {
    if (m < mask.size() && (mask[m] == '?' || Lower(mask[m]) == Lower(name[n]))) {
      ++m;
      ++n;
    } else if (m < mask.size() && mask[m] == '*') {
      star = m++;
      mark = n;
    } else if (star != std::string_view::npos) {
      m = star + 1;
      n = ++mark;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == '*') ++m;
  return m == mask.size();
}

bool SearchDirectory(const std::string& dir, std::string_view mask,
                     std::vector<DirEntry>& entries) {
  entries.clear();
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return false;
  std::string base = WithSlash(dir.empty() ? "." : dir);
  while (dirent* e = readdir(d)) {
    std::string name = e->d_name;
    if (name == "." || !MatchMask(mask, name)) continue;
    DirEntry entry;
    entry.name = name;
    struct stat st;
    if (stat((base + name).c_str(), &st) == 0) {
      entry.isDir = S_ISDIR(st.st_mode);
      entry.size = uint64_t(st.st_size);
    }
    entries.push_back(std::move(entry));
  }
  closedir(d);
  return true;
}

bool DiskSpace(const std::string& path, uint64_t& total, uint64_t& free) {
  struct statvfs vfs;
  if (statvfs(path.c_str(), &vfs) != 0) return false;
  total = uint64_t(vfs.f_blocks) * vfs.f_frsize;
  free = uint64_t(vfs.f_bavail) * vfs.f_frsize;
  return true;
}

}  // namespace tuko
