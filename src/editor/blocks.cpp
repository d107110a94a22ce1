// The ^K commands: block marks, block commands, saving and leaving.
#include "editor/editor_parts.h"

namespace tuko {
namespace {

bool BothMarksInOrder(const TextStore& t) {
  return t.BlockStart != 0 && t.BlockEnd != 0 && t.BlockStart <= t.BlockEnd;
}

void MarkBegin(Editor& ed) {
  ed.store.BlockStart = ed.store.CursorLineNo;
  ed.store.BlockShown = BothMarksInOrder(ed.store);
  RedrawText(ed);
}

void MarkEnd(Editor& ed) {
  ed.store.BlockEnd = ed.store.CursorLineNo;
  ed.store.BlockShown = BothMarksInOrder(ed.store);
  RedrawText(ed);
}

void HideOrShow(Editor& ed) {
  ed.store.BlockShown = !ed.store.BlockShown && BothMarksInOrder(ed.store);
  RedrawText(ed);
}

// A one-key question on row 1: true for J.
bool AskYes(Editor& ed, std::string_view question) {
  Screen& s = ed.screen;
  s.GotoXY(1, 1);
  s.ClrEol();
  s.Write(question);
  int key = ReadEditorKey(ed);
  return key == 'J' || key == 'j';
}

void SaveAndLeave(Editor& ed) {
  // A text that did not fit whole would cut the file short: only on an explicit yes.
  if (ed.Truncated &&
      !AskYes(ed, "Text unvollst\x84ndig geladen ! Trotzdem speichern ? (j/ )")) {
    DrawStatusLine(ed);
    return;
  }
  ed.QuitEditor = SaveText(ed);
  if (!ed.QuitEditor) RedrawText(ed);
}

void LeaveWithoutSaving(Editor& ed) {
  if (!AskYes(ed, "TUKO-Editor : Textfile wird nicht gespeichert ? (j/ )")) {
    DrawStatusLine(ed);
    return;
  }
  ed.screen.ClrScr();
  ed.screen.WriteLn(ed.files.TextName + " nicht gespeichert");
  ed.QuitEditor = true;
}

}  // namespace

void BlockCommand(Editor& ed) {
  switch (ReadSecondKey(ed, "^K")) {
    case 'B': MarkBegin(ed); break;
    case 'K': MarkEnd(ed); break;
    case 'H': HideOrShow(ed); break;
    case 'S': SaveAndLeave(ed); break;
    case 'D': LeaveWithoutSaving(ed); break;
    default: break;
  }
}

}  // namespace tuko
