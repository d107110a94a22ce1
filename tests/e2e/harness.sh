#!/usr/bin/env bash
# Drives the real TUKO in an 80x25 tmux pane: start it, send keys, read the screen.
#
# A test script sources this file with the binary folder as its first argument:
#   source "$(dirname "$0")/harness.sh" "$1"
#   e2e_start                 # copies tuko and its files to $WORK and starts it there
#   e2e_wait "[2.2d]"         # waits until the text is on the screen
#   e2e_keys q                # tmux send-keys
#   e2e_row 2                 # prints row 2 (1-based) of the screen
#   e2e_expect_row 4 "[Text : <leer>]"
#   e2e_wait_exit 0           # waits for the program to end with that exit code
set -euo pipefail

BIN=${1:?usage: test BIN_DIR}
BIN=$(cd "$BIN" && pwd)
WORK=$(mktemp -d "${TMPDIR:-/tmp}/tuko-e2e-XXXXXX")
SOCKET="tuko-e2e-$$"
export LANG=C.UTF-8 LC_ALL=C.UTF-8

e2e_cleanup() {
  tmux -L "$SOCKET" kill-server 2>/dev/null || true
  rm -rf "$WORK"
}
trap e2e_cleanup EXIT

e2e_fail() {
  echo "FAIL: $*" >&2
  echo "--- screen ---" >&2
  e2e_screen >&2 || true
  exit 1
}

# The program's own directory: the binary with its TUKOINFO.KTF, examples and board
# files, so a test can change the configuration without touching the build. TUKO starts in
# $WORK/run, or in the directory given as first argument.
e2e_start() {
  local start_dir=${1:-$WORK/run}
  mkdir -p "$WORK/prog" "$WORK/run" "$start_dir"
  cp "$BIN/tuko" "$WORK/prog/"
  [ -f "$WORK/prog/TUKOINFO.KTF" ] || cp "$BIN/TUKOINFO.KTF" "$WORK/prog/"
  [ -d "$BIN/examples" ] && cp -r "$BIN/examples" "$WORK/prog/"
  # The board system's files, which TUKO sends to the board from its own directory,
  # unless the test has put its own there.
  for kbf in "$BIN"/*.KBF; do
    [ -f "$kbf" ] && [ ! -f "$WORK/prog/${kbf##*/}" ] && cp "$kbf" "$WORK/prog/"
  done
  tmux -L "$SOCKET" -f /dev/null new-session -d -x 80 -y 25 -s e2e \
    "cd '$start_dir' && '$WORK/prog/tuko'; echo \"TUKO-EXIT \$?\"; sleep 600"
}

# Writes the configuration the program will read (call before e2e_start).
e2e_config() {
  mkdir -p "$WORK/prog"
  printf '%s\r\n' "$@" > "$WORK/prog/TUKOINFO.KTF"
}

e2e_keys() { tmux -L "$SOCKET" send-keys -t e2e "$@"; }
e2e_screen() { tmux -L "$SOCKET" capture-pane -p -t e2e; }
e2e_row() { e2e_screen | sed -n "${1}p"; }
e2e_cursor() { tmux -L "$SOCKET" display-message -p -t e2e '#{cursor_x},#{cursor_y}'; }

# The fake board on a pty linked at $WORK/board, logging what it receives to
# $WORK/board.log; further options go to it. Stopped by e2e_fakeboard_stop or at exit.
e2e_fakeboard() {
  "$BIN/fakeboard" --link "$WORK/board" --log "$WORK/board.log" "$@" > "$WORK/fake.out" &
  FAKE=$!
  trap 'kill $FAKE 2>/dev/null || true; e2e_cleanup' EXIT
  for ((i = 0; i < 50; i++)); do [ -e "$WORK/board" ] && break; sleep 0.1; done
  [ -e "$WORK/board" ] || e2e_fail "the fake board did not start"
}
e2e_fakeboard_stop() {
  kill -TERM "$FAKE"
  wait "$FAKE" || true
}

e2e_wait() {
  local text=$1 tries=${2:-100}
  for ((i = 0; i < tries; i++)); do
    e2e_screen | grep -qF -- "$text" && return 0
    sleep 0.1
  done
  e2e_fail "\"$text\" did not appear"
}

e2e_expect_row() {
  local row=$1 text=$2
  e2e_row "$row" | grep -qF -- "$text" || e2e_fail "row $row lacks \"$text\""
}

# Bytes a*i+b (mod 256) for i = 0 .. n-1, written raw.
e2e_pattern() {
  local n=$1 a=$2 b=$3 i
  for ((i = 0; i < n; i++)); do printf "\\$(printf %03o $(((a * i + b) & 255)))"; done
}
# A KBF file of an image file: header (load, count, low byte first), the image, padding
# to whole records.
e2e_kbf() {
  local file=$1 load=$2 image=$3 n
  n=$(stat -c %s "$image")
  {
    printf "\\$(printf %03o $((load & 255)))\\$(printf %03o $((load >> 8)))"
    printf "\\$(printf %03o $((n & 255)))\\$(printf %03o $((n >> 8)))"
    head -c 124 /dev/zero
    cat "$image"
    head -c $(((128 - n % 128) % 128)) /dev/zero | tr '\0' '\356'
  } > "$file"
}

# X on the first code file of the start directory, up to the start question; then S
# starts the program.
e2e_run_first_code_file() {
  e2e_keys x
  e2e_wait "Welches Codefile starten ?"
  e2e_keys a
  e2e_wait "Programm im RAM starten?" 200
}
e2e_start_standalone() {
  e2e_keys s
  e2e_wait "Taste ..."
  e2e_keys Space
  e2e_wait "Programm gestartet..."
}

# A translation (menu key $1) of the chosen FEHLER text with an error in line 3: the
# error box with its message $2, no code file, then E opens the editor at that line and
# F10 j leaves it unsaved.
e2e_error_opens_editor() {
  e2e_keys "$1"
  e2e_wait "Fehler in Zeile : 3"
  e2e_wait "$2"
  e2e_wait "[Code : <leer>]"
  [ ! -f "$WORK/run/FEHLER.KBF" ] || e2e_fail "a code file after an error"

  e2e_keys e
  e2e_wait "TUKO-Editor:"
  e2e_expect_row 1 "   1    3"
  e2e_keys F10
  e2e_wait "nicht gespeichert"
  e2e_keys j
  e2e_wait "[2.2d]"
}

e2e_wait_exit() {
  e2e_wait "TUKO-EXIT ${1:-0}"
}
