// The terminal back end: the 80x25 grid drawn with ncursesw, keys decoded into the
// PC's characters and scan codes.
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <unistd.h>

// Shows a Screen on an ncurses terminal and turns what ncurses reads back into code page 437
// characters or extended scan codes. Present compares each cell with the copy in shown_ and writes
// only the differences; whatever disturbs the terminal's contents clears valid_, which forces a
// full redraw. The flag cursesActive is shared by the destructor, the exit handler and the signal
// handler, so whichever comes first ends curses mode. The define has to precede ncurses.h, which
// otherwise may not declare the wide-character calls.
#define NCURSES_WIDECHAR 1
#include <ncurses.h>

#include "platform/screen.h"

namespace tuko {
namespace {

bool cursesActive = false;

void RestoreTerminal() {
  if (cursesActive) {
    cursesActive = false;
    endwin();
  }
}

extern "C" void OnEndSignal(int sig) {
  // Ctrl-Break ends the program: give the terminal back first.
  RestoreTerminal();
  // _exit skips exit handlers and destructors. The status follows the shell convention: SIGINT, 2,
  // gives 130.
  _exit(128 + sig);
}

struct KeyMap {
  int curses;
  int scan;
};

class TerminalBackend : public ScreenBackend {
 public:
  TerminalBackend() {
    // The locale must be set before initscr, because ncurses takes the character encoding from it.
    if (!std::setlocale(LC_ALL, "") || !IsUtf8()) std::setlocale(LC_ALL, "C.UTF-8");
    initscr();
    cursesActive = true;
    std::atexit(RestoreTerminal);
    struct sigaction sa {};
    sa.sa_handler = OnEndSignal;
    sigemptyset(&sa.sa_mask);
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaction(sig, &sa, nullptr);
    // Raw mode delivers Ctrl-C as character 3 instead of raising SIGINT.
    raw();
    noecho();
    // Keeps Enter as 13; with newline translation on it would arrive as 10.
    nonl();
    keypad(stdscr, TRUE);
    set_escdelay(25);
    ctrlLeft_ = Named("kLFT5");
    ctrlRight_ = Named("kRIT5");
    ctrlPgDn_ = Named("kNXT5");
    ctrlPgUp_ = Named("kPRV5");
  }
  ~TerminalBackend() override { RestoreTerminal(); }

  void Present(const Screen& screen) override {
    if (LINES < ScreenRows || COLS < ScreenCols) {
      if (!tooSmall_) {
        erase();
        // The literal is split because the "e" after \x9F would be read as another hex digit.
        mvaddstr(0, 0, "Bitte das Terminal auf mindestens 80x25 Zeichen vergr\xC3\xB6\xC3\x9F" "ern.");
        refresh();
      }
      tooSmall_ = true;
      // erase() has removed the grid, so shown_ no longer matches the terminal.
      valid_ = false;
      return;
    }
    tooSmall_ = false;
    for (int r = 1; r <= ScreenRows; ++r)
      for (int c = 1; c <= ScreenCols; ++c) {
        const Cell& cell = screen.At(c, r);
        Cell& old = shown_[r - 1][c - 1];
        if (valid_ && old.ch == cell.ch && old.bright == cell.bright) continue;
        old = cell;
        wchar_t wc[2] = {wchar_t(Cp437ToUnicode(cell.ch)), 0};
        cchar_t cc;
        setcchar(&cc, wc, cell.bright ? A_BOLD : A_NORMAL, 0, nullptr);
        mvadd_wch(r - 1, c - 1, &cc);
      }
    valid_ = true;
    // Screen positions count from 1 and curses from 0, row first: column 78, row 2 becomes move(1,
    // 77).
    move(screen.WhereY() - 1, screen.WhereX() - 1);
    refresh();
  }

  int NextKey(const Screen& screen, int timeoutMs) override {
    for (;;) {
      timeout(timeoutMs < 0 ? -1 : timeoutMs);
      wint_t ch;
      int kind = get_wch(&ch);
      if (kind == ERR) return KeyNone;
      if (kind == KEY_CODE_YES) {
        if (ch == KEY_RESIZE) {
          valid_ = false;
          clear();
          Present(screen);
          return KeyNone;  // the screen may hand on keys it held while too small
        }
        int key = Decode(int(ch));
        if (key != KeyNone) return key;
        // An undecodable key is dropped and the wait starts again with the full timeout.
        continue;
      }
      if (ch == 127) return 8;  // the Backspace key of most terminals
      int b = UnicodeToCp437(char32_t(ch));
      if (b >= 0) return b;
    }
  }

  void DropTypeAhead() override { flushinp(); }
  bool TooSmall() const override { return LINES < ScreenRows || COLS < ScreenCols; }

  void Bell() override { beep(); }

  void Pause(int ms) override {
    struct timespec t {ms / 1000, (ms % 1000) * 1000000L};
    // An interrupted nanosleep leaves the remaining time in t, so the loop sleeps just the rest.
    while (nanosleep(&t, &t) != 0) {}
  }

  void Suspend() override {
    def_prog_mode();
    endwin();
  }
  void Resume() override {
    reset_prog_mode();
    valid_ = false;
    clear();
    refresh();
  }

 private:
  static bool IsUtf8() {
    const char* l = std::setlocale(LC_CTYPE, nullptr);
    return l && (std::strstr(l, "UTF-8") || std::strstr(l, "utf8") || std::strstr(l, "UTF8"));
  }

  // Looks up the key code ncurses assigned to an extended terminfo capability. This needs initscr
  // to have run; -1 matches no key code in Decode.
  static int Named(const char* cap) {
    int code = key_defined(cap);
    if (code > 0) return code;
    const char* seq = tigetstr(const_cast<char*>(cap));
    // tigetstr returns null for an absent capability and (char*)-1 for one that is not a string.
    if (seq && seq != reinterpret_cast<char*>(-1)) {
      code = key_defined(seq);
      if (code > 0) return code;
    }
    return -1;
  }

  int Decode(int code) const {
    static const KeyMap map[] = {
        {KEY_HOME, Scan::Home}, {KEY_UP, Scan::Up},       {KEY_PPAGE, Scan::PgUp},
        {KEY_LEFT, Scan::Left}, {KEY_RIGHT, Scan::Right}, {KEY_END, Scan::End},
        {KEY_DOWN, Scan::Down}, {KEY_NPAGE, Scan::PgDn},  {KEY_IC, Scan::Ins},
        {KEY_DC, Scan::Del},    {KEY_BTAB, Scan::ShiftTab},
    };
    // KEY_F codes are consecutive, so F3 becomes Scan::F1 + 2.
    if (code >= KEY_F(1) && code <= KEY_F(10)) return KeyExtended + Scan::F1 + (code - KEY_F(1));
    if (code == KEY_BACKSPACE) return 8;
    if (code == KEY_ENTER) return 13;
    if (code == ctrlLeft_) return KeyExtended + Scan::CtrlLeft;
    if (code == ctrlRight_) return KeyExtended + Scan::CtrlRight;
    if (code == ctrlPgDn_) return KeyExtended + Scan::CtrlPgDn;
    if (code == ctrlPgUp_) return KeyExtended + Scan::CtrlPgUp;
    for (const KeyMap& k : map)
      if (k.curses == code) return KeyExtended + k.scan;
    return KeyNone;
  }

  // The cells last written, meaningful only while valid_ is true.
  Cell shown_[ScreenRows][ScreenCols];
  bool valid_ = false;
  bool tooSmall_ = false;
  int ctrlLeft_ = -1, ctrlRight_ = -1, ctrlPgDn_ = -1, ctrlPgUp_ = -1;
};

}  // namespace

bool OnTerminal() { return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO); }

std::unique_ptr<ScreenBackend> OpenTerminal() { return std::make_unique<TerminalBackend>(); }

}  // namespace tuko
