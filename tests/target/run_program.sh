#!/usr/bin/env bash
# One row of the program table: translates SOURCE with tukoc (KIND pascal, basic or asm),
# runs the code file with tuko-board --run and compares what the program wrote with
# EXPECTED.OUT. Beside EXPECTED.OUT may lie EXPECTED.IN (the keyboard), EXPECTED.ARGS
# (more options for tuko-board, e.g. --max-seconds 2) and EXPECTED.EXIT (the exit code
# tuko-board must give, 0 when missing). A failing row names the source and shows a diff.
# A program whose text depends on how long the run-time entries take has EXPECTED.AWK
# in place of EXPECTED.OUT: an awk program that reads the text and exits with 0 when it
# shows what the program must do (and says what is wrong otherwise).
set -uo pipefail
BIN=${1:?usage: run_program.sh BIN_DIR KIND SOURCE EXPECTED}
KIND=${2:?usage: run_program.sh BIN_DIR KIND SOURCE EXPECTED}
SOURCE=${3:?usage: run_program.sh BIN_DIR KIND SOURCE EXPECTED}
EXPECTED=${4:?usage: run_program.sh BIN_DIR KIND SOURCE EXPECTED}
WORK=$(mktemp -d /tmp/tuko-program-XXXXXX)
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAIL $SOURCE: $*" >&2; exit 1; }

name=$(basename "$SOURCE")
[ -f "$EXPECTED.OUT" ] || [ -f "$EXPECTED.AWK" ] ||
  fail "$EXPECTED.OUT is missing: what the program must write"
cp "$SOURCE" "$WORK/$name"
(cd "$WORK" && "$BIN/tukoc" "$KIND" "$name" > "$WORK/translation" 2>&1) ||
  fail "tukoc $KIND: $(cat "$WORK/translation")"

input=/dev/null
[ -f "$EXPECTED.IN" ] && input="$EXPECTED.IN"
args=()
[ -f "$EXPECTED.ARGS" ] && read -r -a args < "$EXPECTED.ARGS"
want=0
[ -f "$EXPECTED.EXIT" ] && read -r want < "$EXPECTED.EXIT"

"$BIN/tuko-board" --run "$WORK/${name%.*}.KBF" "${args[@]}" < "$input" > "$WORK/out" 2> "$WORK/err"
code=$?
if [ -f "$EXPECTED.AWK" ]; then
  if ! awk -f "$EXPECTED.AWK" "$WORK/out"; then
    cat "$WORK/out" "$WORK/err" >&2
    fail "the output is not what $(basename "$EXPECTED.AWK") asks for"
  fi
elif ! diff -u --label "$name: expected" --label "$name: written" "$EXPECTED.OUT" "$WORK/out"; then
  cat "$WORK/err" >&2
  fail "the output differs"
fi
[ "$code" = "$want" ] || fail "exit $code, expected $want: $(cat "$WORK/err")"
echo "$name: ok"
