#!/usr/bin/env bash
# tukoc srec, ihex and kbf: code to and from the formats other tools use. Bytes that
# m68hc11-objcopy turns into S19 and HEX come back as the same KBF image, and the files
# tukoc writes give objcopy the same bytes back.
source "$(dirname "$0")/../support/script.sh" "$1"
export LC_ALL=C
command -v m68hc11-objcopy > /dev/null ||
  fail "m68hc11-objcopy is missing (scripts/setup-deps.sh installs binutils-m68hc1x)"

# 300 bytes of code for $A010.
awk 'BEGIN { for (i = 0; i < 300; i++) printf "%c", (i * 37 + 11) % 256 }' > code.bin
# The image of a KBF file: its header count of bytes after the header record.
image() { head -c $((128 + $(od -An -tu2 -j2 -N2 "$1" | tr -d ' '))) "$1" | tail -c +129; }
header() { od -An -tx1 -N4 "$1" | tr -d ' '; }

for format in srec ihex; do
  m68hc11-objcopy -I binary -O $format --change-addresses 0xA010 code.bin from.$format
  out=$("$BIN/tukoc" kbf from.$format) || fail "tukoc kbf from objcopy's $format: exit $?"
  [ "$out" = "from.KBF: 300 Bytes ab \$A010" ] || fail "kbf from $format said: $out"
  [ "$(header from.KBF)" = "10a02c01" ] || fail "$format: header $(header from.KBF)"
  image from.KBF | cmp - code.bin || fail "$format: the image is not objcopy's bytes"

  "$BIN/tukoc" $format from.KBF back.$format > /dev/null || fail "tukoc $format: exit $?"
  m68hc11-objcopy -I $format -O binary back.$format back.bin
  cmp back.bin code.bin || fail "objcopy reads other bytes from tukoc's $format"
  rm -f from.KBF back.bin
done

# The default names: FILE.S19 and FILE.HEX beside the code file.
m68hc11-objcopy -I binary -O srec --change-addresses 0xA010 code.bin code.s19
"$BIN/tukoc" kbf code.s19 CODE.KBF > /dev/null
rm code.s19  # names are DOS names: CODE.S19 would be this file
"$BIN/tukoc" srec CODE.KBF > /dev/null && [ -f CODE.S19 ] || fail "no CODE.S19"
"$BIN/tukoc" ihex CODE.KBF > /dev/null && [ -f CODE.HEX ] || fail "no CODE.HEX"
grep -q $'^S9030000FC\r$' CODE.S19 && fail "S9 does not carry the load address"
grep -q $'^S903A0104C\r$' CODE.S19 || fail "no S9 with the load address: $(tail -1 CODE.S19)"
[ "$(tail -1 CODE.HEX)" = $':00000001FF\r' ] || fail "no HEX end record"

# A gap is filled with $FF and named.
printf 'S104A0037DDB\r\nS104A00086D5\r\nS9030000FC\r\n' > gap.s19
out=$("$BIN/tukoc" kbf gap.s19) || fail "gap: exit $?"
echo "$out" | grep -qx 'Lücke $A001..$A002 mit $FF gefüllt' || fail "gap said: $out"
[ "$(image gap.KBF | od -An -tx1 | tr -d ' ')" = "86ffff7d" ] || fail "gap image"

# Faults: exit 2, the line named, no file written.
printf 'S104A00086D5\r\nS104A00086D6\r\n' > bad.s19
set +e; err=$("$BIN/tukoc" kbf bad.s19 2>&1 > /dev/null); rc=$?; set -e
[ $rc = 2 ] || fail "bad check sum: exit $rc"
[ "$err" = "bad.s19:2: falsche Prüfsumme" ] || fail "bad check sum said: $err"
[ -e bad.KBF ] && fail "a KBF was written for a bad file"
: > empty.hex
set +e; err=$("$BIN/tukoc" kbf empty.hex 2>&1 > /dev/null); rc=$?; set -e
[ $rc = 2 ] && [ "$err" = "empty.hex: die Datei ist leer" ] || fail "empty file: $rc $err"

# A KBF whose header count the records cannot hold is not exported.
{ printf '\020\240\054\005'; head -c 124 /dev/zero; head -c 128 code.bin; } > short.kbf
set +e; err=$("$BIN/tukoc" srec short.kbf 2>&1 > /dev/null); rc=$?; set -e
[ $rc = 2 ] || fail "short KBF: exit $rc"
echo "$err" | grep -q "der Kopf nennt 1324 Bytes, die Datei enthält 128" || fail "short KBF said: $err"
[ -e short.S19 ] && fail "an S19 was written for a short KBF"
echo "interchange: ok"
