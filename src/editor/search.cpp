// Find (^Q F), find and replace (^Q A) and their repetition (^L).
#include "editor/editor_parts.h"
#include "platform/files.h"

namespace tuko {
namespace {

struct Match {
  LineNode* line = nullptr;
  int32_t lineNo = 0;
  int column = 0;
};

// From the cursor on (the cursor's own column included) to the end of the text, in
// upper case; an empty pattern is never found.
Match FindText(Editor& ed, const std::string& pattern) {
  TextStore& t = ed.store;
  if (pattern.empty()) return {};
  const std::string wanted = UpperCase(pattern);
  LineNode* line = t.CurrentLine;
  int32_t lineNo = t.CursorLineNo;
  size_t from = size_t(t.CursorColumn) - 1;
  for (; line; line = line->Next, ++lineNo, from = 0) {
    const std::string text = UpperCase(GetLineText(line));
    if (from > text.size()) continue;
    const size_t at = text.find(wanted, from);
    if (at != std::string::npos) return {line, lineNo, int(at) + 1};
  }
  return {};
}

// The found line on the cursor's row: the top line moves with the cursor's line.
void MoveTo(Editor& ed, const Match& m) {
  TextStore& t = ed.store;
  while (t.CurrentLine != m.line) {
    t.CurrentLine = t.CurrentLine->Next;
    t.TopLine = t.TopLine->Next;
    ++t.CursorLineNo;
  }
  RedrawText(ed);
}

void NotFound(Editor& ed, const char* dots) {
  Screen& s = ed.screen;
  s.GotoXY(1, 1);
  s.Write(ed.SearchText + " nicht gefunden " + dots);
  s.ClrEol();
  s.Pause(1000);
  RedrawTopRow(ed);
}

// Asks for the match at the cursor; J or Y replaces it.
void AskReplace(Editor& ed) {
  Screen& s = ed.screen;
  TextStore& t = ed.store;
  const int column = t.CursorColumn;
  s.GotoXY(1, 1);
  s.Write("Ersetzen j/n :");
  s.ClrEol();
  // The cursor blinks between the match and the question until a key comes.
  for (bool atMatch = true;; atMatch = !atMatch) {
    if (atMatch) s.GotoXY(column, t.CursorRow);
    else s.GotoXY(16, 1);
    if (s.KeyPressed()) break;
    s.Pause(100);
  }
  s.GotoXY(column, t.CursorRow);
  const int key = ReadEditorKey(ed);
  if (key == 'J' || key == 'j' || key == 'Y' || key == 'y') {
    std::string text(GetLineText(t.CurrentLine));
    text.replace(size_t(column) - 1, ed.SearchText.size(), ed.ReplaceText);
    if (text.size() > size_t(LineMax)) {
      s.Bell();  // the line would not hold it: nothing is cut, this one is skipped
    } else {
      SetLineText(t, t.CurrentLine, text);
      RedrawCurrentRow(ed);
      t.CursorColumn += int(ed.ReplaceText.size());
    }
  }
  DrawStatusLine(ed);
}

}  // namespace

void FindCommand(Editor& ed) {
  ed.SearchText = Prompt(ed, "Suche : ");
  ed.ReplaceText.clear();
  const Match m = FindText(ed, ed.SearchText);
  if (m.line) {
    MoveTo(ed, m);
    ed.store.CursorColumn = m.column + int(ed.SearchText.size());
  } else {
    NotFound(ed, "....");
  }
  DrawStatusLine(ed);
}

void ReplaceCommand(Editor& ed) {
  ed.SearchText = Prompt(ed, "Suche : ");
  ed.ReplaceText = Prompt(ed, "Ersetzen durch : ");
  const Match m = FindText(ed, ed.SearchText);
  if (m.line) {
    MoveTo(ed, m);
    ed.store.CursorColumn = m.column;
    AskReplace(ed);
  } else {
    NotFound(ed, ".....");
  }
  DrawStatusLine(ed);
}

void RepeatCommand(Editor& ed) {
  Screen& s = ed.screen;
  s.GotoXY(1, 1);
  s.Write("Suche : " + ed.SearchText);
  s.ClrEol();
  const Match m = FindText(ed, ed.SearchText);
  if (!m.line) {
    NotFound(ed, "....");
    DrawStatusLine(ed);
    return;
  }
  MoveTo(ed, m);
  ed.store.CursorColumn = m.column;
  if (!ed.ReplaceText.empty()) AskReplace(ed);
  else ed.store.CursorColumn = m.column + int(ed.SearchText.size());
}

}  // namespace tuko
