// RunEditor: load the text, edit it key by key until it is left, release it.
#include "editor/editor_parts.h"
#include "platform/files.h"

namespace tuko {

void StartEditor(Editor& ed) {
  Screen& s = ed.screen;
  s.ClrScr();
  s.HighVideo();
  ed.name = Cut(ed.files.TextName, FileNameMax);
  ed.path = ed.files.TextPath.empty() ? ResolvePath(ed.files.TextName) : ed.files.TextPath;
  InitTextStore(ed.store);
  LoadText(ed);
  ed.InsertMode = true;
  ed.QuitEditor = false;
  ed.SearchText.clear();
  ed.ReplaceText.clear();
  if (ed.files.ErrorLine != 1) {
    ed.store.BlockShown = true;  // GotoLine works only on a shown block
    GotoLine(ed, ed.files.ErrorLine);
    ed.store.BlockShown = false;
    ed.files.ErrorLine = 1;
  }
  RedrawText(ed);
  if (!ed.loadNotice.empty()) {
    Notice(ed, 1, ed.loadNotice);
    s.Bell();
  }
}

void EditorKey(Editor& ed) {
  Screen& s = ed.screen;
  if (!ed.noticeShown) ShowCursorPosition(ed);
  s.GotoXY(ed.store.CursorColumn, ed.store.CursorRow);
  const int code = ReadEditorKey(ed);
  if (ed.noticeShown) {  // a notice on row 1 stands until this key
    ed.noticeShown = false;
    DrawStatusLine(ed);
  }
  RunCommand(ed, code);
  ReportMemory(ed);
}

void RunEditor(Screen& screen, FileSelection& files, int64_t budget) {
  Editor ed(screen, files);
  ed.store.Budget = budget;
  StartEditor(ed);
  while (!ed.QuitEditor) EditorKey(ed);
  InitTextStore(ed.store);  // the text is released; nothing is saved here
}

int32_t EditorLineCount(const Editor& ed) {
  int32_t n = 0;
  for (const LineNode* line = ed.store.FirstLine; line; line = line->Next) ++n;
  return n;
}

std::string EditorLineText(const Editor& ed, int32_t lineNo) {
  const LineNode* line = ed.store.FirstLine;
  for (int32_t n = 1; line && n < lineNo; ++n) line = line->Next;
  return line ? std::string(GetLineText(line)) : std::string();
}

}  // namespace tuko
