// The ^K commands: block marks, copying, moving, deleting, printing, reading and
// writing a block of whole lines; saving and leaving.
#include <algorithm>
#include <vector>

#include "core/frame.h"
#include "editor/editor_parts.h"
#include "platform/files.h"
#include "platform/printer.h"

namespace tuko {
namespace {

bool BothMarksInOrder(const TextStore& t) {
  return t.BlockStart != 0 && t.BlockEnd != 0 && t.BlockStart <= t.BlockEnd;
}

bool CursorInBlock(const TextStore& t) {
  return t.BlockStart <= t.CursorLineNo && t.CursorLineNo <= t.BlockEnd;
}

LineNode* BlockFirst(TextStore& t) { return LineAt(t.CurrentLine, t.CursorLineNo, t.BlockStart); }
LineNode* BlockLast(TextStore& t) { return LineAt(t.CurrentLine, t.CursorLineNo, t.BlockEnd); }

// TopLine found again from the cursor's line and row; a row that would need lines above
// the first one becomes the row of the cursor's line under a top line that is the first.
void PlaceView(TextStore& t) {
  int32_t topNo = t.CursorLineNo - t.CursorRow + 2;
  if (topNo < 1) {
    topNo = 1;
    t.CursorRow = int(t.CursorLineNo + 1);
  }
  t.TopLine = LineAt(t.CurrentLine, t.CursorLineNo, topNo);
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

// Copies of the block's lines above the cursor's line; the cursor on the first copy.
void CopyBlock(Editor& ed) {
  TextStore& t = ed.store;
  if (!t.BlockShown || CursorInBlock(t)) return;
  int32_t copied = 0;
  const LineNode* first = BlockFirst(t);
  for (const LineNode* from = BlockLast(t);; from = from->Prev) {
    LineNode* copy = InsertLineBefore(t);
    if (!copy) break;  // the store is full: the copy stops, told after the command
    if (t.TopLine == t.CurrentLine) t.TopLine = copy;
    t.CurrentLine = copy;
    SetLineText(t, copy, GetLineText(from));
    ++copied;
    if (from == first) break;
  }
  if (t.CursorLineNo < t.BlockStart) {
    t.BlockStart += copied;
    t.BlockEnd += copied;
  }
  RedrawText(ed);
}

// The block's lines unlinked and linked in again before the cursor's line.
void MoveBlock(Editor& ed) {
  TextStore& t = ed.store;
  if (!t.BlockShown || CursorInBlock(t)) return;
  const int32_t n = t.BlockEnd - t.BlockStart + 1;
  const int32_t topNo = t.CursorLineNo - t.CursorRow + 2;
  LineNode* first = BlockFirst(t);
  LineNode* last = BlockLast(t);
  const bool above = t.BlockEnd < t.CursorLineNo;
  const bool onFirstLine = t.CurrentLine == t.FirstLine;
  UnlinkLines(t, first, last);
  LinkLinesBefore(t, first, last, t.CurrentLine);
  t.CurrentLine = first;
  if (above) {
    t.CursorLineNo -= n;
    if (t.BlockStart <= topNo && topNo <= t.BlockEnd) t.CursorRow = 3;
    else if (t.BlockEnd >= topNo) t.CursorRow -= n;
  } else if (onFirstLine) {
    t.CursorLineNo = 1;
    t.CursorRow = 2;
  }
  PlaceView(t);
  t.BlockStart = t.CursorLineNo;
  t.BlockEnd = t.CursorLineNo + n - 1;
  RedrawText(ed);
}

void DeleteBlock(Editor& ed) {
  TextStore& t = ed.store;
  if (!t.BlockShown) return;
  LineNode* first = BlockFirst(t);
  LineNode* last = BlockLast(t);
  if (first == t.FirstLine && last == t.LastLine) {
    InitTextStore(t);
  } else {
    if (first != t.FirstLine) {
      GotoLine(ed, t.BlockStart - 1);
    } else {
      t.CurrentLine = t.TopLine = last->Next;
      t.CursorLineNo = 1;
      t.CursorRow = 2;
    }
    UnlinkLines(t, first, last);
    FreeLines(t, first, last);
  }
  t.BlockStart = t.BlockEnd = 0;
  t.BlockShown = false;
  RedrawText(ed);
}

void PrintBlock(Editor& ed) {
  TextStore& t = ed.store;
  if (!t.BlockShown) return;
  const LineNode* last = BlockLast(t);
  for (const LineNode* line = BlockFirst(t);; line = line->Next) {
    if (!ThePrinter().WriteLine(GetLineText(line))) {
      Notice(ed, 1, ThePrinter().Error());
      ed.screen.Bell();
      return;
    }
    if (line == last) break;
  }
}

// The file name for a block, ".KTF" added when its own name has no extension; empty when
// the prompt was left empty or with Esc.
std::string BlockFileName(Editor& ed) {
  bool escaped = false;
  std::string name = Prompt(ed, "Filename : ", &escaped);
  if (escaped) return {};
  while (!name.empty() && name.back() == ' ') name.pop_back();
  if (name.empty()) return {};
  const size_t slash = name.find_last_of("/\\");
  if (name.find('.', slash == std::string::npos ? 0 : slash + 1) == std::string::npos) name += ".KTF";
  return name;
}

void RowMessage(Editor& ed, std::string_view text, bool pause) {
  ed.screen.GotoXY(1, 1);
  ed.screen.Write(text);
  ed.screen.ClrEol();
  if (pause) ed.screen.Pause(1000);
}

void WriteBlock(Editor& ed) {
  TextStore& t = ed.store;
  if (!t.BlockShown) return;
  const std::string name = BlockFileName(ed);
  if (!name.empty()) {
    RowMessage(ed, "Schreibe ...", false);
    std::vector<uint8_t> bytes;
    const LineNode* last = BlockLast(t);
    for (const LineNode* line = BlockFirst(t);; line = line->Next) {
      const std::string_view text = GetLineText(line);
      bytes.insert(bytes.end(), text.begin(), text.end());
      bytes.push_back('\r');
      bytes.push_back('\n');
      if (line == last) break;
    }
    // Every write and the close are checked; a failure leaves an old file as it was.
    if (!WriteFileAtomic(ResolvePath(name), bytes))
      RowMessage(ed, "Datei konnte nicht geschrieben werden", true);
  }
  DrawStatusLine(ed);
}

// A file's lines inserted before the cursor's line and marked as the block. Long lines
// are split as loading splits them; reading stops when the memory runs low.
void ReadBlock(Editor& ed) {
  TextStore& t = ed.store;
  const std::string name = BlockFileName(ed);
  if (name.empty()) {
    DrawStatusLine(ed);
    return;
  }
  TextReader reader;
  if (!reader.Open(ResolvePath(name))) {
    RowMessage(ed, "Kann Datei nicht lesen ...", true);
    DrawStatusLine(ed);
    return;
  }
  RowMessage(ed, "Lese ...", false);
  LineNode* cursorLine = t.CurrentLine;
  LineNode* firstRead = nullptr;
  int32_t count = 0;
  bool whole = true;
  std::string line;
  while (whole && reader.ReadLine(line)) {
    std::string_view rest = line;
    do {
      if (FreeMemory(t) <= MemoryFull || !InsertLineBefore(t)) {
        whole = false;
        break;
      }
      LineNode* added = cursorLine->Prev;
      SetLineText(t, added, rest.substr(0, LineMax));
      rest.remove_prefix(std::min(rest.size(), size_t(LineMax)));
      if (!firstRead) firstRead = added;
      ++count;
    } while (!rest.empty());
  }
  if (reader.Failed()) whole = false;
  reader.Close();
  if (!whole) t.Memory = MemoryState::Enough;  // told below, with what it did to the block
  if (count > 0) {  // an empty file changes nothing
    t.CurrentLine = firstRead;
    if (t.TopLine == cursorLine) t.TopLine = firstRead;
    t.BlockStart = t.CursorLineNo;
    t.BlockEnd = t.CursorLineNo + count - 1;
    t.BlockShown = true;
    RedrawText(ed);
  }
  DrawStatusLine(ed);
  if (!whole) {
    Notice(ed, 1, "Block unvollst\x84ndig gelesen: Speicher voll !!");
    ed.screen.Bell();
  }
}

// A one-key question on row 1: true for J.
bool AskYes(Editor& ed, std::string_view question) {
  Screen& s = ed.screen;
  s.GotoXY(1, 1);
  s.ClrEol();
  s.Write(question);
  const int key = ReadEditorKey(ed);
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
  ed.screen.WriteLn(NamedLine("", ed.files.TextName, " nicht gespeichert"));
  ed.QuitEditor = true;
}

}  // namespace

void BlockCommand(Editor& ed) {
  switch (ReadSecondKey(ed, "^K")) {
    case 'B': MarkBegin(ed); break;
    case 'K': MarkEnd(ed); break;
    case 'H': HideOrShow(ed); break;
    case 'C': CopyBlock(ed); break;
    case 'V': MoveBlock(ed); break;
    case 'Y': DeleteBlock(ed); break;
    case 'P': PrintBlock(ed); break;
    case 'R': ReadBlock(ed); break;
    case 'W': WriteBlock(ed); break;
    case 'S': SaveAndLeave(ed); break;
    case 'D': LeaveWithoutSaving(ed); break;
    default: break;
  }
}

}  // namespace tuko
