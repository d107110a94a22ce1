// The filer's window on the 80x25 screen.
#include "filer/window.h"

#include <algorithm>

#include "filer/lists.h"
#include "platform/files.h"
#include "core/records.h"

namespace tuko {
namespace {

// Every frame row runs from column 1 to 78: five rules at columns 1, 24, 47, 66 and 78
// with four fields of 22, 22, 18 and 11 columns between them. A field holds its text,
// filled up with its fill character.
constexpr size_t FieldWidth[4] = {22, 22, 18, 11};

// FrameLine reads five characters from rules and four from fill, so neither string may be shorter;
// an empty or missing one would be read past its end. With the field widths a row comes to 5 + 22
// + 22 + 18 + 11 = 78 columns.
struct FrameRow {
  const char* rules;  // the characters at columns 1, 24, 47, 66, 78
  const char* fill;   // the fill of each field
  // A null entry leaves the field to its fill character. A text wider than its field is not cut
  // and would push the later rules to the right.
  const char* text[4];
};

// ╔ C9  ╗ BB  ╚ C8  ╝ BC  ═ CD  ║ BA  ╠ CC  ╣ B9  ╦ CB  ╩ CA  ╧ CF
// ╟ C7  ╢ B6  ╫ D7  ─ C4  │ B3  ┬ C2  ┤ B4  ├ C3
const FrameRow Frame[23] = {
    {"\xC9\xCD\xCD\xCD\xBB", "\xCD\xCD\xCD\xCD", {}},                                  // 1
    {"\xBA   \xBA", "    ", {}},                                                       // 2
    {"\xCC\xCD\xCD\xCD\xB9", "\xCD\xCD\xCD\xCD", {}},                                  // 3
    {"\xBA   \xBA", "    ", {}},                                                       // 4
    {"\xCC\xCD\xCB\xCB\xB9", "\xCD\xCD\xCD\xCD", {}},                                  // 5
    {"\xBA \xBA\xBA\xBA", "    ", {" Dateien", nullptr, "  Verzeichnisse", " Laufwerk"}},  // 6
    {"\xC7\xC2\xD7\xD7\xB6", "\xC4\xC4\xC4\xC4", {}},                                  // 7
    {"\xBA\xB3\xBA\xBA\xBA", "    ", {nullptr, nullptr, nullptr, "  <F1> A:  "}},      // 8
    {"\xC7\xB4\xC7\xB6\xBA", "\xC4 \xC4 ", {nullptr, nullptr, nullptr, "  <F2> B:  "}},  // 9
    {"\xBA\xB3\xBA\xBA\xBA", "    ", {nullptr, nullptr, nullptr, "  <F3> C:  "}},      // 10
    {"\xBA\xB3\xBA\xBA\xBA", "    ", {nullptr, nullptr, nullptr, "  <F4> D:  "}},      // 11
    {"\xBA\xB3\xBA\xBA\xBA", "    ", {nullptr, nullptr, nullptr, "  <F5> E:  "}},      // 12
    {"\xBA\xB3\xBA\xBA\xBA", "    ", {}},                                              // 13
    {"\xBA\xB3\xBA\xBA\xBA", "    ", {}},                                              // 14
    {"\xBA\xB3\xBA\xBA\xBA", "    ", {}},                                              // 15
    {"\xBA\xB3\xBA\xBA\xBA", "    ", {}},                                              // 16
    {"\xBA\xB3\xBA\xC7\xB6", "   \xC4", {}},                                           // 17
    {"\xBA\xB3\xBA\xBA\xBA", "    ", {nullptr, nullptr, nullptr, " total     "}},      // 18
    {"\xBA\xB3\xBA\xBA\xBA", "    ", {nullptr, nullptr, nullptr, "        kB "}},      // 19
    {"\xBA\xB3\xBA\xC7\xB6", "   \xC4", {}},                                           // 20
    {"\xBA\xC3\xD7\xB6\xBA", " \xC4\xC4 ", {nullptr, nullptr, nullptr, " frei      "}},  // 21
    {"\xBA\xB3\xBA\xBA\xBA", "    ", {nullptr, nullptr, nullptr, "        kB "}},      // 22
    {"\xC8\xCF\xCA\xCA\xBC", "\xCD\xCD\xCD\xCD", {}},                                  // 23
};

// Starts with the frame's left rule, because DrawWindow writes this text over row 2 from column 1.
// It is 17 characters long and ReturnHint 21; PromptMax subtracts both numbers, so they must
// change together.
const char* const Title = "\xBA TUKO - Filer   ";
const char* const ReturnHint = " <RET> = anderer Name";
// Title, prompt and hint stay left of the frame's right edge at column 78.
constexpr size_t PromptMax = 77 - 17 - 21;

constexpr size_t SlotWidth = 20;     // "<A>    " and 13 columns of name
constexpr size_t DirSlotWidth = 16;  // "<0>   " and 10 columns of name
constexpr int NameField = 15;        // typed names start at column 15 of row 4
constexpr size_t NameFieldWidth = 63;  // up to column 77, left of the frame

// Only lengthens: a text already wider than the field comes back uncut, so callers with text of
// unknown length cut it first.
std::string Padded(std::string text, size_t width, char fill = ' ') {
  if (text.size() < width) text.append(width - text.size(), fill);
  return text;
}

std::string FrameLine(const FrameRow& row) {
  std::string line(1, row.rules[0]);
  for (int f = 0; f < 4; ++f) {
    line += Padded(row.text[f] ? row.text[f] : "", FieldWidth[f], row.fill[f]);
    line += row.rules[f + 1];
  }
  return line;
}

void WriteAt(Screen& screen, int col, int row, std::string_view text) {
  screen.GotoXY(col, row);
  screen.Write(text);
}

}  // namespace

// Divides by 1024 until at most six digits are left, dropping remainders: 2199023255552 bytes are
// 2147483648 kB, then 2097152 MB, then 2048 GB, shown as "  2048 GB". The result is nine columns
// wide, which puts the unit exactly over the "kB" in the frame.
std::string SizeField(bool known, uint64_t bytes) {
  static const char* const Units[] = {"kB", "MB", "GB", "TB", "PB"};
  uint64_t value = bytes / 1024;
  int unit = 0;
  // The unit limit keeps the index inside Units. Even the largest 64-bit size ends there as 16383
  // PB, so six digits suffice.
  while (value > 999999 && unit < 4) {
    value /= 1024;
    ++unit;
  }
  std::string digits = known ? std::to_string(value) : "";
  return std::string(6 - std::min<size_t>(6, digits.size()), ' ') + digits + " " + Units[unit];
}

char FileLabel(int slot) { return char('A' + slot); }
// The character after "9" in ASCII is ":", which labels the eleventh slot; DirSlotOf turns it back
// into 10.
char DirLabel(int slot) { return slot < 10 ? char('0' + slot) : ':'; }

// Both cases of a letter give the same slot: "c" becomes "C" and then 2.
int FileSlotOf(int key) {
  if (key >= 'a' && key <= 'z') key -= 'a' - 'A';
  return key >= 'A' && key <= 'Z' ? key - 'A' : -1;
}

int DirSlotOf(int key) {
  if (key >= '0' && key <= '9') return key - '0';
  return key == ':' ? 10 : -1;
}

void DrawWindow(Screen& screen, std::string_view prompt) {
  screen.ClrScr();
  for (int r = 0; r < 23; ++r) WriteAt(screen, 1, r + 1, FrameLine(Frame[r]));
  // Must follow the frame, whose own row 2 would blank it. At the longest it has 17 + 39 + 21 = 77
  // characters and so spares the right rule at column 78.
  WriteAt(screen, 1, 2, std::string(Title) + Cut(prompt, PromptMax) + ReturnHint);
}

void ShowDirectory(Screen& screen, std::string_view text) {
  WriteAt(screen, 3, 4, Padded(Cut(text, 54), 68));
}

void ShowNotice(Screen& screen, std::string_view text) {
  WriteAt(screen, 3, 4, Padded(Cut(text, NoticeWidth), NoticeWidth));
}

// Writes into the frame's "total" and "frei" boxes, so DrawWindow has to come first, as its ClrScr
// would wipe the figures.
void ShowSizes(Screen& screen, const std::string& dir) {
  uint64_t total = 0, free = 0;
  bool known = DiskSpace(dir, total, free);
  WriteAt(screen, 68, 19, SizeField(known, total));
  WriteAt(screen, 68, 22, SizeField(known, free));
}

// Slot s of a page stands for entry page * FilePage + s, the same sum PickFile uses, so a label
// and its key mean the same file: page 1, "C" is entry 28. Slots past the end are written as
// blanks, which erases the names of a fuller page.
void DrawFiles(Screen& screen, const std::vector<std::string>& files, int page, bool readable) {
  for (int s = 0; s < FilePage; ++s) {
    size_t i = size_t(page) * FilePage + s;
    std::string slot;
    if (i < files.size())
      slot = std::string("<") + FileLabel(s) + ">    " + ShownName(files[i], 13);
    else if (files.empty() && s == 0)
      slot = readable ? "... no entry ..." : "... nicht lesbar ...";
    // Slots A to M fill rows 10 to 22 of the left column, N to Z rows 8 to 20 of the next one.
    if (s < 13) WriteAt(screen, 3, 10 + s, Padded(slot, SlotWidth));
    else WriteAt(screen, 26, 8 + s - 13, Padded(slot, SlotWidth));
  }
  // The same test lets PgDn turn the page in ExtendedKey, so mark and key agree: 26 files fit on
  // page 0, a 27th brings the mark.
  bool more = files.size() > size_t(page + 1) * FilePage;
  WriteAt(screen, 4, 8, page > 0 ? "^   PgUp" : "        ");
  WriteAt(screen, 27, 22, more ? "v   PgDn" : "        ");
  screen.GotoXY(77, 2);
}

void DrawDirs(Screen& screen, const std::vector<std::string>& dirs, int page) {
  for (int s = 0; s < DirPage; ++s) {
    size_t i = size_t(page) * DirPage + s;
    std::string slot;
    // The list is empty only at a drive's root, since ReadLists puts ".." first everywhere else.
    if (i < dirs.size())
      slot = std::string("<") + DirLabel(s) + ">   " + ShownName(dirs[i], 10);
    else if (dirs.empty() && s == 0)
      slot = "... no entry ...";
    WriteAt(screen, 50, 10 + s, Padded(slot, DirSlotWidth));
  }
  bool more = dirs.size() > size_t(page + 1) * DirPage;
  WriteAt(screen, 51, 8, page > 0 ? "^   Home" : "        ");
  WriteAt(screen, 51, 22, more ? "v   End" : "        ");
  screen.GotoXY(77, 2);
}

// Only Enter ends the input. Escape falls below 32 and is ignored; Enter on an empty line returns
// an empty string, on which TypeName closes the filer without a choice.
std::string ReadTypedName(Screen& screen) {
  WriteAt(screen, 3, 4, "Dateiname :");
  screen.ClrEol();
  // ClrEol also wiped the frame's right rule on this row, so it is put back.
  WriteAt(screen, 78, 4, "\xBA");
  std::string line;
  // The field is redrawn before each key. From 63 characters on only the last 62 are shown, which
  // leaves column 77 for the cursor: a line of 70 is shown from its ninth character.
  for (;;) {
    // A name longer than the field shows its end, so the frame stays whole.
    std::string shown = line.size() < NameFieldWidth
                            ? line
                            : line.substr(line.size() - (NameFieldWidth - 1));
    WriteAt(screen, NameField, 4, Padded(shown, NameFieldWidth));
    screen.GotoXY(NameField + int(shown.size()), 4);
    int key = screen.ReadKey();
    if (key == 0) {  // function and cursor keys play no part in line input
      // A special key arrives as 0 followed by its scan code. The code must be read away here, or
      // it would be taken for a typed character.
      screen.ReadKey();
      continue;
    }
    if (key == 13) return line;
    if (key == 8) {
      if (!line.empty()) line.pop_back();
    } else if (key >= 32 && line.size() < FileNameMax) {
      // The byte stays in code page 437, codes above 127 included; TypedPath converts the line to
      // UTF-8 later. Characters beyond FileNameMax are dropped without a sign.
      line += char(key);
    }
  }
}

}  // namespace tuko
