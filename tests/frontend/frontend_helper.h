// Source texts in a temporary directory, opened into a SourceState.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/source.h"
#include "support/temp_dir.h"

namespace tuko::test {

struct SourceFixture {
  TempDir dir;
  SourceState state;

  // Writes the main text and opens it; reads nothing yet.
  void Open(const std::string& text, const std::string& name = "MAIN.KTF") {
    dir.Write(name, text);
    ASSERT_TRUE(OpenSource(state, dir.Path(name)));
  }
  // Reads until CurChar is `c` (or the end of the text, or an error).
  void ReadUpTo(char c) {
    do NextChar(state);
    while (state.CurChar != uint8_t(c) && !state.AtTextEnd && state.NoError);
  }
  ~SourceFixture() { CloseSource(state); }
};

// Near misses of a keyword for lookup tests: the word, its cut and longer forms, each
// of them with one letter changed, added to `words`.
inline void AddKeywordForms(const std::string& word, std::vector<std::string>& words) {
  for (size_t length = 1; length <= word.size() + 2; ++length) {
    const std::string form = length <= word.size()
                                 ? word.substr(0, length)
                                 : word + std::string(length - word.size(), 'X');
    words.push_back(form);
    for (size_t i = 0; i < form.size(); ++i) {
      std::string changed = form;
      changed[i] = changed[i] == 'A' ? 'B' : 'A';
      words.push_back(changed);
    }
  }
}

}  // namespace tuko::test
