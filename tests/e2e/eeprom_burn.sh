#!/usr/bin/env bash
# S with MEMORY = EEPR256 against the fake board's EEPROM programmer: the code file is
# chosen, the programmer sent as the bootstrap block, the code burned in chunks of 64
# bytes, and the start question answered with S. The board's EEPROM then holds exactly
# the code file's image, and its log ends with the chunks and the start answer.
source "$(dirname "$0")/harness.sh" "$1"

mkdir -p "$WORK/prog" "$WORK/run"
e2e_pattern 256 3 29 > "$WORK/prog.img"     # a placeholder, not the target program
e2e_kbf "$WORK/prog/EEPR256.KBF" 0 "$WORK/prog.img"
e2e_pattern 1000 13 5 > "$WORK/image"
e2e_kbf "$WORK/run/burn.kbf" $((0xA010)) "$WORK/image"

# Unpaced: a pty has no real drain, so echoes of a paced board would still be on their
# way when the programmer's pause after the block has run out.
# Speed byte, programmer, load address, 16 chunks of $40 and 64 bytes, the start answer.
TOTAL=$((1 + 256 + 2 + 16 * 65 + 1))
e2e_fakeboard --no-pace --programmer eeprom --eeprom-out "$WORK/eeprom.bin" --stop-after "$TOTAL"

e2e_config "COM = 1" "PORT = $WORK/board" "MEMORY = EEPR256" "DELAY = 50"
e2e_start
e2e_wait "[2.2d]"

e2e_keys s
e2e_wait "Welches Codefile ins EEprom brennen?"
e2e_keys a
e2e_wait "TUKO einschalten oder Reset-Impuls geben"
e2e_expect_row 12 "EEPROM-Programmierung"
e2e_expect_row 14 "<RET> oder ESC zum Abbruch"
e2e_keys Enter
e2e_wait "Daten korrekt übertragen" 200
e2e_expect_row 13 "Starten?         S(tandalone"
e2e_expect_row 14 "H(ostrechner"
e2e_expect_row 15 "N(icht starten"
e2e_keys s
e2e_wait "Programm als Standalone-Sytem gestartet...."
e2e_expect_row 5 "[Code : E:\\BURN.KBF]"
e2e_keys q
e2e_wait_exit 0

# The board may still be reading the start answer when TUKO has ended; wait for its log.
for ((i = 0; i < 300; i++)); do [ -e "$WORK/board.log" ] && break; sleep 0.1; done
e2e_fakeboard_stop
[ "$(stat -c %s "$WORK/eeprom.bin")" = 32768 ] || e2e_fail "the fake board wrote no EEPROM image"

# The 28C256 at $8000: the image from $A010 on.
cmp -n 1000 -i $((0xA010 - 0x8000)):0 "$WORK/eeprom.bin" "$WORK/image" ||
  e2e_fail "the EEPROM does not hold the code file's image"

# The line: speed byte, programmer, load address, 16 chunks ($40 and 64 bytes, the last
# one with 24 bytes of the record's padding), the start answer $FF.
{
  printf '\377'
  cat "$WORK/prog.img"
  printf '\240\020'
  { cat "$WORK/image"; head -c 24 /dev/zero | tr '\0' '\356'; } > "$WORK/chunks"
  for ((k = 0; k < 16; k++)); do
    printf '\100'
    head -c $(((k + 1) * 64)) "$WORK/chunks" | tail -c 64
  done
  printf '\377'
} > "$WORK/expect"
cmp "$WORK/board.log" "$WORK/expect" ||
  { od -An -tx1 "$WORK/board.log" | tail -10 >&2; e2e_fail "the board did not get the burn as sent"; }
echo "eeprom burn: ok"
