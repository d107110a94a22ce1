// The screen frame, the message box and the progress figure shared by all subsystems.
#pragma once

#include <string>
#include <string_view>

#include "platform/files.h"
#include "platform/screen.h"
#include "core/records.h"

namespace tuko {

// A single-line frame from column 1 to 79: top line on row `top`, inner rows top to
// bottom, bottom line on row bottom + 2.
void DrawBox(Screen& screen, int top, int bottom);

// Draws the box on rows 10 to 17, writes the six lines at column 3 and empties them.
void ShowMessages(Screen& screen, MessageLines& lines);

// Moves the smiling face one step along its path inside the message box.
void ProgressTick(Screen& screen);

// Writes a text at the cursor and a line end, inside the frame's inner columns 2 to 78:
// from column 2 when the cursor stands left of it or the text would not fit from the
// cursor, cut at column 78.
void PrintLine(Screen& screen, std::string_view text);

// A message line that names a file: the name shortened so that the whole line fits a
// message line.
std::string NamedLine(std::string_view before, std::string_view name, std::string_view after = {});

// The waiting forms: "Taste ..." at column 1 row 25 and any key; after the prompt
// "<RET> oder ESC zum Abbruch", only Return (true) or Esc (false); a one-key question
// answered with one of `allowed`, taken in upper case.
void WaitAnyKey(Screen& screen);
bool WaitReturnOrEscape(Screen& screen);
char AskKey(Screen& screen, std::string_view allowed);

}  // namespace tuko
