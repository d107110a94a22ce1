#!/usr/bin/env bash
# tukoc dis: a code file assembled by tukoc comes back one instruction a line with its
# address and bytes; ADDR and COUNT choose the part; bad files and addresses exit 2.
source "$(dirname "$0")/../support/script.sh" "$1"

printf 'ORG $A000\r\nLDAA #$41\r\nLOOP BRA LOOP\r\nLDY $10,X\r\nBKPT #3\r\nNOP\r\n' > P.KTF
"$BIN/tukoc" asm P.KTF > /dev/null || fail "assembling: exit $?"

out=$("$BIN/tukoc" dis P.KBF) || fail "dis: exit $?"
expected='A000: 86 41         LDAA    #$41                   .A
A002: 20 FE         BRA     $A002                   .
A004: 1A EE 10      LDY     $10,X                  ...
A007: 4B 03         =bkpt   #$03                   K.
A009: 01            NOP                            .'
[ "$out" = "$expected" ] || fail "whole file: $(printf '\n%s' "$out")"

out=$("$BIN/tukoc" dis P.KBF '$A004' 2) || fail "dis ADDR COUNT: exit $?"
[ "$(echo "$out" | wc -l)" = 2 ] || fail "COUNT 2 gave: $out"
echo "$out" | head -1 | grep -q '^A004: 1A EE 10      LDY     $10,X' || fail "ADDR \$A004 gave: $out"
out=$("$BIN/tukoc" dis P.KBF a007) || fail "dis ADDR without \$: exit $?"
[ "$(echo "$out" | wc -l)" = 2 ] || fail "from A007 gave: $out"

# Starting inside an instruction reads its operand byte as an opcode.
out=$("$BIN/tukoc" dis P.KBF A008) || fail "dis inside an instruction: exit $?"
echo "$out" | head -1 | grep -q '^A008: 03            FDIV' || fail "from A008 gave: $out"
# An instruction cut off by the image's end is shown as such.
printf 'ORG $B000\r\nLDX #$1234\r\n' > CUT.KTF
"$BIN/tukoc" asm CUT.KTF > /dev/null
# Cut the header's byte count from 3 to 2: the operand loses its last byte.
printf '\002' | dd of=CUT.KBF bs=1 seek=2 conv=notrunc 2> /dev/null
out=$("$BIN/tukoc" dis CUT.KBF) || fail "dis of a cut file: exit $?"
[ "$out" = 'B000: CE 12         LDX     (abgeschnitten)        ..' ] || fail "cut file gave: $out"

exits_2() {  # WHAT ARGS...
  local what=$1; shift
  set +e; "$BIN/tukoc" dis "$@" > out.txt 2> err.txt; rc=$?; set -e
  [ $rc = 2 ] || fail "$what: exit $rc"
  [ -s err.txt ] || fail "$what: no message"
  [ ! -s out.txt ] || fail "$what: printed $(cat out.txt)"
}
exits_2 "missing file" NONE.KBF
: > EMPTY.KBF
exits_2 "empty file" EMPTY.KBF
head -c 100 P.KBF > SHORT.KBF
exits_2 "file shorter than its header" SHORT.KBF
cp P.KBF BIG.KBF
printf '\377\001' | dd of=BIG.KBF bs=1 seek=2 conv=notrunc 2> /dev/null
exits_2 "byte count beyond the records" BIG.KBF
exits_2 "address before the image" P.KBF 9FFF
exits_2 "address past the image" P.KBF A00A
exits_2 "not an address" P.KBF A0G0
exits_2 "not a count" P.KBF A000 x
echo "tukoc dis: ok"
