#!/usr/bin/env bash
# X with the fake board on a pty: the code file is chosen, the board booted through the
# real serial code, the code loaded and started with S; the board's log of what it
# received ends with exactly the code file's download and the start command.
source "$(dirname "$0")/harness.sh" "$1"

mkdir -p "$WORK/prog" "$WORK/run"
# Placeholders, not target programs.
e2e_pattern 256 7 17 > "$WORK/boot.img"
e2e_kbf "$WORK/prog/Boot6811.KBF" 0 "$WORK/boot.img"
e2e_pattern 200 5 3 > "$WORK/sys.img"
e2e_kbf "$WORK/prog/SYS6811.KBF" $((0x8000)) "$WORK/sys.img"
e2e_pattern 300 11 1 > "$WORK/demo.img"
e2e_kbf "$WORK/run/demo.kbf" $((0xA000)) "$WORK/demo.img"

# The code file's download: address, two full records, the last cut at the image's
# end (300 = 2 * 128 + 44), then the start command.
{
  printf '\000\240\000'
  for r in 0 1 2; do
    n=128; [ $r = 2 ] && n=44
    printf "\\001\\$(printf %03o $n)"
    head -c $((r * 128 + n)) "$WORK/demo.img" | tail -c $n
  done
  printf '\000\240\000\006'
} > "$WORK/expect"
# Speed byte, boot block, system download (3 + 130 + 74 + 4) and the code download.
TOTAL=$((1 + 256 + 211 + $(stat -c %s "$WORK/expect")))

# The board writes its log once it has taken that many bytes.
"$BIN/fakeboard" --link "$WORK/board" --log "$WORK/board.log" --stop-after "$TOTAL" \
  > "$WORK/fake.out" &
FAKE=$!
trap 'kill $FAKE 2>/dev/null || true; e2e_cleanup' EXIT
for ((i = 0; i < 50; i++)); do [ -e "$WORK/board" ] && break; sleep 0.1; done
[ -e "$WORK/board" ] || e2e_fail "the fake board did not start"

e2e_config "COM = 1" "PORT = $WORK/board" "MEMORY = RAM"
e2e_start
e2e_wait "[2.2d]"

e2e_run_first_code_file
e2e_expect_row 13 "S(tandalone"
e2e_expect_row 15 "N(icht starten"
e2e_start_standalone
e2e_expect_row 5 "[Code : E:\\DEMO.KBF]"
e2e_keys q
e2e_wait_exit 0

# The board takes its bytes at the line rate; wait for its log.
for ((i = 0; i < 300; i++)); do [ -e "$WORK/board.log" ] && break; sleep 0.1; done
kill -TERM $FAKE
wait $FAKE || true
[ -s "$WORK/board.log" ] || e2e_fail "the fake board logged nothing"

tail -c "$(stat -c %s "$WORK/expect")" "$WORK/board.log" | cmp - "$WORK/expect" ||
  { od -An -tx1 "$WORK/board.log" | tail -30 >&2; e2e_fail "the board did not get the code file as sent"; }
[ "$(stat -c %s "$WORK/board.log")" = "$TOTAL" ] ||
  e2e_fail "unexpected byte count $(stat -c %s "$WORK/board.log")"
echo "run in ram: ok"
