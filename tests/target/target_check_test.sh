#!/usr/bin/env bash
# target-check on small system files assembled by tukoc: the entry table at $8000 and a
# body that ends right below CodeStart ($A000) passes; one byte more, or an entry that is
# no JMP, fails the check with a message that names the file.
set -euo pipefail
BIN=${1:?usage: target_check_test.sh BIN_DIR}
WORK=$(mktemp -d /tmp/tuko-check-XXXXXX)
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# A system file: 101 entries (the first one given as $1), then $2 bytes of body.
system() {
  {
    printf '         ORG  $8000\r\n'
    printf '         %s\r\n' "$1"
    for _ in $(seq 1 100); do printf '         JMP  $8000\r\n'; done
    printf '         DS   %d\r\n' "$2"
    printf '         END\r\n'
  } > "$WORK/$3.KTF"
  (cd "$WORK" && "$BIN/tukoc" asm "$3.KTF" > /dev/null) || fail "tukoc asm $3.KTF"
}
table=$((101 * 3))
system "JMP  \$8000" $((0x2000 - table)) FITS
system "JMP  \$8000" $((0x2000 - table + 1)) LARGE
system "NOP" 100 NOJMP

"$BIN/target-check" --system "$WORK/FITS.KBF" || fail "a system up to CodeStart was refused"
for name in LARGE NOJMP; do
  if "$BIN/target-check" --system "$WORK/$name.KBF" 2> "$WORK/err"; then
    fail "$name.KBF passed the check"
  fi
  grep -q "$name.KBF" "$WORK/err" || fail "no message for $name.KBF"
done
grep -q "1 more than fit below CodeStart \$A000" <("$BIN/target-check" --system "$WORK/LARGE.KBF" 2>&1) ||
  fail "the message does not say by how much LARGE.KBF is too large"
echo "target-check: ok"
