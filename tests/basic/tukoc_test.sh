#!/usr/bin/env bash
# tukoc basic: every Basic example compiles; an error gives FILE:LINE: message and exit 1; a
# missing file exit 2; an undefined line is named without a line.
source "$(dirname "$0")/../support/script.sh" "$1"

for name in PORTB TASK TICKS DATEN TEXTE; do
  cp "$BIN/examples/$name.KTF" .
  out=$("$BIN/tukoc" basic "$name.KTF") || fail "$name: exit $?: $out"
  grep -qx "0 Fehler   Codedatei erzeugt" <<< "$out" || fail "$name said: $out"
  grep -qE "^[0-9]+ Bytes Code erzeugt$" <<< "$out" || fail "$name: no size: $out"
  [ -f "$name.KBF" ] || fail "$name: no code file"
done

printf '\r\n' > EMPTY.KTF
out=$("$BIN/tukoc" basic EMPTY.KTF) || fail "empty: exit $?"
grep -qx "26 Bytes Code erzeugt" <<< "$out" || fail "empty said: $out"

printf 'A = 1\r\nFOR I%% = 1 TO 2\r\nNEXT J%%\r\n' > BAD.KTF
set +e; out=$("$BIN/tukoc" basic BAD.KTF 2>&1); rc=$?; set -e  # diagnostics: standard error
[ $rc = 1 ] || fail "error source: exit $rc"
[ "$(echo "$out" | head -1)" = "$WORK/BAD.KTF:3: NEXT I% erwartet" ] || fail "first line: $out"
grep -qx "Fehler in Zeile : 3" <<< "$out" || fail "no message lines: $out"
[ ! -f BAD.KBF ] || fail "a code file after an error"

printf 'GOTO 999\r\n' > UNDEF.KTF
set +e; out=$("$BIN/tukoc" basic UNDEF.KTF 2>&1); rc=$?; set -e
[ $rc = 1 ] || fail "undefined line: exit $rc"
[ "$(echo "$out" | head -1)" = "$WORK/UNDEF.KTF: 999 nicht deklariert" ] || fail "undefined: $out"

printf 'A$ = "gro\xe1"\r\nA%% = B$\r\n' > UML.KTF
set +e; out=$("$BIN/tukoc" basic UML.KTF 2>&1); rc=$?; set -e
[ $rc = 1 ] || fail "umlaut source: exit $rc"
grep -q 'groß' <<< "$out" || fail "no UTF-8 source line: $out"

set +e; "$BIN/tukoc" basic NONE.KTF 2>/dev/null; rc=$?; set -e
[ $rc = 2 ] || fail "missing file: exit $rc"
echo "tukoc basic: ok"
