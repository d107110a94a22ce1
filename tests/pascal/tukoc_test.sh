#!/usr/bin/env bash
# tukoc pascal: the code file and its report, the FILE:LINE line on an error, exit codes.
source "$(dirname "$0")/../support/script.sh" "$1"

printf 'PROGRAM P;\r\nBEGIN\r\nEND.\r\n' > GOOD.PAS
out=$("$BIN/tukoc" pascal GOOD.PAS) || fail "good source: exit $?"
[ "$out" = "$(printf '11 Bytes Code erzeugt\n0 Fehler, Codedatei gespeichert')" ] || fail "good source said: $out"
[ -f GOOD.KBF ] || fail "no GOOD.KBF"
# The image of the smallest program follows the 128-byte header.
[ "$(od -An -tx1 -j128 -N11 GOOD.KBF | tr -d ' \n')" = "ce1400df9e30ff0ffec739" ] || fail "wrong image"
cp GOOD.KBF before.kbf

printf 'PROGRAM P;\r\nVAR B: BYTE;\r\nBEGIN\r\n  B := '"'"'A'"'"' END.\r\n' > GOOD.PAS
set +e; out=$("$BIN/tukoc" pascal GOOD.PAS 2>&1); rc=$?; set -e  # diagnostics: standard error
[ $rc = 1 ] || fail "error source: exit $rc"
[ "$(echo "$out" | head -1)" = "$WORK/GOOD.PAS:4: Typenkonflikt" ] || fail "first line: $out"
echo "$out" | grep -qx "Fehler in Zeile : 4" || fail "no message lines: $out"
cmp -s GOOD.KBF before.kbf || fail "the old code file was changed"

# An error inside an include file names that file and its line; umlauts in UTF-8.
printf 'PROCEDURE Q;\r\nBEGIN\r\n  S := '"'"'abc\r\nEND;\r\n' > PART.PAS
printf 'PROGRAM P;\r\nVAR S: STRING;\r\n{$I PART.PAS }\r\nBEGIN END.\r\n' > MAIN.PAS
set +e; out=$("$BIN/tukoc" pascal MAIN.PAS 2>&1); rc=$?; set -e
[ $rc = 1 ] || fail "include: exit $rc"
[ "$(echo "$out" | head -1)" = "$WORK/PART.PAS:3: String überschreitet Zeilenende" ] || fail "include: $out"

set +e
"$BIN/tukoc" pascal NOSUCH.PAS > /dev/null 2>&1; [ $? = 2 ] || fail "missing file"
"$BIN/tukoc" pascal MAIN > /dev/null 2>&1; [ $? = 1 ] || fail "MAIN without extension: not found as MAIN.PAS"
"$BIN/tukoc" pascal > /dev/null 2>&1; [ $? = 2 ] || fail "no file"
set -e

# Every example that ships beside the binary compiles.
for ex in "$BIN"/examples/*.PAS; do
  cp "$ex" .
  "$BIN/tukoc" pascal "$(basename "$ex")" > /dev/null || fail "example $(basename "$ex")"
done
echo "tukoc pascal: ok"
