#!/bin/bash
# The assembler against GNU m68hc11-as (Debian's binutils-m68hc1x) on the same
# instruction lines: a source of LINES lines that both assemblers read alike (decimal
# operands, memory operands above $FF so that both take the extended form), written in
# each one's syntax. Both must give the same bytes; then each whole process runs RUNS
# times, one run of each a round, and the medians are printed with the lines a second.
#
#   bash bench/assembler/run_gas_bench.sh BIN_DIR [RUNS] [LINES]
#
# The last line printed is "gas LINES TUKO_US GAS_US" for bench/run.
set -eu
. "$(dirname "$0")/../timing.sh"
bin=$(cd "${1:?usage: run_gas_bench.sh BIN_DIR [RUNS] [LINES]}" && pwd)
runs=${2:-9}
lines=${3:-20000}
command -v m68hc11-as > /dev/null || "$(dirname "$0")/../../scripts/setup-deps.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The instruction lines, a cycle of loads, stores, arithmetic, stack and jumps; a
# second operand varies with the line so no two rounds are alike.
awk -v lines="$lines" -v tuko="$work/SAME.KTF" -v gas="$work/same.s" 'BEGIN {
  n = split("LDAA #%d|LDAB #%d|LDX #%d|LDY #%d|STAA %d|STAB %d|STX %d|LDD %d|" \
            "ADDD #%d|ADDA %d,X|SUBB %d,Y|CPD #%d|CPX %d|INX|DEY|ABA|PSHA|PULB|TSX|" \
            "XGDX|JSR %d|NOP|LSLD|MUL|STY %d|ORAA %d,X|EORB #%d|BITA %d", op, "|")
  printf "         ORG  0\r\n" > tuko
  for (i = 0; i < lines; i++) {
    f = op[i % n + 1]
    v = (f ~ /,[XY]/) ? i % 256 : (f ~ /^(LDAA|LDAB|EORB) #/) ? i % 256 : 256 + (i * 7) % 60000
    line = sprintf(f, v)
    printf "         %s\r\n", line > tuko
    printf "\t%s\n", tolower(line) > gas
  }
  printf "         END\r\n" > tuko
}'
(cd "$work" && "$bin/tukoc" asm SAME.KTF > tuko.out) || { cat "$work/tuko.out"; exit 1; }
m68hc11-as -o "$work/same.o" "$work/same.s"
m68hc11-objcopy -O binary -j .text "$work/same.o" "$work/same.bin"
tail -c +129 "$work/SAME.KBF" | head -c "$(stat -c %s "$work/same.bin")" > "$work/tuko.bin"
cmp -s "$work/tuko.bin" "$work/same.bin" || { echo "the two assemblers give different bytes" >&2; exit 1; }

for i in $(seq "$runs"); do
  timed "$work/tuko.times" "$bin/tukoc" asm "$work/SAME.KTF"
  timed "$work/gas.times" m68hc11-as -o "$work/same.o" "$work/same.s"
done
t=$(median "$work/tuko.times")
g=$(median "$work/gas.times")
bytes=$(stat -c %s "$work/same.bin")
printf '%-10s %7s %7s %10s %10s %12s %12s\n' source lines bytes tukoc_us gas_us tukoc_lines/s gas_lines/s
printf '%-10s %7d %7d %10d %10d %12d %12d\n' SAME "$lines" "$bytes" "$t" "$g" \
  $((lines * 1000000 / t)) $((lines * 1000000 / g))
echo "gas $lines $t $g"
