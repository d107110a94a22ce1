#!/usr/bin/env bash
# E opens the chosen example in the built-in editor: typed text, umlauts included,
# appears where the cursor is, the cursor keys move, Down past the screen scrolls,
# control keys work, and F10 with j leaves without saving.
source "$(dirname "$0")/harness.sh" "$1"

before=$(md5sum < "$BIN/examples/ASMDEMO.KTF")
source "$(dirname "$0")/editor_open.sh"
e2e_expect_row 2 "; ASMDEMO.KTF - ein kleines 68HC11-Programm"
e2e_expect_row 1 "   1    1"

# Down three lines, to the next word, type there.
e2e_keys Down Down Down C-Right
e2e_wait "  10    4"
e2e_keys -l "Grün "
e2e_wait "REGS     Grün EQU  \$1000"
e2e_expect_row 1 "  15    4"

# Ins switches to overwrite; Home and typing replace the first characters.
e2e_keys Insert Home
e2e_wait "Overwrite"
e2e_keys -l "xy"
e2e_wait "xyGS     Grün EQU"

# Down to the bottom row and one more: the text scrolls up by a line.
for _ in $(seq 1 20); do e2e_keys Down; done
e2e_wait "   3   24"
e2e_expect_row 2 "; Es blinkt mit Port B"
e2e_expect_row 25 "$(sed -n 25p "$WORK/run/ASMDEMO.KTF" | tr -d '\r' | cut -c1-30)"

# Control keys reach the editor as they are: ^Y deletes the cursor's line, ^Q C goes
# to the end of the text.
e2e_keys C-y
e2e_wait "   1   24"
e2e_expect_row 24 "$(sed -n 25p "$WORK/run/ASMDEMO.KTF" | tr -d '\r' | cut -c1-30)"
e2e_keys C-q c
e2e_wait "   1   45"

e2e_keys F10
e2e_wait "TUKO-Editor : Textfile wird nicht gespeichert ? (j/ )"
e2e_keys j
e2e_wait "[2.2d]"
[ "$(md5sum < "$WORK/run/ASMDEMO.KTF")" = "$before" ] || e2e_fail "the file was changed"

e2e_keys q
e2e_wait_exit 0
echo "edit example: ok"
