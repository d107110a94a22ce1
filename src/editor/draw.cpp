// The editor's screen: the status line on row 1 and 24 text lines on rows 2 to 25.
#include <cstdio>

#include "editor/editor_parts.h"

namespace tuko {

// Paints the editor's screen from the state in Editor and TextStore, without changing the text or
// the cursor. Row 1 is shared by the status line, the cursor position, notices and prompts, so
// whichever is written last stands there. Low video marks row 1 and the lines of a shown block,
// and the routines that paint in it switch back to high video before they return.
void DrawStatusLine(Editor& ed) {
  Screen& s = ed.screen;
  s.LowVideo();
  s.GotoXY(1, 1);
  s.ClrEol();
  s.Write("TUKO-Editor:  <F2> save+exit   <F10> exit ");
  s.Write(ed.InsertMode ? "Insert" : "Overwrite");
  s.HighVideo();
}

void ShowCursorPosition(Editor& ed) {
  Screen& s = ed.screen;
  char text[32];
  std::snprintf(text, sizeof text, "%4d%5ld", ed.store.CursorColumn, long(ed.store.CursorLineNo));
  s.LowVideo();
  s.GotoXY(60, 1);
  s.ClrEol();
  s.Write(text);
  s.HighVideo();
}

void SetLineVideo(Editor& ed, int32_t lineNo) {
  const TextStore& t = ed.store;
  if (t.BlockShown && t.BlockStart <= lineNo && lineNo <= t.BlockEnd) ed.screen.LowVideo();
  else ed.screen.HighVideo();
}

void DrawLine(Editor& ed, const LineNode* line, int32_t lineNo, int row) {
  SetLineVideo(ed, lineNo);
  ed.screen.GotoXY(1, row);
  ed.screen.Write(GetLineText(line));
  ed.screen.ClrEol();
  ed.screen.HighVideo();
}

void RedrawCurrentRow(Editor& ed) {
  DrawLine(ed, ed.store.CurrentLine, ed.store.CursorLineNo, ed.store.CursorRow);
}

void RedrawText(Editor& ed) {
  const TextStore& t = ed.store;
  const LineNode* line = t.TopLine;
  int32_t lineNo = t.CursorLineNo - t.CursorRow + 2;
  for (int row = 2; row <= ScreenRows; ++row) {
    if (line) {
      DrawLine(ed, line, lineNo, row);
      line = line->Next;
      ++lineNo;
    } else {
      ed.screen.GotoXY(1, row);
      ed.screen.ClrEol();
    }
  }
  DrawStatusLine(ed);
}

// The flag keeps EditorKey from writing the cursor position over the notice.
void Notice(Editor& ed, int col, std::string_view text) {
  Screen& s = ed.screen;
  s.LowVideo();
  s.GotoXY(col, 1);
  s.ClrEol();
  s.Write(text.substr(0, size_t(ScreenCols - col + 1)));
  s.HighVideo();
  ed.noticeShown = true;
}

// Resetting the state makes a shortage sound once, not after each later key.
void ReportMemory(Editor& ed) {
  MemoryState& m = ed.store.Memory;
  if (m == MemoryState::Enough) return;
  Notice(ed, 60, m == MemoryState::Full ? "Speicher voll !!" : "Speichermangel !!");
  ed.screen.Bell();
  m = MemoryState::Enough;
}

std::string Prompt(Editor& ed, std::string_view text, bool* escaped) {
  Screen& s = ed.screen;
  s.GotoXY(1, 1);
  s.Write(text);
  s.ClrEol();
  std::string answer = s.ReadLine(LineMax, escaped);
  RedrawTopRow(ed);  // a long answer runs on into row 2
  return answer;
}

void RedrawTopRow(Editor& ed) {
  const TextStore& t = ed.store;
  DrawLine(ed, t.TopLine, t.CursorLineNo - t.CursorRow + 2, 2);
}

}  // namespace tuko
