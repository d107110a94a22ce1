#!/usr/bin/env bash
# F picks a Pascal example, P compiles it: the main screen shows the new code file.
# P on a program with an error shows the error box and leaves no code file chosen; E then
# opens the editor at the line of the error.
source "$(dirname "$0")/harness.sh" "$1"

mkdir -p "$WORK/run"
cp "$BIN/examples/BLINK.PAS" "$WORK/run/"
printf 'PROGRAM F;\r\nBEGIN\r\n  X := 1\r\nEND.\r\n' > "$WORK/run/FEHLER.PAS"

e2e_start
e2e_wait "[2.2d]"

e2e_keys f
e2e_wait "TUKO - Filer"
e2e_wait "<A>    BLINK.PAS"
e2e_keys a
e2e_wait "[Text : E:\\BLINK.PAS]"
e2e_keys p
e2e_wait "0 Fehler, Codedatei gespeichert"
e2e_wait "[Code : E:\\BLINK.KBF]"
[ -f "$WORK/run/BLINK.KBF" ] || e2e_fail "no code file written"

e2e_keys f
e2e_wait "TUKO - Filer"
e2e_wait "<C>    FEHLER.PAS"
e2e_keys c
e2e_wait "[Text : E:\\FEHLER.PAS]"
e2e_error_opens_editor p "Bezeichner unbekannt"

e2e_keys q
e2e_wait_exit 0
echo "compile pascal: ok"
