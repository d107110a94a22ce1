// The frame, the message box and the progress figure.
#include "core/frame.h"

#include <string>

namespace tuko {
namespace {

// Code page 437 single-line box characters.
constexpr char TopLeft = '\xDA', TopRight = '\xBF', BottomLeft = '\xC0', BottomRight = '\xD9';
constexpr char Horizontal = '\xC4', Vertical = '\xB3';

// The figure's path round the inside of the message box: along row 12, down the right
// side, back along row 14 and up the left side.
struct ProgressPath {
  uint8_t col[128], row[128];
  ProgressPath() {
    // Position 127 is column 9, row 12, right beside position 0 at column 10, so the path closes
    // and the figure can run round it without end.
    for (int p = 0; p < 128; ++p) {
      if (p <= 60) { col[p] = uint8_t(10 + p); row[p] = 12; }
      else if (p <= 62) { col[p] = 70; row[p] = uint8_t(p == 61 ? 13 : 14); }
      else if (p <= 125) { col[p] = uint8_t(134 - p); row[p] = 14; }
      else { col[p] = 9; row[p] = uint8_t(p == 126 ? 13 : 12); }
    }
  }
};

const ProgressPath path;
// Kept between calls and not reset by a new message box, so the figure goes on from where it last
// stood.
uint8_t progressPosition = 0;

}  // namespace

void DrawBox(Screen& screen, int top, int bottom) {
  screen.GotoXY(1, top);
  screen.WriteLn(std::string(1, TopLeft) + std::string(77, Horizontal) + TopRight);
  const std::string inner = std::string(1, Vertical) + std::string(77, ' ') + Vertical;
  // The loop relies on WriteLn to step down a row: with top 10 and bottom 15 the six inner rows
  // land on 11 to 16 and the bottom line on 17.
  for (int row = top; row <= bottom; ++row) screen.WriteLn(inner);
  screen.WriteLn(std::string(1, BottomLeft) + std::string(77, Horizontal) + BottomRight);
}

void ShowMessages(Screen& screen, MessageLines& lines) {
  DrawBox(screen, 10, 15);
  for (int i = 1; i <= 6; ++i) {
    screen.GotoXY(3, 10 + i);
    // A bell in a message rings, as writing it to the screen did under DOS; it takes no
    // cell.
    std::string_view text = lines.Get(i);
    for (size_t bell; (bell = text.find('\a')) != std::string_view::npos;) {
      screen.Write(text.substr(0, bell));
      screen.Bell();
      text.remove_prefix(bell + 1);
    }
    screen.Write(text);
    // Emptied only after the last write, because the view still points into this string.
    lines.line[i - 1].clear();
  }
  screen.Flush();
}

void ProgressTick(Screen& screen) {
  // The old cell is blanked before the position moves on, or a trail of faces would stay behind.
  screen.GotoXY(path.col[progressPosition], path.row[progressPosition]);
  screen.WriteChar(' ');
  progressPosition = uint8_t((progressPosition + 1) % 128);
  screen.GotoXY(path.col[progressPosition], path.row[progressPosition]);
  screen.WriteChar(1);
  screen.Flush();
}

void PrintLine(Screen& screen, std::string_view text) {
  constexpr int First = 2, Last = 78;
  int col = screen.WhereX();
  // Ten characters at column 69 end at 78 and stay there; at column 70 they would end at 79, so
  // the text starts at column 2.
  if (col < First || col + int(text.size()) - 1 > Last) col = First;
  screen.GotoXY(col, screen.WhereY());
  screen.WriteLn(text.substr(0, size_t(Last - col + 1)));
}

std::string NamedLine(std::string_view before, std::string_view name, std::string_view after) {
  size_t fixed = before.size() + after.size();
  // The sizes are unsigned, so the test keeps the subtraction from wrapping when the fixed parts
  // alone fill the line.
  size_t room = fixed < MessageMax ? MessageMax - fixed : 0;
  return std::string(before) + FitName(name, room) + std::string(after);
}

void WaitAnyKey(Screen& screen) {
  screen.GotoXY(1, 25);
  screen.Write("Taste ...");
  // A 0 announces a two-part key; its second code is taken too, or the next read would get it as a
  // key of its own.
  if (screen.ReadKey() == 0) screen.ReadKey();
}

bool WaitReturnOrEscape(Screen& screen) {
  for (;;) {
    int key = screen.ReadKey();
    if (key == 13) return true;
    if (key == 27) return false;
    if (key == 0) screen.ReadKey();
  }
}

char AskKey(Screen& screen, std::string_view allowed) {
  for (;;) {
    int key = screen.ReadKey();
    if (key == 0) {
      screen.ReadKey();
      continue;
    }
    char c = char(key);
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    // The key is already in upper case here, so a small letter in `allowed` could not be matched.
    if (allowed.find(c) != std::string_view::npos) return c;
  }
}

}  // namespace tuko
