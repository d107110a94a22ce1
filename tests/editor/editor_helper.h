// An editor on the in-memory screen, on a text file of a temporary directory, driven by
// key scripts.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "platform/files.h"
#include "support/temp_dir.h"

namespace tuko::test {

// A key script: plain characters are typed, "^X" is a control key, "{Name}" an extended
// key or a named one ({Enter}, {Tab}, {BS}, {Esc}, {Rubout} for character 127).
inline void Script(MemoryBackend& keys, std::string_view script) {
  static const std::map<std::string, int, std::less<>> named = {
      {"F1", KeyExtended + Scan::F1},        {"F2", KeyExtended + Scan::F2},
      {"F3", KeyExtended + Scan::F3},        {"F7", KeyExtended + Scan::F7},
      {"F8", KeyExtended + Scan::F8},        {"F10", KeyExtended + Scan::F10},
      {"Home", KeyExtended + Scan::Home},    {"Up", KeyExtended + Scan::Up},
      {"PgUp", KeyExtended + Scan::PgUp},    {"Left", KeyExtended + Scan::Left},
      {"Right", KeyExtended + Scan::Right},  {"End", KeyExtended + Scan::End},
      {"Down", KeyExtended + Scan::Down},    {"PgDn", KeyExtended + Scan::PgDn},
      {"Ins", KeyExtended + Scan::Ins},      {"Del", KeyExtended + Scan::Del},
      {"CtrlLeft", KeyExtended + Scan::CtrlLeft},
      {"CtrlRight", KeyExtended + Scan::CtrlRight},
      {"CtrlPgDn", KeyExtended + Scan::CtrlPgDn},
      {"CtrlPgUp", KeyExtended + Scan::CtrlPgUp},
      {"ShiftTab", KeyExtended + Scan::ShiftTab},
      {"Enter", 13}, {"Tab", 9}, {"BS", 8}, {"Esc", 27}, {"Rubout", 127}, {"Nul", 0},
  };
  for (size_t i = 0; i < script.size(); ++i) {
    const char c = script[i];
    if (c == '^' && i + 1 < script.size()) {
      keys.Key(script[++i] & 0x1F);
    } else if (c == '{') {
      const size_t end = script.find('}', i);
      const std::string_view name = script.substr(i + 1, end - i - 1);
      // {Right*5}: the key five times.
      const size_t star = name.find('*');
      const int times = star == std::string_view::npos ? 1 : std::stoi(std::string(name.substr(star + 1)));
      const auto k = named.find(name.substr(0, star));
      if (k == named.end()) throw std::invalid_argument("unknown key " + std::string(name));
      for (int n = 0; n < times; ++n) keys.Key(k->second);
      i = end;
    } else {
      keys.Key(uint8_t(c));
    }
  }
}

// A test name made of a table case's `what`.
template <class Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
  std::string name;
  for (char ch : std::string(info.param.what))
    name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
  return name;
}

// "line 1" ... "line n", one a line.
inline std::string Numbered(int n) {
  std::string text;
  for (int i = 1; i <= n; ++i) text += (i > 1 ? "\n" : "") + ("line " + std::to_string(i));
  return text;
}

// Lines joined by "\n".
inline std::string Lines(const Editor& ed) {
  std::string text;
  for (int32_t n = 1; n <= EditorLineCount(ed); ++n) {
    if (n > 1) text += '\n';
    text += EditorLineText(ed, n);
  }
  return text;
}

// The in-memory back end that also keeps what the user saw: the screen at every pause
// (rows joined by "\n"), and row 1 with the cursor whenever a key was asked for.
struct RecordingBackend : MemoryBackend {
  struct Asked {
    std::string row1;
    int col, row;
  };
  void Present(const Screen& s) override {
    MemoryBackend::Present(s);
    shown.clear();
    for (int r = 1; r <= ScreenRows; ++r) shown += s.RowText(r) + (r < ScreenRows ? "\n" : "");
  }
  void Pause(int ms) override {
    MemoryBackend::Pause(ms);
    shownAtPause.push_back(shown);
  }
  int NextKey(const Screen& s, int timeoutMs) override {
    asked.push_back({s.RowText(1), s.WhereX(), s.WhereY()});
    return MemoryBackend::NextKey(s, timeoutMs);
  }
  std::string shown;
  std::vector<std::string> shownAtPause;
  std::vector<Asked> asked;
};

struct EditorFixture : ::testing::Test {
  // Opens the editor on a file holding `bytes` (as they stand) named T.KTF.
  void OpenBytes(const std::string& bytes, int64_t budget = DefaultTextBudget) {
    tmp.Write("T.KTF", bytes);
    OpenFile(budget);
  }
  void OpenFile(int64_t budget = DefaultTextBudget) {
    files.TextName = "T.KTF";
    files.TextPath = tmp.Path("T.KTF");
    files.TextChosen = true;
    ed = std::make_unique<Editor>(screen, files);
    ed->store.Budget = budget;
    StartEditor(*ed);
  }
  // Lines separated by "\n" become a file with CR LF line ends.
  void Open(const std::string& lines, int64_t budget = DefaultTextBudget) {
    std::string bytes;
    size_t at = 0;
    for (;;) {
      size_t nl = lines.find('\n', at);
      bytes += lines.substr(at, nl - at) + "\r\n";
      if (nl == std::string::npos) break;
      at = nl + 1;
    }
    OpenBytes(bytes, budget);
  }
  // Runs a key script to its end, or until the editor is left.
  void Keys(std::string_view script) {
    Script(keys, script);
    while (!keys.ScriptDone() && !ed->QuitEditor) EditorKey(*ed);
  }
  std::string Row(int row) const { return screen.RowText(row); }
  std::string Text() const { return Lines(*ed); }

  TempDir tmp;
  RecordingBackend keys;
  Screen screen{keys};
  FileSelection files;
  std::unique_ptr<Editor> ed;
};

}  // namespace tuko::test
