#include "monitor/console.h"

#include <algorithm>

namespace tuko {

void ScreenConsole::EraseLast() {
  int col = screen_.WhereX(), row = screen_.WhereY();
  if (col > 1) {
    --col;
  } else if (row > 1) {
    col = ScreenCols;
    --row;
  } else {
    return;
  }
  screen_.GotoXY(col, row);
  screen_.WriteChar(' ');
  screen_.GotoXY(col, row);
}

void ScreenConsole::LineFeed() {
  // WriteLn scrolls at the bottom row; the column is kept as a line feed keeps it.
  const int col = screen_.WhereX();
  screen_.WriteLn();
  screen_.GotoXY(col, screen_.WhereY());
}

void ScreenConsole::PlaceCursor(int col, int row) {
  // A program's row and column beyond the screen stay at its edge.
  screen_.GotoXY(std::clamp(col, 1, ScreenCols), std::clamp(row, 1, ScreenRows));
}

}  // namespace tuko
