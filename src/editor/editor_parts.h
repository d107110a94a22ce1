// What the editor's files share: the screen routines, the commands, the text files.
#pragma once

#include <string>
#include <string_view>

#include "editor/editor.h"

namespace tuko {

// Command codes: ^A is 1 ... ^Z is 26; 32 and above are typed characters.
constexpr int Ctrl(char letter) { return letter - 'A' + 1; }
constexpr int Bell = 7;

// Screen (draw.cpp).
void DrawStatusLine(Editor& ed);
void ShowCursorPosition(Editor& ed);
void SetLineVideo(Editor& ed, int32_t lineNo);
void RedrawText(Editor& ed);
// Writes a line's text on its row from column 1 and clears the rest of the row.
void DrawLine(Editor& ed, const LineNode* line, int32_t lineNo, int row);
// Row 2 written again, after a long text on row 1 ran on into it.
void RedrawTopRow(Editor& ed);
// The cursor's row written again from column 1.
void RedrawCurrentRow(Editor& ed);
// A text on row 1 from column `col` that stays until the next key.
void Notice(Editor& ed, int col, std::string_view text);
// The memory messages of the line checks since the last command.
void ReportMemory(Editor& ed);
// A prompt on row 1 and a line read there, up to 79 characters; with `escaped` given,
// Esc ends it and sets *escaped.
std::string Prompt(Editor& ed, std::string_view text, bool* escaped = nullptr);

// Keys and commands (keys.cpp, commands.cpp).
int ReadEditorKey(Editor& ed);
// The second key of a ^K or ^Q command, in upper case, its control code as its letter.
int ReadSecondKey(Editor& ed, const char* shown);
void RunCommand(Editor& ed, int code);
int WordLeft(std::string_view text, int column);
int WordRight(std::string_view text, int column);
void GotoLine(Editor& ed, int32_t n);
void LineDown(Editor& ed);

// Block and file commands (blocks.cpp), search (search.cpp).
void BlockCommand(Editor& ed);
void FindCommand(Editor& ed);
void ReplaceCommand(Editor& ed);
void RepeatCommand(Editor& ed);

// Text files (text_file.cpp).
void LoadText(Editor& ed);
bool SaveText(Editor& ed);

}  // namespace tuko
