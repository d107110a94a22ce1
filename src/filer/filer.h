// The file chooser with its directory window.
#pragma once

#include <string_view>

#include "platform/screen.h"
#include "shell/records.h"

namespace tuko {

// Kinds of file wanted: a source text (*.KTF), a code file (*.KBF), any file.
constexpr int KindText = 1;
constexpr int KindCode = -1;
constexpr int KindAny = 0;

// Shows the filer and stores the chosen name in `files` by its extension. True when a
// name was chosen.
bool ChooseFile(Screen& screen, std::string_view prompt, int kind, FileSelection& files);

}  // namespace tuko
