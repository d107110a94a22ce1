// Loading the text into the store and saving it.
#include <vector>

#include "core/frame.h"
#include "editor/editor_parts.h"
#include "platform/files.h"

namespace tuko {

namespace {

// The loaded text stops where the memory ran out; what was read stays.
struct Loading {
  bool truncated = false;
  bool split = false;
};

// Stores one line of the file from LastLine on: a line longer than the store's line
// length goes into pieces of that length, so no character is lost. False when the
// memory gave out.
bool StoreLine(TextStore& t, std::string_view line, Loading& l) {
  while (line.size() > size_t(LineMax)) {
    SetLineText(t, t.LastLine, line.substr(0, LineMax));
    line.remove_prefix(LineMax);
    l.split = true;
    if (!AppendLine(t)) return false;
  }
  SetLineText(t, t.LastLine, line);
  return true;
}

}  // namespace

void LoadText(Editor& ed) {
  Screen& s = ed.screen;
  TextStore& t = ed.store;
  s.WriteLn(NamedLine("Lade  ", ed.name, " ..."));
  s.Flush();
  TextReader reader;
  if (!reader.Open(ed.path)) return;  // a new file: one empty line
  Loading l;
  std::string line;
  long count = 0;
  while (!reader.AtEnd()) {
    if (FreeMemory(t) <= MemoryFull) {
      l.truncated = true;
      break;
    }
    reader.ReadLine(line);
    if (++count % 10 == 0) ProgressTick(s);
    if (!StoreLine(t, line, l) || (!reader.AtEnd() && !AppendLine(t))) {
      l.truncated = true;
      break;
    }
  }
  if (reader.Failed()) l.truncated = true;
  reader.Close();
  t.Memory = MemoryState::Enough;  // the shortage is told below, once
  ed.Truncated = l.truncated;
  std::string notice;
  if (l.truncated) notice = "Text unvollst\x84ndig geladen: Speicher voll !!";
  if (l.split) notice += std::string(notice.empty() ? "" : "  ") + "Lange Zeilen wurden geteilt";
  ed.loadNotice = notice;
}

bool SaveText(Editor& ed) {
  Screen& s = ed.screen;
  s.ClrScr();
  s.WriteLn(NamedLine("Speichere ", ed.name));
  s.Flush();
  std::vector<uint8_t> bytes;
  long count = 0;
  for (const LineNode* line = ed.store.FirstLine; line; line = line->Next) {
    if (++count % 10 == 0) ProgressTick(s);
    std::string_view text = GetLineText(line);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    bytes.insert(bytes.end(), text.begin(), text.end());
    bytes.push_back('\r');
    bytes.push_back('\n');
  }
  // Written beside the old file and renamed over it: a failure leaves the old file whole.
  if (WriteFileAtomic(ed.path, bytes)) return true;
  s.GotoXY(1, 2);
  s.WriteLn("Textdatei konnte nicht gespeichert werden");
  s.Pause(1000);
  return false;
}

}  // namespace tuko
