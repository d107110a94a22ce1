// Source texts in a temporary directory, opened into a SourceState.
#pragma once

#include <gtest/gtest.h>

#include <string>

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

}  // namespace tuko::test
