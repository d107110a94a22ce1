#!/bin/bash
# The Basic compiler benchmark: times the whole `tukoc basic` process on a generated
# program that fills the code space from CodeStart ($A000 by default) up to the top
# of memory, and on its first half, to show that the time grows with the size.
#
#   bash bench/basic/run_basic_bench.sh BIN_DIR [RUNS]
#
# Prints for each program its lines, the code bytes, the median and best wall time of
# RUNS runs (the whole process) and the peak memory of one more run under /usr/bin/time.
# The programs and code files lie in a new directory under TMPDIR (default /tmp).
set -eu
bin=${1:?usage: run_basic_bench.sh BIN_DIR [RUNS]}
runs=${2:-9}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One group of lines: assignments, a condition, a loop, output, strings, arrays, jumps.
# A group compiles to about 590 bytes; 40 groups reach $FE70 from $A000, the DATA-free
# program jumping over the internal EEPROM at $B600-$B7FF on the way.
program() {  # GROUPS
  awk -v groups="$1" 'BEGIN {
    printf "DIM T%%(9)\r\n"
    for (g = 1; g <= groups; g++) {
      printf "L%d: A%% = A%% + %d * B%% - T%%(3)\r\n", g, g
      printf "IF A%% > %d THEN X = X * 2.5 + SIN(X) ELSE X = X - 1\r\n", g
      printf "FOR I%% = 1 TO %d : T%%(I%% MOD 10) = I%% : NEXT I%%\r\n", g
      printf "PRINT \"Gruppe \"; %d; \" \"; X \\ 8 \\ 2\r\n", g
      printf "S$ = LEFT$(S$ + \"ab\", 10) + STR$(X)\r\n"
      printf "WHILE A%% < 100 : INC A%%, 3 : WEND\r\n"
      printf "ON A%% GOSUB L%d, L%d\r\n", g, g
      printf "REPEAT : DEC B%% : UNTIL (B%% < 0) OR (PEEK($1004) = 0)\r\n"
    }
    printf "END\r\n"
  }'
}
program 40 > "$work/FULL.KTF"
program 20 > "$work/HALF.KTF"

for name in HALF FULL; do
  for i in $(seq "$runs"); do
    start=${EPOCHREALTIME/[.,]/}
    "$bin/tukoc" basic "$work/$name.KTF" > "$work/$name.out" || { cat "$work/$name.out"; exit 1; }
    end=${EPOCHREALTIME/[.,]/}
    echo $(( end - start )) >> "$work/$name.times"
  done
  /usr/bin/time -f "%M" -o "$work/$name.mem" "$bin/tukoc" basic "$work/$name.KTF" > /dev/null
  lines=$(wc -l < "$work/$name.KTF")
  bytes=$(grep -o '^[0-9]* Bytes' "$work/$name.out" | cut -d' ' -f1)
  median=$(sort -n "$work/$name.times" | awk '{t[NR] = $1} END {print t[int((NR + 1) / 2)]}')
  best=$(sort -n "$work/$name.times" | head -1)
  printf '%-5s %6d lines %6d bytes  median %6d us  best %6d us  peak %6d KiB\n' \
    "$name" "$lines" "$bytes" "$median" "$best" "$(cat "$work/$name.mem")"
done
