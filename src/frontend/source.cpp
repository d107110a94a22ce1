// The character reader, the include slot and the report of the first error.
#include "frontend/source.h"

#include <algorithm>
#include <cstring>

#include "core/frame.h"

namespace tuko {
namespace {

void PrepareFile(SourceFile& file, const std::string& path) {
  if (!file.buffer)
    file.buffer = std::make_unique<uint8_t[]>(SourceBufferSize + SourceBufferSlack);
  file.path = path;
  file.pos = file.fill = 0;
  file.ended = false;
}

SourceFile& ActiveFile(SourceState& state) {
  return state.InInclude ? state.IncludeFile : state.MainFile;
}

// Points the fast path at the unread characters of a file; a character given back
// keeps it closed. What was read before has been recorded or cleared by the caller.
void Aim(SourceState& state, SourceFile& file) {
  state.Next = file.buffer.get() + file.pos;
  state.End = file.buffer.get() + file.fill;
  state.Limit = state.PushedBack ? state.Next : state.End;
  state.Unrecorded = state.Next;
}

void Unaim(SourceState& state) {
  state.Next = state.Limit = state.End = state.Unrecorded = nullptr;
}

// Takes the next piece of the active file into its buffer. False at its end; a read
// error is reported and ends the text too.
bool Refill(SourceState& state) {
  SyncHistory(state);  // before the buffer is overwritten
  SourceFile& file = ActiveFile(state);
  if (file.ended) return false;
  file.fill = file.reader.Read(file.buffer.get(), SourceBufferSize);
  file.pos = 0;
  Aim(state, file);
  if (file.fill > 0) return true;
  file.ended = true;
  if (file.reader.Failed()) ReportError(state, "Lesefehler");
  return false;
}

bool AtLineEnd(const SourceState& state) {
  return state.CurChar == '\r' || state.CurChar == '\n';
}

// The line that holds the character last read. When that character is a line end, the
// reader has already counted the next line although nothing of it has been read.
int32_t CurrentLine(const SourceState& state) {
  int32_t line = state.InInclude ? state.IncludeLine : state.MainLine;
  if (AtLineEnd(state) && line > 1) --line;
  return line;
}

bool IsAbsolute(std::string_view name) {
  if (!name.empty() && (name[0] == '/' || name[0] == '\\')) return true;
  return name.size() >= 2 && name[1] == ':';
}

std::string DirectoryOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

bool OpenSource(SourceState& state, const std::string& path) {
  CloseSource(state);
  PrepareFile(state.MainFile, path);
  state.InInclude = false;
  state.PushedBack = false;
  state.NoError = true;
  state.AtTextEnd = false;
  state.InDirective = false;
  state.MainLine = 1;
  state.IncludeLine = 1;
  state.ErrorLine = 1;
  state.ErrorFileLine = 1;
  state.ErrorPath.clear();
  state.CurChar = 0;
  state.Messages.Clear();
  ClearLineHistory(state.History);
  Unaim(state);
  return state.MainFile.reader.Open(path);
}

void CloseSource(SourceState& state) {
  state.MainFile.reader.Close();
  state.IncludeFile.reader.Close();
  state.InInclude = false;
  Unaim(state);
}

bool OpenIncludeFile(SourceState& state, std::string_view name) {
  if (state.InInclude) return false;
  std::string path;
  TextReader& reader = state.IncludeFile.reader;
  bool opened = false;
  if (!IsAbsolute(name)) {
    path = ResolvePath(DirectoryOf(state.MainFile.path) + std::string(name));
    opened = reader.Open(path);
  }
  if (!opened) {
    path = ResolvePath(name);
    opened = reader.Open(path);
  }
  if (!opened) return false;
  state.IncludeFromLine = CurrentLine(state);
  state.MainFile.pos = state.Next ? size_t(state.Next - state.MainFile.buffer.get())
                                  : state.MainFile.fill;
  PrepareFile(state.IncludeFile, path);
  state.InInclude = true;
  state.IncludeLine = 1;
  ClearLineHistory(state.History);
  Aim(state, state.IncludeFile);
  return true;
}

void CountLine(SourceState& state) {
  if (state.InInclude) ++state.IncludeLine;
  else ++state.MainLine;
  if (state.MainLine % 5 == 0 && state.ProgressScreen) ProgressTick(*state.ProgressScreen);
}

void NextCharSlow(SourceState& state) {
  if (!state.NoError) {
    state.CurChar = 0;
    return;
  }
  if (state.PushedBack) {
    state.CurChar = state.SavedChar;
    state.PushedBack = false;
    state.Limit = state.End;
    return;
  }
  if (state.Next == state.End && !Refill(state) && state.NoError && state.InInclude) {
    // The include file has ended: back to the main file where it was left.
    state.IncludeFile.reader.Close();
    state.InInclude = false;
    ClearLineHistory(state.History);
    Aim(state, state.MainFile);
    if (state.Next == state.End) Refill(state);
  }
  if (!state.NoError) {
    state.CurChar = 0;
    return;
  }
  if (state.Next == state.End) {
    state.CurChar = 0;
    state.AtTextEnd = true;
    SyncHistory(state);
    RecordChar(state.History, 0);
    return;
  }
  NextChar(state);
}

int PeekCharSlow(SourceState& state) {
  if (!state.NoError) return -1;
  if (state.Next == state.End && !Refill(state)) return -1;
  return *state.Next;
}

void RecordChars(LineHistory& history, const uint8_t* from, const uint8_t* to) {
  // Only the last HistorySize characters stay in the ring; the ones before would only be
  // overwritten by them. So they are gathered walking back from the end, and a piece of
  // any length costs no more than a ring's worth. A ring written over whole is the same
  // ring whatever position its writing began at, and `filled` passes HistorySize all the
  // same: the earlier characters need not be counted.
  char kept[HistorySize];
  int count = 0;
  for (const uint8_t* p = to; p != from && count < HistorySize;) {
    --p;
    if (*p != '\n') kept[count++] = char(*p);  // the newest first
  }
  int position = history.position;
  for (int i = count; i-- > 0;) {
    history.text[position] = kept[i];
    position = position == HistorySize - 1 ? 0 : position + 1;
  }
  history.position = position;
  history.filled += count;
}

void SyncHistory(SourceState& state) {
  if (state.Unrecorded != state.Next) RecordChars(state.History, state.Unrecorded, state.Next);
  state.Unrecorded = state.Next;
}

void ClearLineHistory(LineHistory& history) {
  std::memset(history.text, ' ', HistorySize);
  history.text[0] = '\r';
  history.position = 1;
  history.filled = 1;
}

std::string HistoryLine(LineHistory& history) {
  int p = history.position;
  int steps = 0, count = 0;
  bool foundCR = false;
  const int filled = int(std::min<int64_t>(history.filled, HistorySize));
  while (steps < filled) {
    p = p == 0 ? HistorySize - 1 : p - 1;
    ++steps;
    if (history.text[p] == '\r') {
      foundCR = true;
      break;
    }
    ++count;
  }
  history.position = p;
  history.filled = filled - steps;
  int start = foundCR ? p + 1 : p;
  std::string line;
  for (int i = 0; i < std::min(count, 75); ++i) line += history.text[(start + i) % HistorySize];
  return line;
}

void ReportError(SourceState& state, std::string_view message) {
  if (!state.NoError) return;
  state.Messages.Clear();
  int32_t line = CurrentLine(state);
  SyncHistory(state);
  LineHistory& history = state.History;
  if (AtLineEnd(state) && history.filled > 1) {
    // Step back over the line end just read, so line 5 is the line that holds the error.
    int last = history.position == 0 ? HistorySize - 1 : history.position - 1;
    if (history.text[last] == '\r') {
      history.position = last;
      --history.filled;
    }
  }
  state.Messages.Set(5, HistoryLine(history));
  if (line > 1) state.Messages.Set(4, HistoryLine(history));
  if (line > 2) state.Messages.Set(3, HistoryLine(history));
  if (line > 3) state.Messages.Set(2, HistoryLine(history));
  if (state.InInclude)
    state.Messages.Set(1, "Fehler in Zeile (Include): " + std::to_string(line));
  else
    state.Messages.Set(1, "Fehler in Zeile : " + std::to_string(line));
  state.Messages.Set(6, Cut(message, ErrorTextMax));
  state.ErrorLine = state.InInclude ? state.IncludeFromLine : line;
  state.ErrorPath = state.InInclude ? state.IncludeFile.path : state.MainFile.path;
  state.ErrorFileLine = line;
  state.NoError = false;
  // Nothing is read after the first error.
  Unaim(state);
}

void HandOverError(const SourceState& state, MessageLines& lines, FileSelection& files) {
  lines = state.Messages;
  files.ErrorLine = state.ErrorLine;
  files.CodeChosen = false;
}

}  // namespace tuko
