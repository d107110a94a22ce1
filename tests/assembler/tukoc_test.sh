#!/usr/bin/env bash
# tukoc asm: message lines in UTF-8, the FILE:LINE line on an error, exit codes 0/1/2.
source "$(dirname "$0")/../support/script.sh" "$1"

printf 'ORG $8000\r\nSTART LDAA #1\r\nEND\r\n' > GOOD.KTF
out=$("$BIN/tukoc" asm GOOD.KTF) || fail "good source: exit $?"
[ "$out" = "0 Fehler   Codedatei mit 2 Bytes erzeugt" ] || fail "good source said: $out"
[ -f GOOD.KBF ] || fail "no GOOD.KBF"
cp GOOD.KBF before.kbf

# Without its extension the source is found as .KTF; the success line goes to standard
# output, nothing to standard error.
out=$("$BIN/tukoc" asm GOOD 2> err) || fail "GOOD without extension: exit $?"
[ "$out" = "0 Fehler   Codedatei mit 2 Bytes erzeugt" ] || fail "GOOD said: $out"
[ ! -s err ] || fail "standard error on success: $(cat err)"

printf 'ORG $8000\r\nNOP\r\nLDAA 5,Z\r\n' > GOOD.KTF
set +e; out=$("$BIN/tukoc" asm GOOD.KTF 2>&1 > stdout); rc=$?; set -e
[ $rc = 1 ] || fail "error source: exit $rc"
[ ! -s stdout ] || fail "diagnostics on standard output: $(cat stdout)"
[ "$(echo "$out" | head -1)" = "$WORK/GOOD.KTF:3: Indizierung falsch" ] || fail "first line: $out"
echo "$out" | grep -qx "Fehler in Zeile : 3" || fail "no message lines: $out"
cmp -s GOOD.KBF before.kbf || fail "the old code file was changed"

# Assembles a source that must fail: exit 1, and EXPECTED as the first line on standard
# error.
fails_with() {  # SOURCE EXPECTED WHAT
  set +e; out=$("$BIN/tukoc" asm "$1" 2>&1 > /dev/null); rc=$?; set -e
  [ $rc = 1 ] || fail "$3: exit $rc"
  [ "$(echo "$out" | head -1)" = "$2" ] || fail "$3: $out"
}

# An error inside an include file names that file and its line.
printf 'NOP\r\nFOO BAR\r\n' > PART.KTF
printf 'NOP\r\nINCL PART.KTF\r\n' > MAIN.KTF
fails_with MAIN.KTF "$WORK/PART.KTF:2: unbekannte Anweisung" "include"

# A forward reference that fails at the end is shown at the line that made it.
printf 'NOP\r\nJMP NOWHERE\r\n' > PART2.KTF
printf 'NOP\r\nNOP\r\nINCL PART2.KTF\r\nJMP ALSONOT\r\n' > MAIN2.KTF
fails_with MAIN2.KTF "$WORK/PART2.KTF:2: NOWHERE nicht deklariert" "fixup"
# Of two include files, the one that holds the failing reference is named.
printf 'NOP\r\nNOP\r\nJMP NOTHERE\r\n' > PART3.KTF
printf 'INCL PART3.KTF\r\nINCL PART.KTF\r\n' > MAIN3.KTF
printf 'NOP\r\nNOP\r\n' > PART.KTF
fails_with MAIN3.KTF "$WORK/PART3.KTF:3: NOTHERE nicht deklariert" "fixup in the first include"

# The EEPROM-area warning is a printed message, umlauts come out in UTF-8.
printf 'ORG $B600\r\nNOP\r\n' > EE.KTF
out=$("$BIN/tukoc" asm EE.KTF) || fail "eeprom: exit $?"
echo "$out" | grep -q "Warnung: Code im EEPROM-Bereich" || fail "no warning: $out"
printf 'NOP\r\nORG 0\r\n' > BACK.KTF
set +e; out=$("$BIN/tukoc" asm BACK.KTF 2>&1); rc=$?; set -e
[ $rc = 1 ] || fail "org backwards: exit $rc"
echo "$out" | grep -q "ORG rückwärts nicht erlaubt" || fail "no UTF-8 message: $out"

out=$("$BIN/tukoc" --help) || fail "--help: exit $?"
echo "$out" | grep -q "^usage: tukoc asm FILE.KTF" || fail "--help said: $out"

set +e
"$BIN/tukoc" asm NOSUCH > /dev/null 2>&1; [ $? = 2 ] || fail "missing file without extension"
"$BIN/tukoc" asm NOSUCH.KTF > /dev/null 2>&1; [ $? = 2 ] || fail "missing file"
"$BIN/tukoc" > /dev/null 2>&1; [ $? = 2 ] || fail "no arguments"
"$BIN/tukoc" asm GOOD.KTF extra > /dev/null 2>&1; [ $? = 2 ] || fail "too many arguments"
set -e
echo "tukoc: ok"
