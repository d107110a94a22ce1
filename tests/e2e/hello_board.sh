#!/usr/bin/env bash
# The shipped configuration (COM = 0, the virtual board with TUKO's own board system):
# F picks the example HALLO.KTF, A assembles it, X boots the board, loads the program and
# starts it with H; its text appears on the screen and its end brings back the menu.
source "$(dirname "$0")/harness.sh" "$1"

mkdir -p "$WORK/run"
cp "$BIN/examples/HALLO.KTF" "$WORK/run/"

e2e_start
e2e_wait "[2.2d]"

e2e_keys f
e2e_wait "TUKO - Filer"
e2e_wait "<A>    HALLO.KTF"
e2e_keys a
e2e_wait "[Text : E:\\HALLO.KTF]"
e2e_keys a
e2e_wait "0 Fehler   Codedatei mit"
e2e_wait "[Code : E:\\HALLO.KBF]"

e2e_keys x
e2e_wait "Programm im RAM starten?" 300   # boot block at 1200 baud, the system at 9600
e2e_keys h
e2e_wait "Hallo, TUKO!" 100
e2e_wait "Taste ..."
e2e_keys Space
e2e_wait "[2.2d]"
e2e_keys q
e2e_wait_exit 0
echo "hello board: ok"
