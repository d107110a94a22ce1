// Drawing the filer's window: the frame, the directory line, the two lists, the sizes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/screen.h"

namespace tuko {

constexpr int FilePage = 26;  // labelled A to Z
constexpr int DirPage = 11;   // labelled 0 to 9 and ":"

// Clears the screen and draws the frame with the prompt on row 2.
void DrawWindow(Screen& screen, std::string_view prompt);
// Writes the current directory on row 4 (shown cut to 54 characters).
void ShowDirectory(Screen& screen, std::string_view text);
// Writes a short notice on row 4 in place of the directory line, at most NoticeWidth
// characters (columns 3 to 77).
constexpr size_t NoticeWidth = 75;
void ShowNotice(Screen& screen, std::string_view text);
// Total size and free space of the disk holding `dir`.
void ShowSizes(Screen& screen, const std::string& dir);
// A disk size for the window: six columns of digits, a blank and the unit; in kB
// while that fits, else in MB, GB or TB.
std::string SizeField(bool known, uint64_t bytes);
// One page of each list, with the paging marks; the cursor ends at column 77, row 2.
// `readable` false shows an unreadable directory as such instead of "no entry".
void DrawFiles(Screen& screen, const std::vector<std::string>& files, int page, bool readable);
void DrawDirs(Screen& screen, const std::vector<std::string>& dirs, int page);
// The line input at "Dateiname :" on row 4: up to 79 characters, shown inside the frame.
std::string ReadTypedName(Screen& screen);

// The label of a file or directory slot, and back: -1 when the key labels no slot.
char FileLabel(int slot);
char DirLabel(int slot);
int FileSlotOf(int key);
int DirSlotOf(int key);

}  // namespace tuko
