// The built-in full-screen editor: menu key E.
#pragma once

#include <cstdint>
#include <string>

#include "core/records.h"
#include "editor/text_store.h"
#include "platform/screen.h"

namespace tuko {

// The whole state of one run of the editor; each key is one command on it.
struct Editor {
  Editor(Screen& s, FileSelection& f) : screen(s), files(f) {}
  Screen& screen;
  FileSelection& files;
  TextStore store;
  bool InsertMode = true;
  bool QuitEditor = false;
  int SecondKey = 0;            // the second key of a command, known from a function key
  bool SecondKeyGiven = false;
  std::string SearchText;
  std::string ReplaceText;
  std::string name;             // TextName as shown, cut to 79 characters
  std::string path;             // the file behind it
  bool Truncated = false;       // the file did not fit: saving it over the file needs a yes
  bool noticeShown = false;     // row 1 holds a notice that stays until the next key
  std::string loadNotice;       // what loading has to tell: a shortened text, split lines
};

// Loads TextName, places the cursor on ErrorLine (then ErrorLine := 1), draws.
void StartEditor(Editor& ed);
// Shows the cursor position, reads one key and carries out its command.
void EditorKey(Editor& ed);
// Edits TextName until it is left with or without saving. The store may take `budget`
// bytes for the lines.
void RunEditor(Screen& screen, FileSelection& files, int64_t budget = DefaultTextBudget);

// The text of the editor as lines, for callers that look at it whole.
std::string EditorLineText(const Editor& ed, int32_t lineNo);
int32_t EditorLineCount(const Editor& ed);

}  // namespace tuko
