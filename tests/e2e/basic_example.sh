#!/usr/bin/env bash
# F picks an example Basic program, B compiles it: the message box reports the code
# size and the main screen shows the new code file. B on a program with an error shows
# the error box and leaves no code file chosen; E then opens the editor at its line.
source "$(dirname "$0")/harness.sh" "$1"

mkdir -p "$WORK/run"
cp "$BIN/examples/PORTB.KTF" "$WORK/run/"

e2e_start
e2e_wait "[2.2d]"

e2e_keys f
e2e_wait "TUKO - Filer"
e2e_wait "<A>    PORTB.KTF"
e2e_keys a
e2e_wait "[Text : E:\\PORTB.KTF]"
e2e_expect_row 5 "[Code : <leer>]"

e2e_keys b
e2e_wait "0 Fehler   Codedatei erzeugt"
e2e_wait "[Code : E:\\PORTB.KBF]"
[ -f "$WORK/run/PORTB.KBF" ] || e2e_fail "no code file written"

printf 'A = 1\r\nB = 2\r\nNEXT\r\n' > "$WORK/run/FEHLER.KTF"
e2e_keys f
e2e_wait "TUKO - Filer"
e2e_wait "<A>    FEHLER.KTF"
e2e_keys a
e2e_wait "[Text : E:\\FEHLER.KTF]"
e2e_error_opens_editor b "NEXT ohne FOR"

e2e_keys q
e2e_wait_exit 0
echo "basic example: ok"
