// The editor's text store: the text as a doubly linked list of lines, each line's text
// held in a block of one of three sizes, with the cursor and the marked block.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#ifndef TUKO_EDITOR_BUDGET
#define TUKO_EDITOR_BUDGET (64 * 1024 * 1024)
#endif

namespace tuko {

constexpr int LineMax = 79;                 // characters of one line
constexpr int64_t DefaultTextBudget = TUKO_EDITOR_BUDGET;
constexpr int64_t MemoryLow = 1024;         // below: "Speichermangel !!", the line is added
constexpr int64_t MemoryFull = 512;         // below: "Speicher voll !!", no line

struct LineNode {
  LineNode* Next = nullptr;
  LineNode* Prev = nullptr;
  uint8_t SizeClass = 0;               // 0 empty, 1 up to 15, 2 up to 29, 3 up to 79 characters
  std::unique_ptr<uint8_t[]> Text;     // length byte and characters; absent for class 0
};

// How the free memory stood at the checks since the editor last looked.
enum class MemoryState { Enough, Low, Full };

struct TextStore {
  TextStore();
  ~TextStore();
  TextStore(const TextStore&) = delete;
  TextStore& operator=(const TextStore&) = delete;

  LineNode* FirstLine = nullptr;
  LineNode* LastLine = nullptr;
  LineNode* CurrentLine = nullptr;
  LineNode* TopLine = nullptr;     // the line on screen row 2
  int CursorColumn = 1;            // 1..79, 80 after a word step past a full line
  int32_t CursorLineNo = 1;
  int CursorRow = 2;               // 2..24
  int32_t BlockStart = 0;          // 0: not set
  int32_t BlockEnd = 0;
  bool BlockShown = false;

  // The memory the store may take for its lines (nodes and text blocks), and what it
  // holds now. The free memory of the thresholds is what is left of the budget.
  int64_t Budget = DefaultTextBudget;
  int64_t Used = 0;
  MemoryState Memory = MemoryState::Enough;  // the worst check since it was reset
};

// One empty line that is first, last, current and top line; cursor at 1, line 1, row 2;
// no block. Lines held before are released.
void InitTextStore(TextStore& store);

std::string_view GetLineText(const LineNode* line);
// Cut to 79 characters; a larger block is taken when the text needs one, and a block
// is never exchanged for a smaller one.
void SetLineText(TextStore& store, LineNode* line, std::string_view text);
int LineLength(const LineNode* line);

// Budget less what is held.
int64_t FreeMemory(const TextStore& store);
// The check before a line is added: true when it may be added. Records Low or Full.
bool CheckFreeMemory(TextStore& store);

// Each adds one empty line and returns it, or returns null when the memory is full.
LineNode* AppendLine(TextStore& store);        // after LastLine
LineNode* InsertLineAfter(TextStore& store);   // after CurrentLine, which stays
LineNode* InsertLineBefore(TextStore& store);  // before CurrentLine, which stays

// Unlinks a line that is not the only one and releases it; FirstLine and LastLine are
// mended. The caller moves CurrentLine and TopLine off it first.
void RemoveLine(TextStore& store, LineNode* line);
// Unlinks the lines from `from` to `to` (in that order along Next) without releasing
// them; FirstLine and LastLine are mended. They must not be all the lines.
void UnlinkLines(TextStore& store, LineNode* from, LineNode* to);
// Links an unlinked chain from `from` to `to` in before `before`.
void LinkLinesBefore(TextStore& store, LineNode* from, LineNode* to, LineNode* before);
// Releases the lines from `from` along Next up to and including `to`.
void FreeLines(TextStore& store, LineNode* from, LineNode* to);

// The line with number n counted from `line`, whose number is `lineNo`; null when
// there is none.
LineNode* LineAt(LineNode* line, int32_t lineNo, int32_t n);

// The block marks follow the lines: a line added behind line n, a line n removed
// (`last`: the text's last line). A block that no longer holds a line is unmarked.
void MarksAfterInsert(TextStore& store, int32_t n, int32_t count = 1);
void MarksAfterRemove(TextStore& store, int32_t n, bool last = false);

}  // namespace tuko
