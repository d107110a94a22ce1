#!/usr/bin/env bash
# F opens the filer; a file picked by its letter shows on the main screen as the chosen
# text or code file, and a subdirectory is entered by its digit.
source "$(dirname "$0")/harness.sh" "$1"

mkdir -p "$WORK/run/src"
printf 'x\r\n' > "$WORK/run/blink.ktf"
printf 'x' > "$WORK/run/blink.kbf"
printf 'x\r\n' > "$WORK/run/src/Main.pas"

e2e_start
e2e_wait "[2.2d]"

e2e_keys f
e2e_wait "TUKO - Filer"
e2e_expect_row 1 "╔════"
e2e_expect_row 2 "║ TUKO - Filer   Welche Datei auswählen ? <RET> = anderer Name"
e2e_expect_row 4 "║ E:"
e2e_expect_row 10 "║ <A>    blink.kbf"
e2e_expect_row 11 "║ <B>    blink.ktf"
e2e_expect_row 10 "<0>   src"   # E: is where TUKO started: a root, no ".."
e2e_keys b
e2e_wait "[Text : E:\\BLINK.KTF]"

e2e_keys f
e2e_wait "TUKO - Filer"
e2e_keys a
e2e_wait "[Code : E:\\BLINK.KBF]"
e2e_expect_row 4 "[Text : E:\\BLINK.KTF]"

# Into src by its digit, then the Pascal text by its letter.
e2e_keys f
e2e_wait "TUKO - Filer"
e2e_keys 0
e2e_wait "E:\\src"
e2e_expect_row 10 "<0>   .."
e2e_keys a
e2e_wait "[Text : E:\\SRC\\MAIN.PAS]"

e2e_keys q
e2e_wait_exit 0
echo "filer choose: ok"
