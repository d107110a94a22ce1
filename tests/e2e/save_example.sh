#!/usr/bin/env bash
# E, a line typed, F2: the file on disk holds the change, every line ends in CR LF, and
# TUKO is back at the main menu.
source "$(dirname "$0")/harness.sh" "$1"

lines=$(wc -l < "$BIN/examples/ASMDEMO.KTF")
source "$(dirname "$0")/editor_open.sh"

# A new first line: Enter at column 1 pushes the old one down.
e2e_keys Enter
e2e_wait "   1    2"
e2e_keys Up
e2e_keys -l "; geändert"
e2e_wait "  11    1"
e2e_keys F2
e2e_wait "[2.2d]"

f="$WORK/run/ASMDEMO.KTF"
head -c 12 "$f" | cmp -s - <(printf '; ge\x84ndert\r\n') || e2e_fail "first line not saved: $(head -1 "$f" | od -c | head -2)"
[ "$(wc -l < "$f")" -eq $((lines + 1)) ] || e2e_fail "line count changed"
[ "$(grep -c $'\r$' "$f")" -eq "$(wc -l < "$f")" ] || e2e_fail "a line without CR LF"
[ -z "$(ls -A "$WORK/run" | grep -v -e '^ASMDEMO.KTF$')" ] || e2e_fail "stray files: $(ls -A "$WORK/run")"

e2e_keys q
e2e_wait_exit 0
echo "save example: ok"
