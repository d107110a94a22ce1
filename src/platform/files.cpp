// DOS file services over POSIX.
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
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

std::string FitName(std::string_view name, size_t room) {
  if (name.size() <= room) return std::string(name);
  if (room <= 3) return std::string(name.substr(name.size() - room));
  return "..." + std::string(name.substr(name.size() - (room - 3)));
}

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

bool SameFile(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

void IgnoreFileSizeLimitSignal() { signal(SIGXFSZ, SIG_IGN); }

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
  // A file that may not be written is not replaced either: read-only stays read-only.
  struct stat old;
  if (stat(path.c_str(), &old) == 0 && ((old.st_mode & 0222) == 0 || access(path.c_str(), W_OK) != 0))
    return false;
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

namespace {

constexpr size_t RawBufferSize = 1 << 16;

ssize_t ReadSome(int fd, uint8_t* out, size_t max) {
  for (;;) {
    ssize_t n = read(fd, out, max);
    if (n >= 0 || errno != EINTR) return n;
  }
}

bool IsLineEndOrEnd(uint8_t c) { return c == '\r' || c == '\n' || c == 26; }

// The length of the leading part of p[0..n) that a DOS text with CR LF line ends keeps
// as it is: no Ctrl-Z, every CR followed by its LF, every LF after its CR. A CR at the
// end is left out, as its LF may come with the next piece.
size_t CrLfPrefix(const uint8_t* p, size_t n) {
  size_t i = 0;
#if defined(__SSE2__)
  // Sixteen bytes at a time: the LFs of a block must be exactly the places after its
  // CRs, the first one perhaps after the last CR of the block before.
  const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n'), z = _mm_set1_epi8(26);
  unsigned carry = 0;
  for (; i + 16 <= n; i += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    const unsigned crs = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, cr)));
    const unsigned lfs = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lf)));
    const unsigned ends = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, z)));
    const unsigned expected = ((crs << 1) | carry) & 0xFFFF;
    const unsigned bad = (lfs ^ expected) | ends;
    if (bad) {
      const unsigned at = unsigned(__builtin_ctz(bad));
      const unsigned missing = expected & ~lfs;  // a missing LF: the fault is its CR
      return i + at - ((missing >> at) & 1);
    }
    carry = crs >> 15;
  }
  if (carry) {
    if (i == n || p[i] != '\n') return i - 1;
    ++i;
  }
#endif
  while (i < n) {
    const uint8_t c = p[i];
    if (!IsLineEndOrEnd(c)) {
      ++i;
    } else if (c == '\r' && i + 1 < n && p[i + 1] == '\n') {
      i += 2;
    } else {
      break;
    }
  }
  return i;
}

}  // namespace

TextReader::~TextReader() { Close(); }

bool TextReader::Open(const std::string& path) {
  Close();
  fd_ = OpenRegular(path);
  if (fd_ < 0) return false;
  bufferPos_ = bufferFill_ = 0;
  ahead_ = -2;
  lfDue_ = ended_ = failed_ = false;
  return true;
}

void TextReader::Close() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

bool TextReader::FillBuffer() {
  if (!buffer_) buffer_ = std::make_unique_for_overwrite<uint8_t[]>(RawBufferSize);
  bufferPos_ = bufferFill_ = 0;
  const ssize_t n = ReadSome(fd_, buffer_.get(), RawBufferSize);
  if (n < 0) failed_ = true;
  if (n <= 0) return false;
  bufferFill_ = size_t(n);
  return true;
}

int TextReader::Raw() {
  if (ahead_ != -2) {
    int c = ahead_;
    ahead_ = -2;
    return c;
  }
  if (ended_ || fd_ < 0) return -1;
  if (bufferPos_ == bufferFill_ && !FillBuffer()) {
    ended_ = true;
    return -1;
  }
  const int c = buffer_[bufferPos_++];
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

// Converts what the buffer holds into `out`, while there is room for a CR LF pair:
// runs of text that needs no change in one copy, every other line end as CR LF, Ctrl-Z
// as the end.
size_t TextReader::Convert(uint8_t* out, size_t max) {
  size_t n = 0;
  while (bufferPos_ < bufferFill_ && n + 2 <= max) {
    const uint8_t* from = buffer_.get() + bufferPos_;
    const size_t run = CrLfPrefix(from, std::min(bufferFill_ - bufferPos_, max - n));
    std::memcpy(out + n, from, run);
    n += run;
    bufferPos_ += run;
    if (bufferPos_ == bufferFill_ || n + 2 > max) break;
    const uint8_t c = buffer_[bufferPos_++];
    if (c == 26) {
      ended_ = true;
      break;
    }
    out[n++] = '\r';
    out[n++] = '\n';
    if (c == '\r') {
      if (bufferPos_ < bufferFill_) {
        if (buffer_[bufferPos_] == '\n') ++bufferPos_;
      } else {
        // The buffer is taken up again by Raw; a character it gives back goes first.
        const int next = Raw();
        if (next != '\n') {
          ahead_ = next;
          break;
        }
      }
    }
  }
  return n;
}

size_t TextReader::Read(uint8_t* out, size_t max) {
  size_t n = 0;
  while (n + 2 <= max) {
    if (lfDue_ || ahead_ != -2 || ended_ || fd_ < 0) {
      // Pending state goes the character-wise way.
      const int c = Get();
      if (c < 0) break;
      out[n++] = uint8_t(c);
      continue;
    }
    if (bufferPos_ == bufferFill_) {
      // Nothing read ahead: a piece of the file straight into place. Text with CR LF line
      // ends stays where it is; from the first other line end or Ctrl-Z on, the rest of
      // the piece goes to the buffer to be converted.
      const ssize_t got = ReadSome(fd_, out + n, std::min(max - n, RawBufferSize));
      if (got <= 0) {
        if (got < 0) failed_ = true;
        ended_ = true;
        break;
      }
      const size_t clean = CrLfPrefix(out + n, size_t(got));
      if (clean == size_t(got)) {
        n += clean;
        continue;
      }
      if (!buffer_) buffer_ = std::make_unique_for_overwrite<uint8_t[]>(RawBufferSize);
      std::memcpy(buffer_.get(), out + n + clean, size_t(got) - clean);
      bufferPos_ = 0;
      bufferFill_ = size_t(got) - clean;
      n += clean;
    }
    n += Convert(out + n, max - n);
  }
  if (max == 1) {
    const int c = Get();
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
