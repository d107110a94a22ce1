// The screen grid, cursor and keyboard shared by both back ends.
#include "platform/screen.h"

#include <algorithm>

namespace tuko {

Screen::Screen(ScreenBackend& backend) : backend_(backend) {}

// Clamping keeps every later index into cells_ in range: GotoXY(0, 30) lands on column 1, row 25.
void Screen::GotoXY(int col, int row) {
  col_ = std::clamp(col, 1, ScreenCols);
  row_ = std::clamp(row, 1, ScreenRows);
}

void Screen::ClrScr() {
  for (auto& row : cells_)
    for (auto& c : row) c = Cell{' ', bright_};
  col_ = row_ = 1;
}

void Screen::ClrEol() {
  for (int c = col_; c <= ScreenCols; ++c) cells_[row_ - 1][c - 1] = Cell{' ', bright_};
}

// Leaves the cursor alone; callers, having stepped past the last row, set row_ back themselves.
void Screen::Scroll() {
  for (int r = 1; r < ScreenRows; ++r)
    std::copy(std::begin(cells_[r]), std::end(cells_[r]), std::begin(cells_[r - 1]));
  for (auto& c : cells_[ScreenRows - 1]) c = Cell{' ', bright_};
}

void Screen::WriteChar(uint8_t ch) {
  cells_[row_ - 1][col_ - 1] = Cell{ch, bright_};
  // The wrap comes at once, not with the next character: 80 characters written from column 1 of
  // row 3 leave the cursor on row 4, and a WriteLn then moves it to row 5.
  if (++col_ > ScreenCols) {
    col_ = 1;
    if (++row_ > ScreenRows) {
      Scroll();
      row_ = ScreenRows;
    }
  }
}

void Screen::Write(std::string_view text) {
  for (unsigned char c : text) WriteChar(c);
}

void Screen::WriteLn(std::string_view text) {
  Write(text);
  col_ = 1;
  if (++row_ > ScreenRows) {
    Scroll();
    row_ = ScreenRows;
  }
}

void Screen::Bell() {
  backend_.Present(*this);
  backend_.Bell();
}

void Screen::Pause(int ms) {
  backend_.Present(*this);
  backend_.Pause(ms);
}

void Screen::Flush() { backend_.Present(*this); }

// Serves the owed scan code first, then the peeked key, then a new one. An extended key is split
// over two calls: Up, 256 + 72 = 328, gives 0 now and 72 next time.
int Screen::Fetch(int timeoutMs) {
  if (pendingScan_ != KeyNone) {
    int scan = pendingScan_;
    pendingScan_ = KeyNone;
    return scan;
  }
  int key = peeked_;
  peeked_ = KeyNone;
  if (key == KeyNone) {
    backend_.Present(*this);
    key = NextShownKey(timeoutMs);
  }
  if (key == KeyNone) return KeyNone;
  if (key >= KeyExtended) {
    pendingScan_ = key - KeyExtended;
    return 0;
  }
  return key;
}

int Screen::ReadKey() { return Fetch(-1); }

// Keys typed while the terminal is too small to show the screen are held back, so that
// nothing happens the user cannot see; they come once it is large enough again.
int Screen::NextShownKey(int timeoutMs) {
  constexpr size_t HeldMax = 64;  // beyond this a key typed blind is dropped
  for (;;) {
    if (!held_.empty() && !backend_.TooSmall()) {
      int key = held_.front();
      held_.pop_front();
      return key;
    }
    int key = backend_.NextKey(*this, timeoutMs);
    if (key != KeyNone) {
      // A key that arrives while others are held queues behind them, so the order typed is kept;
      // the next pass hands out the oldest.
      if (!backend_.TooSmall() && held_.empty()) return key;
      if (held_.size() < HeldMax) held_.push_back(key);
      continue;
    }
    // Nothing came in time, or the size changed; a wait without time-out goes on.
    if (timeoutMs >= 0 && (held_.empty() || backend_.TooSmall())) return KeyNone;
  }
}

// Unread keys can sit in the held queue, the peeked key and the back end, so all are emptied.
// Dropping an owed scan code too makes the next read start with a whole key.
void Screen::DropTypeAhead() {
  held_.clear();
  pendingScan_ = peeked_ = KeyNone;
  backend_.DropTypeAhead();
}

int Screen::ReadKeyTimeout(int timeoutMs) { return Fetch(timeoutMs); }

bool Screen::KeyPressed() {
  if (pendingScan_ != KeyNone || peeked_ != KeyNone) return true;
  backend_.Present(*this);
  // Kept unsplit, so Fetch can still deliver an extended key as its two halves.
  peeked_ = NextShownKey(0);  // kept for the next ReadKey
  return peeked_ != KeyNone;
}

std::string Screen::ReadLine(int maxLen, bool* escaped) {
  std::string line;
  if (escaped) *escaped = false;
  for (;;) {
    int key = ReadKey();
    if (key == 0) {  // function and cursor keys play no part in line input
      // Takes the scan code off as well; otherwise Up (72) would be entered as "H".
      ReadKey();
      continue;
    }
    if (key == 13) break;
    if (key == 27 && escaped) {
      *escaped = true;
      break;
    }
    if (key == 8) {
      if (!line.empty()) {
        line.pop_back();
        if (col_ > 1) {
          --col_;
          cells_[row_ - 1][col_ - 1] = Cell{' ', bright_};
        }
      }
      continue;
    }
    // Esc without `escaped` ends up here and is ignored like other control keys. At maxLen further
    // characters are dropped without echo, while Backspace and Return still work.
    if (key < 32 || int(line.size()) >= maxLen) continue;
    line += char(key);
    WriteChar(uint8_t(key));
  }
  WriteLn();
  return line;
}

void Screen::SuspendForChild() { backend_.Suspend(); }
void Screen::ResumeAfterChild() { backend_.Resume(); }

// The row is 1-based and not clamped, so it must lie in 1..25.
std::string Screen::RowText(int row) const {
  std::string text;
  for (const Cell& c : cells_[row - 1]) text += char(c.ch);
  return text;
}

void MemoryBackend::Type(std::string_view chars) {
  // Going through unsigned char keeps codes above 127 positive: 0x81 is queued as 129, not as a
  // negative number.
  for (unsigned char c : chars) keys_.push_back({c, false});
}

void MemoryBackend::Answer(std::string_view chars) {
  for (unsigned char c : chars) keys_.push_back({c, true});
}

void MemoryBackend::Press(int scan) { keys_.push_back({KeyExtended + scan, false}); }
void MemoryBackend::AnswerPress(int scan) { keys_.push_back({KeyExtended + scan, true}); }

int MemoryBackend::NextKey(const Screen&, int timeoutMs) {
  // A resize step is used up by any kind of read and ends it with KeyNone, as the interface asks.
  if (!keys_.empty() && keys_.front().key == KeyNone) {
    SetSize(keys_.front().cols, keys_.front().rows);
    keys_.pop_front();
    return KeyNone;
  }
  bool none = keys_.empty() || (keys_.front().whenAsked && timeoutMs >= 0);
  if (none) {
    // A wait without time-out throws on an empty script. A timed one throws only past the limit;
    // an answer key still queued merely makes it time out, with its wait added to pausedMs instead
    // of being slept.
    if (timeoutMs < 0 || (keys_.empty() && pausedMs > PollLimitMs)) throw ScriptEnded();
    pausedMs += timeoutMs;
    return KeyNone;
  }
  int key = keys_.front().key;
  keys_.pop_front();
  return key;
}

void MemoryBackend::DropTypeAhead() {
  // Stops at the first answer key or resize, so keys typed behind such a step stay queued.
  while (!keys_.empty() && !keys_.front().whenAsked && keys_.front().key != KeyNone) {
    keys_.pop_front();
    ++dropped;
  }
}

}  // namespace tuko
