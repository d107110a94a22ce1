// The 80x25 text screen and the keyboard, as TUKO's screens expect them.
//
// `Screen` holds the cells, the cursor and the intensity itself; a back end only
// presents that grid and delivers keys. So the terminal and the in-memory back end
// used by tests run exactly the same screen code.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tuko {

constexpr int ScreenCols = 80;
constexpr int ScreenRows = 25;

struct Cell {
  uint8_t ch = ' ';      // code page 437
  bool bright = false;   // high intensity
};

class Screen;

// A key is 0..255 for a character or KeyExtended + scan code for a key that the PC
// delivers as a zero followed by its scan code.
constexpr int KeyExtended = 256;
constexpr int KeyNone = -1;

class ScreenBackend {
 public:
  virtual ~ScreenBackend() = default;
  // Show the grid and the cursor.
  virtual void Present(const Screen& screen) = 0;
  // Wait up to timeoutMs (negative: for ever) for a key; KeyNone when none came, or
  // when the terminal changed its size (which ends any wait).
  virtual int NextKey(const Screen& screen, int timeoutMs) = 0;
  // The terminal is too small to show the 80x25 screen.
  virtual bool TooSmall() const { return false; }
  virtual void Bell() = 0;
  // A millisecond pause of the screen library.
  virtual void Pause(int ms) = 0;
  // Throws away the keys typed ahead and not read yet.
  virtual void DropTypeAhead() {}
  // Hand the terminal to another program and take it back.
  virtual void Suspend() {}
  virtual void Resume() {}
};

class Screen {
 public:
  explicit Screen(ScreenBackend& backend);

  // Cursor positions are 1-based, column 1..80, row 1..25, as in the DOS screen library.
  void GotoXY(int col, int row);
  int WhereX() const { return col_; }
  int WhereY() const { return row_; }
  void ClrScr();
  void ClrEol();
  void HighVideo() { bright_ = true; }
  void LowVideo() { bright_ = false; }
  bool IsBright() const { return bright_; }

  // Writes code page 437 text at the cursor; every code, 0-31 included, is a glyph.
  // Writing past column 80 wraps, past row 25 scrolls rows 1-25 up. WriteLn ends the
  // line: column 1 of the next row.
  void Write(std::string_view text);
  void WriteChar(uint8_t ch);
  void WriteLn(std::string_view text = {});
  void Bell();
  void Pause(int ms);
  void Flush();  // present what has been written

  // Keyboard. ReadKey delivers a character, or 0 and then the scan code.
  int ReadKey();
  bool KeyPressed();
  // ReadKey with a time-out; KeyNone when no key came in time.
  int ReadKeyTimeout(int timeoutMs);
  // Throws away whatever was typed ahead, so a question is answered by a key pressed
  // after it was asked, not by one meant for something earlier.
  void DropTypeAhead();
  // Line input with echo, up to maxLen characters, ended by Return. With `escaped`
  // given, Esc ends it too and sets *escaped.
  std::string ReadLine(int maxLen = 255, bool* escaped = nullptr);

  void SuspendForChild();
  void ResumeAfterChild();

  // Reading back, for the back ends and the tests.
  const Cell& At(int col, int row) const { return cells_[row - 1][col - 1]; }
  std::string RowText(int row) const;  // the 80 characters of a row, code page 437

 private:
  void Scroll();
  int Fetch(int timeoutMs);
  int NextShownKey(int timeoutMs);

  ScreenBackend& backend_;
  Cell cells_[ScreenRows][ScreenCols];
  int col_ = 1;
  int row_ = 1;
  bool bright_ = false;
  int pendingScan_ = KeyNone;  // second half of an extended key
  int peeked_ = KeyNone;       // a key KeyPressed has seen and ReadKey will deliver
  std::deque<int> held_;       // keys typed while the terminal was too small
};

// Scan codes of the keys TUKO reads, as the PC delivers them after a zero.
namespace Scan {
constexpr int F1 = 59, F2 = 60, F3 = 61, F4 = 62, F5 = 63, F6 = 64, F7 = 65, F8 = 66,
              F9 = 67, F10 = 68;
constexpr int Home = 71, Up = 72, PgUp = 73, Left = 75, Right = 77, End = 79, Down = 80,
              PgDn = 81, Ins = 82, Del = 83;
constexpr int CtrlLeft = 115, CtrlRight = 116, CtrlPgDn = 118, CtrlPgUp = 132;
constexpr int ShiftTab = 15;
}  // namespace Scan

// The in-memory back end: a grid for tests to read and a scripted key queue.
class MemoryBackend : public ScreenBackend {
 public:
  // Raised when code waits for a key and the script has none left, so a test that
  // forgot a key fails instead of hanging.
  struct ScriptEnded : std::runtime_error {
    ScriptEnded() : std::runtime_error("key script ended") {}
  };

  // Keys typed ahead: there before the program looks, seen by polls, dropped by
  // DropTypeAhead.
  void Type(std::string_view chars);  // plain characters, code page 437
  void Press(int scan);               // an extended key
  void Key(int key) { keys_.push_back({key, false}); }
  // The terminal's size: at once, or as a step of the script (as a resize comes).
  void SetSize(int cols, int rows) { cols_ = cols, rows_ = rows; }
  void Resize(int cols, int rows) { keys_.push_back({KeyNone, false, cols, rows}); }
  bool TooSmall() const override { return cols_ < ScreenCols || rows_ < ScreenRows; }
  // Keys the user presses once the program waits for one: only a read without time-out
  // takes them; polls and timed reads do not see them, and DropTypeAhead keeps them.
  void Answer(std::string_view chars);
  void AnswerPress(int scan);  // an extended key, pressed once the program waits
  bool ScriptDone() const { return keys_.empty(); }

  void Present(const Screen&) override { ++presents; }
  int NextKey(const Screen& screen, int timeoutMs) override;
  void DropTypeAhead() override;
  void Bell() override { ++bells; }
  void Pause(int ms) override { pausedMs += ms; }
  void Suspend() override { ++suspends; }

  // A program that keeps polling for a key after the script has ended (a blinking
  // cursor waits so) would poll for ever; past this much paused time with no key left
  // the script ends there as for a read.
  static constexpr long PollLimitMs = 24L * 60 * 60 * 1000;

  int presents = 0;
  int bells = 0;
  long pausedMs = 0;
  int suspends = 0;
  int dropped = 0;  // keys thrown away by DropTypeAhead

 private:
  struct ScriptKey {
    int key;  // KeyNone: a resize to cols x rows
    bool whenAsked;
    int cols = 0, rows = 0;
  };
  std::deque<ScriptKey> keys_;
  int cols_ = ScreenCols, rows_ = ScreenRows;
};

// Standard input and output are a terminal, as the terminal back end needs.
bool OnTerminal();

// The terminal back end (ncursesw). Creating it takes over the terminal; the terminal
// is given back when it is destroyed, at exit and on SIGINT, SIGTERM and SIGHUP.
std::unique_ptr<ScreenBackend> OpenTerminal();

// Code page 437 <-> Unicode.
char32_t Cp437ToUnicode(uint8_t ch);
int UnicodeToCp437(char32_t u);  // -1 when code page 437 has no such character
std::string Cp437ToUtf8(std::string_view text);
std::string Utf8ToCp437(std::string_view text, char replacement = '?');

}  // namespace tuko
