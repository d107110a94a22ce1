// The file chooser with its directory window.
#pragma once

#include <string_view>

#include "platform/screen.h"
#include "core/records.h"

namespace tuko {

// Kinds of file wanted: a source text (*.KTF), a code file (*.KBF), any file.
constexpr int KindText = 1;
constexpr int KindCode = -1;
constexpr int KindAny = 0;

// Shows the filer and stores the chosen name in `files` by its extension. True when a
// name was chosen that made a text or code file chosen. The filer leaves the process in
// the directory it showed last, so names typed later are taken relative to it.
bool ChooseFile(Screen& screen, std::string_view prompt, int kind, FileSelection& files);

// Stores a chosen name by the extension of its last component: KTF or PAS become the
// text file, KBF the code file; any other extension unchooses both; a name without an
// extension changes nothing. `name` is shown (stored upper case, cut to 79 characters),
// `path` is the file's real absolute path and is kept whole. True when a flag was set.
bool StoreChosenFile(std::string_view name, std::string_view path, FileSelection& files);

}  // namespace tuko
