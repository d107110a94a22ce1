#!/usr/bin/env bash
# tukoc against hostile files: a source named like its code file, a file-size limit.
source "$(dirname "$0")/../support/script.sh" "$1"

# The code file would be the source itself: refused, the source kept.
printf 'NOP\r\n' > self.kbf
set +e; out=$("$BIN/tukoc" asm self.kbf 2>&1); rc=$?; set -e
[ $rc = 2 ] || fail "own source: exit $rc: $out"
echo "$out" | grep -q "Codefile wäre die Quelldatei selbst" || fail "own source said: $out"
[ "$(cat self.kbf)" = "$(printf 'NOP\r')" ] || fail "the source was overwritten"

# A file-size limit below the code file: "Schreibfehler", the old code file kept, no
# temporary file left behind, and no death by signal.
{ printf 'ORG $8000\r\n'; for i in $(seq 1 300); do printf 'DS 100\r\n'; done; } > BIG.KTF
printf 'old' > BIG.KBF
set +e; out=$(ulimit -f 8; "$BIN/tukoc" asm BIG.KTF 2>&1); rc=$?; set -e
[ $rc = 2 ] || fail "file-size limit: exit $rc: $out"
echo "$out" | grep -q "Schreibfehler" || fail "file-size limit said: $out"
[ "$(cat BIG.KBF)" = old ] || fail "the old code file was changed"
[ -z "$(ls -A | grep -v -x -e self.kbf -e BIG.KTF -e BIG.KBF)" ] || fail "left behind: $(ls -A)"
echo "tukoc faults: ok"
