#!/usr/bin/env bash
# M with the fake board on a pty: the monitor shows memory, changes a byte,
# disassembles, loads a program that holds a breakpoint code and starts it with G; the
# breakpoint report shows the registers and the =bkpt line, K continues the program to
# its end, Q goes back to the main menu.
source "$(dirname "$0")/harness.sh" "$1"

# Waits until the monitor's prompt stands alone on the last line written.
e2e_wait_prompt() {
  for ((i = 0; i < 100; i++)); do
    [ "$(e2e_screen | sed '/^$/d' | tail -1)" = "?" ] && return 0
    sleep 0.1
  done
  e2e_fail "no prompt"
}

mkdir -p "$WORK/prog" "$WORK/run"
e2e_pattern 256 7 17 > "$WORK/boot.img"      # placeholders, not target programs
e2e_kbf "$WORK/prog/Boot6811.KBF" 0 "$WORK/boot.img"
e2e_pattern 200 7 17 > "$WORK/sys.img"
e2e_kbf "$WORK/prog/SYS6811.KBF" $((0x8000)) "$WORK/sys.img"
# The fake board runs a program by a few codes of its own: $01 c shows c, $4B n is
# breakpoint n, $39 ends the program.
printf 'ORG $A100\r\nFCB 1,$4F\r\nBKPT #5\r\nFCB 1,$4B\r\nRTS\r\n' > "$WORK/run/PROG.KTF"
(cd "$WORK/run" && "$BIN/tukoc" asm PROG.KTF > /dev/null) || e2e_fail "PROG.KTF did not assemble"

e2e_fakeboard

e2e_config "COM = 1" "PORT = $WORK/board" "MEMORY = RAM"
e2e_start
e2e_wait "[2.2d]"

e2e_keys m
for ((i = 0; i < 200; i++)); do [ "$(e2e_row 1)" = "Monitor" ] && break; sleep 0.1; done
[ "$(e2e_row 1)" = "Monitor" ] || e2e_fail "the monitor did not open its screen"
e2e_expect_row 2 "?"

# Memory as the board holds it, then one byte changed and shown again.
e2e_keys "A000.A00F" Enter
e2e_wait "A000:  FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF"
e2e_wait_prompt
e2e_keys "A000:5A" Enter
e2e_wait "?A000:5A"
e2e_wait_prompt
e2e_keys "A000" Enter
e2e_wait "A000:  5A   Z"
e2e_wait_prompt

# Twenty lines of disassembly from $A000: the changed byte is DECB.
e2e_keys "A000Z" Enter
e2e_wait "A000: 5A            DECB"
# The listing ends after twenty lines with the prompt; a key before that would pause it.
e2e_wait "A037: FF FF FF      STX     \$FFFF"
e2e_wait_prompt

# Load the program and start it: it shows O, then stops at its breakpoint.
e2e_keys "LPROG.KBF" Enter
e2e_wait "Startadresse = A100"
e2e_wait_prompt
e2e_keys "A100G" Enter
e2e_wait "=bkpt   #\$05"
# The program's O stands where its output left the cursor, the report follows it.
e2e_screen | grep -q "^OA=0000  X=0000  Y=0000  S=00FF    S1 X1 H0 I1 N0 Z0 V0 C0$" ||
  e2e_fail "no O and register line in the breakpoint report"
e2e_screen | grep -qF "A102: 4B 05         =bkpt   #\$05" || e2e_fail "no =bkpt line at \$A102"

# K continues after the breakpoint: the program shows K and ends.
e2e_wait_prompt
e2e_keys K Enter
for ((i = 0; i < 100; i++)); do
  [ "$(e2e_screen | sed '/^$/d' | tail -2 | tr '\n' '|')" = "?K|K?|" ] && break
  sleep 0.1
done
[ "$(e2e_screen | sed '/^$/d' | tail -2 | tr '\n' '|')" = "?K|K?|" ] || e2e_fail "K did not run the program on"
e2e_keys Q Enter
e2e_wait "[2.2d]"
e2e_keys q
e2e_wait_exit 0

sleep 0.5
e2e_fakeboard_stop
# K sent the address after the breakpoint and the continue command; Q sent $05.
od -An -tx1 -v "$WORK/board.log" | tr -s ' \n' ' ' > "$WORK/board.hex"
grep -q " 00 a1 04 09 4b 05 $" "$WORK/board.hex" ||
  { tail -c 120 "$WORK/board.hex" >&2; e2e_fail "the board did not get K and Q as sent"; }
echo "monitor session: ok"
