#!/usr/bin/env bash
# tuko-board --run: a program assembled by tukoc runs headless on the virtual board; its
# text comes on standard output, standard input is its keyboard, and the exit code
# says how it ended: 0 its end, 1 a stop (here a breakpoint), 3 the emulated time up.
set -euo pipefail
BIN=${1:?usage: run_test.sh BIN_DIR EXAMPLES_DIR}
EXAMPLES=${2:?usage: run_test.sh BIN_DIR EXAMPLES_DIR}
WORK=$(mktemp -d /tmp/tuko-run-XXXXXX)
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cp "$EXAMPLES/HALLO.KTF" "$WORK/"
printf '%s\r\n' \
  "         ORG \$A000" \
  "START    JSR \$8033        READCHR" \
  "         JSR \$8021        WRITECHR: the key back" \
  "         JSR \$8033" \
  "         JSR \$8021" \
  "         RTS" \
  "         END" > "$WORK/ECHO.KTF"
printf '%s\r\n' "         ORG \$A000" "START    NOP" "         BKPT #7" "         RTS" \
  "         END" > "$WORK/STOP.KTF"
printf '%s\r\n' "         ORG \$A000" "LOOP     BRA LOOP" "         END" > "$WORK/LOOP.KTF"
for f in HALLO ECHO STOP LOOP; do
  (cd "$WORK" && "$BIN/tukoc" asm "$f.KTF" > /dev/null) || fail "tukoc asm $f.KTF"
done

# The program's text, UTF-8, the board's line end as one LF; exit 0 at its end.
out=$("$BIN/tuko-board" --run "$WORK/HALLO.KBF" < /dev/null) || fail "HALLO exit $?"
[ "$out" = "Hallo, TUKO!" ] || fail "HALLO wrote \"$out\""

# Standard input is the keyboard: an umlaut typed in UTF-8 comes back in UTF-8.
out=$(printf 'ä!' | "$BIN/tuko-board" --run "$WORK/ECHO.KBF") || fail "ECHO exit $?"
[ "$out" = "ä!" ] || fail "ECHO wrote \"$out\""

# A breakpoint stops the program: exit 1, the registers and the BKPT at $A001 shown.
set +e
out=$("$BIN/tuko-board" --run "$WORK/STOP.KBF" < /dev/null)
code=$?
set -e
[ $code = 1 ] || fail "STOP exit $code"
case "$out" in *"A001: 4B 07"*) ;; *) fail "STOP wrote \"$out\"" ;; esac

# A program without end: exit 3 once the emulated second is over.
set +e
"$BIN/tuko-board" --run "$WORK/LOOP.KBF" --max-seconds 1 < /dev/null > /dev/null 2>&1
code=$?
set -e
[ $code = 3 ] || fail "LOOP exit $code"

# S19 and HEX files run as the KBF does, converted in memory as tukoc kbf converts them.
(cd "$WORK" && "$BIN/tukoc" srec HALLO.KBF > /dev/null && "$BIN/tukoc" ihex HALLO.KBF > /dev/null) ||
  fail "tukoc srec/ihex HALLO.KBF"
for f in HALLO.S19 HALLO.HEX hallo.s19; do
  [ -f "$WORK/$f" ] || cp "$WORK/HALLO.S19" "$WORK/$f"
  out=$("$BIN/tuko-board" --run "$WORK/$f" < /dev/null) || fail "$f exit $?"
  [ "$out" = "Hallo, TUKO!" ] || fail "$f wrote \"$out\""
done

# A bad S19 file (a check sum off by one on line 2) and a missing one: the message and
# exit code of tukoc kbf, and no run.
awk 'NR == 2 { c = substr($0, length($0) - 2, 2); n = sprintf("%02X", (("0x" c) + 1) % 256);
               $0 = substr($0, 1, length($0) - 3) n "\r" } { print }' "$WORK/HALLO.S19" > "$WORK/BAD.S19"
for f in BAD.S19 NONE.HEX; do
  set +e
  (cd "$WORK" && "$BIN/tukoc" kbf "$f" > /dev/null 2> "$WORK/tukoc.err")
  want=$?
  (cd "$WORK" && "$BIN/tuko-board" --run "$f" < /dev/null > "$WORK/out" 2> "$WORK/board.err")
  code=$?
  set -e
  [ $code = 2 ] && [ $want = 2 ] || fail "$f: tuko-board exit $code, tukoc kbf exit $want"
  [ ! -s "$WORK/out" ] || fail "$f ran: $(cat "$WORK/out")"
  diff <(sed 's/^tukoc: //' "$WORK/tukoc.err") <(sed 's/^tuko-board: //' "$WORK/board.err") ||
    fail "$f: tuko-board's message differs from tukoc kbf's"
  grep -q "^BAD.S19:2: \|NONE.HEX existiert nicht" "$WORK/board.err" || fail "$f: $(cat "$WORK/board.err")"
done

# A missing file: exit 2 with the board link's message.
set +e
"$BIN/tuko-board" --run "$WORK/NONE.KBF" < /dev/null > /dev/null 2> "$WORK/err"
code=$?
set -e
[ $code = 2 ] || fail "NONE exit $code"
grep -q "NONE.KBF" "$WORK/err" || fail "no message for the missing file"
echo "tuko-board --run: ok"
