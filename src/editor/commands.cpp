// The editor's commands: one function a command code, dispatched from one table.
#include <algorithm>
#include <string>

#include "editor/editor_parts.h"

namespace tuko {
namespace {

// The characters that separate words.
bool IsDelimiter(char c) {
  // Any other character, such as a colon or #, counts as part of a word.
  static constexpr std::string_view Delimiters = " $'()*+,-./;<=>";
  return Delimiters.find(c) != std::string_view::npos;
}

std::string CurrentText(Editor& ed) { return std::string(GetLineText(ed.store.CurrentLine)); }

void SetCurrentText(Editor& ed, const std::string& text) {
  SetLineText(ed.store, ed.store.CurrentLine, text);
}

void Beep(Editor& ed) { ed.screen.Bell(); }

// ---- Cursor movement ----

void LineUp(Editor& ed) {
  TextStore& t = ed.store;
  // TopLine is shown on row 2, below the status line. While lines remain above the view, the
  // cursor is held at row 3 and the text scrolls; row 2 is reached only once the view starts at
  // the first line. On that line neither branch applies.
  if (t.CursorRow <= 3 && t.TopLine != t.FirstLine) {
    t.CurrentLine = t.CurrentLine->Prev;
    t.TopLine = t.TopLine->Prev;
    --t.CursorLineNo;
    RedrawText(ed);
  } else if (t.CursorRow >= 3) {
    t.CurrentLine = t.CurrentLine->Prev;
    --t.CursorLineNo;
    --t.CursorRow;
  }
}

void PageUp(Editor& ed) {
  TextStore& t = ed.store;
  for (int i = 0; i < 24 && t.CurrentLine != t.FirstLine; ++i) {
    t.CurrentLine = t.CurrentLine->Prev;
    if (t.TopLine != t.FirstLine) t.TopLine = t.TopLine->Prev;
    --t.CursorLineNo;
  }
  if (t.TopLine == t.FirstLine) t.CursorRow = int(t.CursorLineNo + 1);
  RedrawText(ed);
}

// The top line moves with the cursor line, so the cursor keeps its row.
void PageDown(Editor& ed) {
  TextStore& t = ed.store;
  for (int i = 0; i < 24 && t.CurrentLine != t.LastLine; ++i) {
    t.CurrentLine = t.CurrentLine->Next;
    // TopLine is not below the cursor's line, so it has a next line whenever the cursor's line has
    // one.
    t.TopLine = t.TopLine->Next;
    ++t.CursorLineNo;
  }
  RedrawText(ed);
}

void CharLeft(Editor& ed) {
  if (ed.store.CursorColumn > 1) --ed.store.CursorColumn;
}

void CharRight(Editor& ed) {
  if (ed.store.CursorColumn < LineMax) ++ed.store.CursorColumn;
}

void WordLeftCommand(Editor& ed) {
  ed.store.CursorColumn = WordLeft(GetLineText(ed.store.CurrentLine), ed.store.CursorColumn);
}

void WordRightCommand(Editor& ed) {
  ed.store.CursorColumn = WordRight(GetLineText(ed.store.CurrentLine), ed.store.CursorColumn);
}

// ^W: the view moves up one line.
void ScrollDown(Editor& ed) {
  TextStore& t = ed.store;
  if (t.TopLine == t.FirstLine) return;
  t.TopLine = t.TopLine->Prev;
  // On row 24 the cursor cannot go down with its line, so it keeps the row and takes the line
  // above; elsewhere it stays on its line, which is now one row lower.
  if (t.CursorRow + 1 >= ScreenRows) {
    t.CurrentLine = t.CurrentLine->Prev;
    --t.CursorLineNo;
  } else {
    ++t.CursorRow;
  }
  RedrawText(ed);
}

// ^Z: the view moves down one line. The cursor stays on row 3 and goes down with the
// text; on row 2 (only at the start of the text) its line leaves the screen, and it
// goes to row 3, or to row 2 when no line is there.
void ScrollUp(Editor& ed) {
  TextStore& t = ed.store;
  if (t.CurrentLine == t.LastLine) return;
  t.TopLine = t.TopLine->Next;
  if (t.CursorRow == 2) {
    t.CurrentLine = t.CurrentLine->Next;
    ++t.CursorLineNo;
    if (t.CurrentLine != t.LastLine) {
      t.CurrentLine = t.CurrentLine->Next;
      ++t.CursorLineNo;
      t.CursorRow = 3;
    }
  } else if (t.CursorRow == 3) {
    t.CurrentLine = t.CurrentLine->Next;
    ++t.CursorLineNo;
  } else {
    --t.CursorRow;
  }
  RedrawText(ed);
}

// ---- Editing ----

void TypeChar(Editor& ed, char ch) {
  TextStore& t = ed.store;
  const int col = t.CursorColumn;
  std::string text = CurrentText(ed);
  // Both branches leave at least col characters, so index col - 1 exists below. A cursor beyond
  // the text gets blanks up to it; otherwise trailing blanks after the cursor are dropped, so they
  // do not use up the room for an insertion.
  if (int(text.size()) < col) {
    text.resize(size_t(col) + 1, ' ');
  } else {
    while (int(text.size()) > col && text.back() == ' ') text.pop_back();
  }
  // Column 80 is reached only by a word step past a full line; no character goes there.
  if (col > LineMax || (ed.InsertMode && int(text.size()) >= LineMax && col != LineMax)) {
    // Nothing has been stored or drawn yet, so a refused character leaves the line as it was.
    Beep(ed);
    return;
  }
  if (ed.InsertMode) {
    text.insert(size_t(col) - 1, 1, ch);
    // Only an insertion in the last column can make the line too long; the character that stood
    // there is pushed out.
    if (text.size() > size_t(LineMax)) text.resize(LineMax);
    ed.screen.GotoXY(col, t.CursorRow);
    // The rest of the line has shifted right, so it is written again from the new character on.
    ed.screen.Write(std::string_view(text).substr(size_t(col) - 1));
  } else {
    text[size_t(col) - 1] = ch;
    ed.screen.GotoXY(col, t.CursorRow);
    ed.screen.WriteChar(uint8_t(ch));
  }
  if (col != LineMax) ++t.CursorColumn;
  SetCurrentText(ed, text);
}

void TypeCommand(Editor& ed, int code) {
  // Chosen before typing, since TypeChar writes to the screen without setting the video attribute
  // itself.
  SetLineVideo(ed, ed.store.CursorLineNo);
  TypeChar(ed, char(code));
}

void DeleteChar(Editor& ed) {
  TextStore& t = ed.store;
  std::string text = CurrentText(ed);
  if (t.CursorColumn > int(text.size())) return;
  text.erase(size_t(t.CursorColumn) - 1, 1);
  SetCurrentText(ed, text);
  SetLineVideo(ed, t.CursorLineNo);
  ed.screen.GotoXY(t.CursorColumn, t.CursorRow);
  // The shortened text no longer covers the old last character, so the rest of the row is cleared
  // first.
  ed.screen.ClrEol();
  ed.screen.Write(std::string_view(text).substr(size_t(t.CursorColumn) - 1));
  ed.screen.HighVideo();
}

void Backspace(Editor& ed) {
  TextStore& t = ed.store;
  std::string text = CurrentText(ed);
  if (t.CursorColumn >= 2) {
    --t.CursorColumn;
    // Past the end of the text there is nothing to erase, and only the cursor moves.
    if (t.CursorColumn <= int(text.size())) text.erase(size_t(t.CursorColumn) - 1, 1);
    SetCurrentText(ed, text);
    RedrawCurrentRow(ed);
    return;
  }
  // In column 1 the line is joined to the one above, but only if both fit in one line together;
  // otherwise neither is touched.
  if (t.CurrentLine == t.FirstLine ||
      LineLength(t.CurrentLine->Prev) + int(text.size()) > LineMax) {
    Beep(ed);
    return;
  }
  LineNode* joined = t.CurrentLine;
  // The marks need the number of the line that goes, so they are adjusted before LineUp changes
  // CursorLineNo. LineUp also moves CurrentLine, which is why the node is remembered in `joined`.
  MarksAfterRemove(t, t.CursorLineNo, joined == t.LastLine);
  LineUp(ed);
  const std::string above(GetLineText(t.CurrentLine));
  // The cursor lands on the seam: with "ABC" above and "DE" below, the line becomes "ABCDE" and
  // the column 4.
  t.CursorColumn = int(above.size()) + 1;
  SetCurrentText(ed, above + text);
  RemoveLine(t, joined);
  RedrawText(ed);
}

// ^T: the rest of the word and the delimiters after it; at the end of the line the
// next line is joined to it.
void DeleteWord(Editor& ed) {
  TextStore& t = ed.store;
  std::string text = CurrentText(ed);
  const int n = WordRight(text, t.CursorColumn);
  if (t.CursorColumn < int(text.size())) {
    // In "LDAA #5" with the cursor in column 1, WordRight gives 6, so five characters go and "#5"
    // remains.
    text.erase(size_t(t.CursorColumn) - 1, size_t(n - t.CursorColumn));
    SetCurrentText(ed, text);
    RedrawCurrentRow(ed);
    return;
  }
  LineNode* next = t.CurrentLine->Next;
  if (!next || LineLength(next) + t.CursorColumn >= 80) {
    Beep(ed);
    return;
  }
  SetCurrentText(ed, text + std::string(GetLineText(next)));
  // The line that goes is the one below the cursor. Whether it is the last must be asked before
  // RemoveLine takes it out of the list.
  MarksAfterRemove(t, t.CursorLineNo + 1, next == t.LastLine);
  RemoveLine(t, next);
  RedrawText(ed);
}

void DeleteLine(Editor& ed) {
  TextStore& t = ed.store;
  // The last line is not deleted, so there is always a following line for the cursor to move to.
  if (t.CurrentLine == t.LastLine) return;
  MarksAfterRemove(t, t.CursorLineNo);
  LineNode* old = t.CurrentLine;
  // TopLine and CurrentLine must both leave the node before it is removed. The line number and row
  // stay, because the next line moves up into its place.
  if (t.TopLine == old) t.TopLine = old->Next;
  t.CurrentLine = old->Next;
  RemoveLine(t, old);
  RedrawText(ed);
  t.CursorColumn = 1;
}

// The line split at the cursor: the text from the cursor on goes to a new line below.
// False when no line could be added.
bool Split(Editor& ed) {
  TextStore& t = ed.store;
  LineNode* added = t.CurrentLine == t.LastLine ? AppendLine(t) : InsertLineAfter(t);
  if (!added) return false;
  const std::string text = CurrentText(ed);
  // A cursor beyond the text splits at its end, which gives an empty new line. In "LDAA" with
  // column 3, "LD" stays and "AA" goes down.
  const size_t at = std::min(size_t(t.CursorColumn) - 1, text.size());
  SetLineText(t, added, std::string_view(text).substr(at));
  SetCurrentText(ed, text.substr(0, at));
  MarksAfterInsert(t, t.CursorLineNo);
  RedrawText(ed);
  return true;
}

void NewLine(Editor& ed) {
  // Without insert mode Enter only moves down. If the split fails for lack of a line, the cursor
  // stays where it is.
  if (ed.InsertMode && !Split(ed)) return;
  LineDown(ed);
  ed.store.CursorColumn = 1;
}

void SplitLine(Editor& ed) { Split(ed); }

void Tab(Editor& ed) {
  TextStore& t = ed.store;
  // Under "LOOP LDAA" a tab from column 1 goes to column 6, the start of the next word. If the
  // line above ends before the cursor, the target is the cursor's own column and nothing moves.
  const int target = t.CurrentLine == t.FirstLine
                         ? t.CursorColumn + 8
                         : WordRight(GetLineText(t.CurrentLine->Prev), t.CursorColumn);
  if (!ed.InsertMode) {
    // A word step past a full line gives a column beyond LineMax, hence the limit.
    t.CursorColumn = std::min(target, LineMax);
    return;
  }
  SetLineVideo(ed, t.CursorLineNo);
  // In insert mode the gap is typed as blanks, which push the rest of the line right; TypeChar
  // advances the cursor and draws.
  for (int i = t.CursorColumn; i < target; ++i) TypeChar(ed, ' ');
}

void BackTab(Editor& ed) {
  TextStore& t = ed.store;
  const int distance = t.CurrentLine == t.FirstLine
                           ? std::min(8, t.CursorColumn - 1)
                           : t.CursorColumn - WordLeft(GetLineText(t.CurrentLine->Prev), t.CursorColumn);
  if (distance <= 0) return;
  t.CursorColumn -= distance;
  // In insert mode the characters passed over are also deleted, the reverse of what Tab does
  // there; otherwise only the cursor moves.
  if (!ed.InsertMode) return;
  std::string text = CurrentText(ed);
  if (t.CursorColumn <= int(text.size())) text.erase(size_t(t.CursorColumn) - 1, size_t(distance));
  SetCurrentText(ed, text);
  RedrawCurrentRow(ed);
}

void ToggleInsert(Editor& ed) {
  ed.InsertMode = !ed.InsertMode;
  DrawStatusLine(ed);
}

// ---- Quick commands (^Q) ----

void StartOfText(Editor& ed) {
  TextStore& t = ed.store;
  t.CurrentLine = t.TopLine = t.FirstLine;
  t.CursorColumn = 1;
  t.CursorLineNo = 1;
  t.CursorRow = 2;
  RedrawText(ed);
}

void EndOfText(Editor& ed) {
  TextStore& t = ed.store;
  while (t.CurrentLine != t.LastLine) {
    t.CurrentLine = t.CurrentLine->Next;
    // Both move in step, so the cursor keeps its row, as in PageDown.
    t.TopLine = t.TopLine->Next;
    ++t.CursorLineNo;
  }
  t.CursorColumn = 1;
  RedrawText(ed);
}

void TopOfScreen(Editor& ed) {
  TextStore& t = ed.store;
  // Stops at row 3, the highest row the cursor takes while lines lie above the view. The view
  // itself does not move, so no redraw is needed.
  while (t.CursorRow > 3) {
    t.CurrentLine = t.CurrentLine->Prev;
    --t.CursorLineNo;
    --t.CursorRow;
  }
}

void BottomOfScreen(Editor& ed) {
  TextStore& t = ed.store;
  // Row 24 is the cursor's lowest; the row below it shows the line that follows.
  while (t.CursorRow < 24 && t.CurrentLine != t.LastLine) {
    t.CurrentLine = t.CurrentLine->Next;
    ++t.CursorLineNo;
    ++t.CursorRow;
  }
}

void DeleteToEndOfLine(Editor& ed) {
  TextStore& t = ed.store;
  ed.screen.GotoXY(t.CursorColumn, t.CursorRow);
  ed.screen.ClrEol();
  std::string text = CurrentText(ed);
  // With the cursor beyond the text the line keeps its length; resizing there would add
  // characters.
  if (t.CursorColumn <= int(text.size())) text.resize(size_t(t.CursorColumn) - 1);
  SetCurrentText(ed, text);
}

void QuickCommand(Editor& ed) {
  TextStore& t = ed.store;
  switch (ReadSecondKey(ed, "^Q")) {
    case 'S': t.CursorColumn = 1; break;
    // One column after the last character, ready to append, or the last column when the line is
    // full.
    case 'D': t.CursorColumn = std::min(LineLength(t.CurrentLine) + 1, LineMax); break;
    case 'R': StartOfText(ed); break;
    case 'C': EndOfText(ed); break;
    case 'E': TopOfScreen(ed); break;
    case 'X': BottomOfScreen(ed); break;
    case 'B': if (t.BlockShown) GotoLine(ed, t.BlockStart); break;
    case 'K': if (t.BlockShown) GotoLine(ed, t.BlockEnd); break;
    case 'Y': DeleteToEndOfLine(ed); break;
    case 'F': FindCommand(ed); break;
    case 'A': ReplaceCommand(ed); break;
    default: break;
  }
}

// The commands of the control codes 0 to 31; an empty place does nothing.
using Command = void (*)(Editor&);
// RunCommand uses the code itself as the index, so the position of an entry is its key binding and
// empty places must stay in.
const Command Commands[32] = {
    nullptr,           // 0
    WordLeftCommand,   // ^A  Ctrl+Left
    nullptr,           // ^B
    PageDown,          // ^C  PgDn
    CharRight,         // ^D  Right
    LineUp,            // ^E  Up
    WordRightCommand,  // ^F  Ctrl+Right
    DeleteChar,        // ^G  Del
    Backspace,         // ^H  Backspace
    Tab,               // ^I  Tab
    nullptr,           // ^J
    BlockCommand,      // ^K  F2, F7, F8, F10
    RepeatCommand,     // ^L
    NewLine,           // ^M  Enter
    SplitLine,         // ^N
    BackTab,           // ^O  Shift+Tab
    nullptr,           // ^P
    QuickCommand,      // ^Q  Home, End, Ctrl+PgUp, Ctrl+PgDn
    PageUp,            // ^R  PgUp
    CharLeft,          // ^S  Left
    DeleteWord,        // ^T
    nullptr,           // ^U
    ToggleInsert,      // ^V  Ins
    ScrollDown,        // ^W
    LineDown,          // ^X  Down
    DeleteLine,        // ^Y
    ScrollUp,          // ^Z
    nullptr,           // Esc
    nullptr, nullptr, nullptr, nullptr,
};

}  // namespace

// Columns count from 1. The step left, then over delimiters, then over the word ends on the
// delimiter before it, so one is added back. In "LOOP LDAA", column 8 gives 6 and column 6 gives
// 1. A cursor beyond the text starts from its last character, and an empty line gives 1.
int WordLeft(std::string_view text, int column) {
  const int length = int(text.size());
  int c = std::min(column, length);
  auto at = [&](int i) { return text[size_t(i) - 1]; };
  if (text != " " && c > 1) --c;
  while (c > 1 && IsDelimiter(at(c))) --c;
  while (c > 1 && !IsDelimiter(at(c))) --c;
  if (c > 1) ++c;
  if (c < 1) c = 1;
  return c;
}

// Skips the rest of the word, then the delimiters after it. Without a further word the result is
// one past the text, and a column already beyond the text comes back unchanged.
int WordRight(std::string_view text, int column) {
  const int length = int(text.size());
  int c = column;
  while (c <= length && !IsDelimiter(text[size_t(c) - 1])) ++c;
  while (c <= length && IsDelimiter(text[size_t(c) - 1])) ++c;
  return c;
}

void LineDown(Editor& ed) {
  TextStore& t = ed.store;
  if (t.CurrentLine == t.LastLine) return;
  t.CurrentLine = t.CurrentLine->Next;
  ++t.CursorLineNo;
  if (t.CursorRow < 24) {
    ++t.CursorRow;
    return;
  }
  // From row 24 the screen is scrolled instead of redrawn. Only the new bottom row has to be
  // drawn, and the status line, because the scroll moved it off row 1.
  t.TopLine = t.TopLine->Next;
  ed.screen.GotoXY(1, ScreenRows);
  ed.screen.WriteLn();  // scrolls the screen up one row
  if (t.CurrentLine->Next) DrawLine(ed, t.CurrentLine->Next, t.CursorLineNo + 1, ScreenRows);
  DrawStatusLine(ed);
}

void GotoLine(Editor& ed, int32_t n) {
  TextStore& t = ed.store;
  // Works only while a block is shown, so a caller that clears the marks must jump first, as
  // DeleteBlock does.
  if (!t.BlockShown) return;
  while (t.CursorLineNo > n && t.CurrentLine != t.FirstLine) {
    t.CurrentLine = t.CurrentLine->Prev;
    --t.CursorLineNo;
    if (t.CursorRow > 3 || t.TopLine == t.FirstLine) --t.CursorRow;
    else t.TopLine = t.TopLine->Prev;
  }
  while (t.CursorLineNo < n && t.CurrentLine != t.LastLine) {
    t.CurrentLine = t.CurrentLine->Next;
    ++t.CursorLineNo;
    if (t.CursorRow < 24) ++t.CursorRow;
    else t.TopLine = t.TopLine->Next;
  }
  // The first line belongs on row 2, whatever row the steps above left it on.
  if (t.CurrentLine == t.FirstLine) {
    t.TopLine = t.FirstLine;
    t.CursorRow = 2;
  }
  t.CursorColumn = 1;
  RedrawText(ed);
}

void RunCommand(Editor& ed, int code) {
  // Codes from 32 on are typed as text; a negative code or an empty table place is ignored.
  if (code >= 32) {
    TypeCommand(ed, code);
  } else if (code >= 0 && Commands[code]) {
    Commands[code](ed);
  }
}

}  // namespace tuko
