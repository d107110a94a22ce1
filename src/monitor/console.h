// The screen and keyboard of a monitor or host session. TUKO's own screen is one
// (ScreenConsole); a runner without a screen gives its own, for instance standard
// output and input.
#pragma once

#include <string_view>

#include "platform/screen.h"

namespace tuko {

class Console {
 public:
  virtual ~Console() = default;
  // Code page 437 text at the cursor.
  virtual void Write(std::string_view text) = 0;
  virtual void LineEnd() = 0;
  // A program's carriage return (13) and line feed (10). On a screen the first goes to
  // column 1 and the second one row down in the same column; a text stream has only
  // line ends.
  virtual void CarriageReturn() {}
  virtual void LineFeed() { LineEnd(); }
  // Backspace, blank, backspace: the character before the cursor goes.
  virtual void EraseLast() = 0;
  virtual void ClearScreen() = 0;
  // Column 1..80, row 1..25.
  virtual void PlaceCursor(int col, int row) = 0;
  virtual void Bell() = 0;
  // A key is waiting; it stays for ReadKey.
  virtual bool KeyPressed() = 0;
  // Waits for a key: a character, or 0 and then the scan code of a function key.
  // -1 when the keyboard has ended (a runner's input was closed).
  virtual int ReadKey() = 0;
  // Shows what has been written.
  virtual void Flush() {}
  // The TUKO screen behind the console, when there is one (for the download's mark).
  virtual Screen* TukoScreen() { return nullptr; }
};

class ScreenConsole : public Console {
 public:
  explicit ScreenConsole(Screen& screen) : screen_(screen) {}
  void Write(std::string_view text) override { screen_.Write(text); }
  void LineEnd() override { screen_.WriteLn(); }
  void CarriageReturn() override { screen_.GotoXY(1, screen_.WhereY()); }
  void LineFeed() override;
  void EraseLast() override;
  void ClearScreen() override { screen_.ClrScr(); }
  void PlaceCursor(int col, int row) override;
  void Bell() override { screen_.Bell(); }
  bool KeyPressed() override { return screen_.KeyPressed(); }
  int ReadKey() override { return screen_.ReadKey(); }
  void Flush() override { screen_.Flush(); }
  Screen* TukoScreen() override { return &screen_; }

 private:
  Screen& screen_;
};

}  // namespace tuko
