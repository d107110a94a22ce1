// The text store: lines, their text blocks and the memory they take.
#include "editor/text_store.h"

#include <algorithm>
#include <cstring>

namespace tuko {
namespace {

// The three block sizes: a length byte and 15, 29 or 79 characters.
constexpr int BlockSize[4] = {0, 16, 30, 80};

// Picks the smallest block that holds the text: 15 characters fit class 1, 16 need class 2.
// Lengths over 79 also give class 3, so SetLineText cuts first.
int ClassOf(size_t length) {
  if (length == 0) return 0;
  if (length <= 15) return 1;
  if (length <= 29) return 2;
  return 3;
}

// Every line is charged its node and its text block.
constexpr int64_t NodeCharge = sizeof(LineNode);

// Charges the node alone; SetLineText charges the block. The budget is not asked here, so
// InitTextStore gets its one line whatever is left.
LineNode* NewLine(TextStore& store) {
  store.Used += NodeCharge;
  return new LineNode;
}

// SizeClass must still match the block held, or Used drifts away from what was charged.
void ReleaseLine(TextStore& store, LineNode* line) {
  store.Used -= NodeCharge + BlockSize[line->SizeClass];
  delete line;
}

// The list is still empty when the constructor comes through here.
void ReleaseAll(TextStore& store) {
  if (store.FirstLine) FreeLines(store, store.FirstLine, store.LastLine);
  store.FirstLine = store.LastLine = store.CurrentLine = store.TopLine = nullptr;
}

}  // namespace

TextStore::TextStore() { InitTextStore(*this); }

TextStore::~TextStore() { ReleaseAll(*this); }

void InitTextStore(TextStore& store) {
  ReleaseAll(store);
  LineNode* line = NewLine(store);
  store.FirstLine = store.LastLine = store.CurrentLine = store.TopLine = line;
  store.CursorColumn = 1;
  store.CursorLineNo = 1;
  store.CursorRow = 2;
  store.BlockStart = store.BlockEnd = 0;
  store.BlockShown = false;
}

// The view points into the line's block, so it ends when the line is released or takes a larger
// block.
std::string_view GetLineText(const LineNode* line) {
  if (line->SizeClass == 0) return {};
  return std::string_view(reinterpret_cast<const char*>(line->Text.get() + 1), line->Text[0]);
}

int LineLength(const LineNode* line) { return line->SizeClass == 0 ? 0 : line->Text[0]; }

// Going from class 1 to class 3 adds 80 - 16 = 64 bytes to Used. The old block is freed before the
// copy, so `text` must not be a view of this same line.
void SetLineText(TextStore& store, LineNode* line, std::string_view text) {
  text = text.substr(0, LineMax);
  const int needed = ClassOf(text.size());
  if (needed > line->SizeClass) {
    store.Used += BlockSize[needed] - BlockSize[line->SizeClass];
    line->Text = std::make_unique<uint8_t[]>(size_t(BlockSize[needed]));
    line->SizeClass = uint8_t(needed);
  }
  // Still class 0 means an empty text and no block to write to. A line emptied later keeps its
  // block with length 0.
  if (line->SizeClass == 0) return;
  line->Text[0] = uint8_t(text.size());
  std::memcpy(line->Text.get() + 1, text.data(), text.size());
}

int64_t FreeMemory(const TextStore& store) { return store.Budget - store.Used; }

// With 511 bytes free the line is refused, with 512 it is added and Low recorded, with 1024
// nothing is recorded. Low does not replace an earlier Full.
bool CheckFreeMemory(TextStore& store) {
  const int64_t free = FreeMemory(store);
  if (free < MemoryFull) {
    store.Memory = MemoryState::Full;
    return false;
  }
  if (free < MemoryLow && store.Memory == MemoryState::Enough) store.Memory = MemoryState::Low;
  return true;
}

namespace {

// after->Next is overwritten last, because the steps before it still read the old follower.
void LinkAfter(TextStore& store, LineNode* line, LineNode* after) {
  line->Prev = after;
  line->Next = after->Next;
  if (after->Next) after->Next->Prev = line;
  else store.LastLine = line;
  after->Next = line;
}

}  // namespace

void LinkLinesBefore(TextStore& store, LineNode* from, LineNode* to, LineNode* before) {
  from->Prev = before->Prev;
  to->Next = before;
  if (before->Prev) before->Prev->Next = from;
  else store.FirstLine = from;
  before->Prev = to;
}

LineNode* AppendLine(TextStore& store) {
  if (!CheckFreeMemory(store)) return nullptr;
  LineNode* line = NewLine(store);
  LinkAfter(store, line, store.LastLine);
  return line;
}

// The cursor's line number and the block marks are left as they are; MarksAfterInsert moves the
// marks.
LineNode* InsertLineAfter(TextStore& store) {
  if (!CheckFreeMemory(store)) return nullptr;
  LineNode* line = NewLine(store);
  LinkAfter(store, line, store.CurrentLine);
  return line;
}

LineNode* InsertLineBefore(TextStore& store) {
  if (!CheckFreeMemory(store)) return nullptr;
  LineNode* line = NewLine(store);
  LinkLinesBefore(store, line, line, store.CurrentLine);
  return line;
}

// The neighbours are joined first, while the outer links can still be read. Clearing those links
// then makes the lines a chain of their own, still charged to Used.
void UnlinkLines(TextStore& store, LineNode* from, LineNode* to) {
  if (from->Prev) from->Prev->Next = to->Next;
  else store.FirstLine = to->Next;
  if (to->Next) to->Next->Prev = from->Prev;
  else store.LastLine = from->Prev;
  from->Prev = nullptr;
  to->Next = nullptr;
}

// A sole line stays, text and all, so the list does not become empty.
void RemoveLine(TextStore& store, LineNode* line) {
  if (store.FirstLine == store.LastLine) return;
  UnlinkLines(store, line, line);
  ReleaseLine(store, line);
}

// The follower is read before the node is deleted. Neighbours and FirstLine are not mended, so
// lines still in use elsewhere in the list must be unlinked first.
void FreeLines(TextStore& store, LineNode* from, LineNode* to) {
  while (from) {
    LineNode* next = from == to ? nullptr : from->Next;
    ReleaseLine(store, from);
    from = next;
  }
}

LineNode* LineAt(LineNode* line, int32_t lineNo, int32_t n) {
  while (line && lineNo < n) {
    line = line->Next;
    ++lineNo;
  }
  while (line && lineNo > n) {
    line = line->Prev;
    --lineNo;
  }
  return line;
}

void MarksAfterInsert(TextStore& store, int32_t n, int32_t count) {
  // Each mark on its own: one may be set without the other.
  if (store.BlockStart > n) store.BlockStart += count;
  if (store.BlockEnd > n) store.BlockEnd += count;
}

void MarksAfterRemove(TextStore& store, int32_t n, bool last) {
  // Taken before the marks move, so that a mark set alone is not mistaken for a block that has
  // just lost its line.
  const bool marked = store.BlockStart > 0 && store.BlockStart <= store.BlockEnd;
  // A start mark on the removed line passes to the line after it, an end mark to the
  // line before it; marks behind it move up with their lines. After the last line
  // there is none: its start mark goes.
  if (store.BlockStart > n) --store.BlockStart;
  else if (last && store.BlockStart == n) store.BlockStart = 0;
  if (store.BlockEnd >= n && store.BlockEnd > 0) --store.BlockEnd;
  if (marked && store.BlockStart > store.BlockEnd) {  // its only line is gone
    store.BlockStart = store.BlockEnd = 0;
    store.BlockShown = false;
  }
}

}  // namespace tuko
