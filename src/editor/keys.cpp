// The editor's keys: every key, plain or extended, becomes one command code.
#include "editor/editor_parts.h"

namespace tuko {
namespace {

// The PC's function and cursor keys as the control keys they stand for; a second key
// makes the command of a two-key group.
struct ExtendedKey {
  int scan;
  int code;
  int second;  // 0: none
};

const ExtendedKey ExtendedKeys[] = {
    {Scan::F2, Ctrl('K'), Ctrl('S')},        {Scan::F7, Ctrl('K'), Ctrl('B')},
    {Scan::F8, Ctrl('K'), Ctrl('K')},        {Scan::F10, Ctrl('K'), Ctrl('D')},
    {Scan::Home, Ctrl('Q'), Ctrl('S')},      {Scan::Up, Ctrl('E'), 0},
    {Scan::PgUp, Ctrl('R'), 0},              {Scan::Left, Ctrl('S'), 0},
    {Scan::Right, Ctrl('D'), 0},             {Scan::End, Ctrl('Q'), Ctrl('D')},
    {Scan::Down, Ctrl('X'), 0},              {Scan::PgDn, Ctrl('C'), 0},
    {Scan::Ins, Ctrl('V'), 0},               {Scan::Del, Ctrl('G'), 0},
    {Scan::CtrlLeft, Ctrl('A'), 0},          {Scan::CtrlRight, Ctrl('F'), 0},
    {Scan::CtrlPgDn, Ctrl('Q'), Ctrl('C')},  {Scan::CtrlPgUp, Ctrl('Q'), Ctrl('R')},
};

}  // namespace

int ReadEditorKey(Editor& ed) {
  ed.SecondKeyGiven = false;
  const int key = ed.screen.ReadKey();
  if (key == 127) return Ctrl('H');
  if (key != 0) return key;
  if (!ed.screen.KeyPressed()) return 0;  // a zero of its own
  const int scan = ed.screen.ReadKey();
  for (const ExtendedKey& k : ExtendedKeys) {
    if (k.scan != scan) continue;
    if (k.second) {
      ed.SecondKey = k.second;
      ed.SecondKeyGiven = true;
    }
    return k.code;
  }
  // Any other extended key is its scan code: Shift+Tab (15) is ^O, F1 (59) types ";".
  return scan;
}

int ReadSecondKey(Editor& ed, const char* shown) {
  Screen& s = ed.screen;
  const int col = s.WhereX(), row = s.WhereY();
  s.LowVideo();
  s.GotoXY(78, 1);
  s.Write(shown);
  s.HighVideo();
  s.GotoXY(col, row);
  int key;
  if (ed.SecondKeyGiven) {
    key = ed.SecondKey;
    ed.SecondKeyGiven = false;
  } else {
    key = ReadEditorKey(ed);
  }
  if (key >= 1 && key <= 26) return 'A' + key - 1;  // ^B acts as B
  if (key >= 'a' && key <= 'z') return key - 'a' + 'A';
  return key;
}

}  // namespace tuko
