// The character reader shared by the three translators: one SourceState a
// translation, the main file and one include slot, the ring of recent characters and
// the report of the first error.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "frontend/board_real.h"
#include "platform/files.h"
#include "platform/screen.h"
#include "core/records.h"

namespace tuko {

constexpr int HistorySize = 501;   // positions 0 to 500
constexpr size_t ErrorTextMax = 79;
constexpr size_t PascalNameMax = 19;

// The ring of the characters read most recently, so that an error report can show
// the lines that led up to it.
struct LineHistory {
  char text[HistorySize];
  int position = 1;   // the write position
  // Characters recorded since the last clear (the CR at position 0 included); only
  // the last HistorySize of them are still in the ring, HistoryLine stops there.
  int64_t filled = 1;
};

// One source file with the buffer the reader takes its characters from.
struct SourceFile {
  TextReader reader;
  std::string path;
  std::unique_ptr<uint8_t[]> buffer;
  size_t pos = 0, fill = 0;
  bool ended = false;    // the reader delivered its last character
};

constexpr size_t SourceBufferSize = 1 << 16;
// Bytes behind a buffer's end that are always there (zero at first), so a scanner may
// load a block of characters at Next in one go and mask what lies past Limit.
constexpr size_t SourceBufferSlack = 64;

struct SourceState {
  uint8_t CurChar = 0;
  uint8_t SavedChar = 0;
  SourceFile MainFile;
  SourceFile IncludeFile;
  bool InInclude = false;
  bool PushedBack = false;
  LineHistory History;
  int32_t MainLine = 1;
  int32_t IncludeLine = 1;
  MessageLines Messages;
  bool NoError = true;

  uint8_t PascalToken = 0;
  uint8_t BasicToken = 0;
  double BasicValue = 0;
  // The last names the scanners read, upper case and cut as the dialect cuts them. Held
  // in place, so a name costs no string copy; the Pascal scanner stores a whole block of
  // characters at once, hence the room behind the longest name.
  char BasicNameText[32] = {};
  uint8_t BasicNameLength = 0;
  char PascalNameText[32] = {};
  uint8_t PascalNameLength = 0;
  std::string_view BasicName() const { return {BasicNameText, BasicNameLength}; }
  std::string_view PascalName() const { return {PascalNameText, PascalNameLength}; }
  uint16_t PascalInt = 0;
  BoardReal PascalReal{};

  // Set by the first error: the main-file line for the editor (the line of the include
  // directive when the error lies in an include file), and the file and line that hold
  // the error, for tools that jump to it.
  int32_t ErrorLine = 1;
  std::string ErrorPath;
  int32_t ErrorFileLine = 1;

  // The main-file line of the include directive while an include file is read.
  int32_t IncludeFromLine = 1;
  // An include directive is reading its closing token; a directive met there is
  // refused as nested instead of taking stack for every level.
  bool InDirective = false;
  // NextChar delivered the end of the text (not a NUL byte of the file).
  bool AtTextEnd = false;
  // Where the progress figure moves; none in tests and the command-line translator.
  Screen* ProgressScreen = nullptr;

  // The unread characters of the file being read run from Next to End. NextChar's fast
  // path takes them while Next != Limit; a given-back character closes it by setting
  // Limit to Next, so the fast path has no test of its own for that.
  const uint8_t* Next = nullptr;
  const uint8_t* Limit = nullptr;
  const uint8_t* End = nullptr;
  // The characters from here up to Next have been read but are not yet in History: the
  // ring is filled from the buffer when it is needed (SyncHistory), not with a store
  // for every character read.
  const uint8_t* Unrecorded = nullptr;
};

// Opens the main file and sets the state up for the first character: no include, no
// character given back, no error, line 1, the history cleared. False when the file
// cannot be opened as a regular file.
bool OpenSource(SourceState& state, const std::string& path);
// Closes the main file and, if one is still open, the include file.
void CloseSource(SourceState& state);

// Opens the include slot under a DOS name: a relative name is looked up next to the
// main file first, then in the current directory. Only a regular file is taken. On
// success the history is cleared, InInclude set and IncludeLine is 1. The caller
// refuses nesting and reports a failure with its own message.
bool OpenIncludeFile(SourceState& state, std::string_view name);

void NextCharSlow(SourceState& state);
void CountLine(SourceState& state);

inline void RecordChar(LineHistory& history, uint8_t c) {
  history.text[history.position] = char(c);
  history.position = history.position == HistorySize - 1 ? 0 : history.position + 1;
  ++history.filled;
}
// Records the characters of a piece of text that are not LF, as RecordChar one by one
// would: the same characters before the write position, and `filled` the same or, once
// it is past HistorySize, past it too.
void RecordChars(LineHistory& history, const uint8_t* from, const uint8_t* to);
// Brings History up to date with the characters read so far.
void SyncHistory(SourceState& state);

// Delivers the next character into CurChar: 0 at the end of the text and after the
// first error; an include file's end returns to the main file.
inline void NextChar(SourceState& state) {
  if (state.Next != state.Limit) {
    uint8_t c = *state.Next++;
    state.CurChar = c;
    if (c == '\r') CountLine(state);
    return;
  }
  NextCharSlow(state);
}

// NextChar for a scanner that has taken characters straight from the buffer, from Next
// up to p, none of them a CR: moves the reader past them and delivers the next one.
inline void NextCharFrom(SourceState& state, const uint8_t* p) {
  if (p != state.Limit) {
    const uint8_t c = *p;
    state.Next = p + 1;
    state.CurChar = c;
    if (c == '\r') CountLine(state);
    return;
  }
  state.Next = p;
  NextCharSlow(state);
}

// The next NextChar delivers CurChar once more.
inline void PushBackChar(SourceState& state) {
  state.SavedChar = state.CurChar;
  state.PushedBack = true;
  state.Limit = state.Next;
}

// The character that follows CurChar in the file being read, without reading it; -1 at
// that file's end.
int PeekCharSlow(SourceState& state);
inline int PeekChar(SourceState& state) {
  if (state.Next != state.End && state.NoError) return *state.Next;
  return PeekCharSlow(state);
}

void ClearLineHistory(LineHistory& history);
// The line before the write position, back to the nearest earlier CR, as its first 75
// characters; moves the write position back to that CR.
std::string HistoryLine(LineHistory& history);

// Records the first error of the translation in the six Messages; later errors change
// nothing. Does not stop the caller.
void ReportError(SourceState& state, std::string_view message);

// What a driver does after a failed translation: the six messages to the shell, the
// editor's line, no code file chosen.
void HandOverError(const SourceState& state, MessageLines& lines, FileSelection& files);

}  // namespace tuko
