#!/bin/bash
# The assembler benchmark: times the whole `tukoc asm` process on generated sources.
#
#   bash bench/assembler/run_asm_bench.sh BIN_DIR [RUNS]
#
# BIN_DIR holds tukoc and asm_source_gen (a Release build with -DTUKO_BENCH=ON).
# Prints, for each source, its lines, the median and the best wall time of RUNS runs (the
# whole process, start-up and writing the code file included), lines per second and
# nanoseconds a line at the median, the peak memory (of one more run) and the code bytes
# produced; then the figures the targets are about, from the medians. The machine may be
# shared: the median is the figure to quote. A run is timed from the shell's own clock
# just before tukoc starts to just after it ends, so no other program's start-up is in
# the figure; the peak memory comes from one more run under /usr/bin/time. The sources
# and code files lie in a new directory under TMPDIR (default /tmp); the code file is
# written as tukoc always writes it, flushed to the disk before it replaces the old one.
set -eu
bin=${1:?usage: run_asm_bench.sh BIN_DIR [RUNS]}
runs=${2:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

printf '         NOP\r\n' > "$work/EMPTY.KTF"
"$bin/asm_source_gen" code > "$work/CODE.KTF"
"$bin/asm_source_gen" mix 200000 > "$work/MIX200K.KTF"
"$bin/asm_source_gen" mix 2000000 > "$work/MIX2M.KTF"
"$bin/asm_source_gen" labels 50000 > "$work/LABELS.KTF"
"$bin/asm_source_gen" labels 10000 > "$work/LABELS10K.KTF"
"$bin/asm_source_gen" numbers 50000 > "$work/NUMBERS.KTF"
"$bin/asm_source_gen" plain 200000 > "$work/PLAIN200K.KTF"
"$bin/asm_source_gen" plain 2000000 > "$work/PLAIN2M.KTF"

sources="EMPTY CODE MIX200K MIX2M LABELS LABELS10K NUMBERS PLAIN200K PLAIN2M"
# The runs go round the sources, one run of each a round, so a slower phase of a shared
# machine falls on all of them alike and the ratios between them hold.
for i in $(seq "$runs"); do
  for name in $sources; do
    start=${EPOCHREALTIME/[.,]/}
    "$bin/tukoc" asm "$work/$name.KTF" > "$work/$name.out" || { cat "$work/$name.out"; exit 1; }
    end=${EPOCHREALTIME/[.,]/}
    echo $(( (end - start) * 1000 )) >> "$work/$name.times"
  done
done

printf '%-12s %9s %9s %9s %12s %8s %9s %9s\n' source lines median best lines/s ns/line maxKB codeB
for name in $sources; do
  src="$work/$name.KTF"
  lines=$(wc -l < "$src")
  /usr/bin/time -f '%M' -o "$work/time" "$bin/tukoc" asm "$src" > /dev/null
  mem=$(cat "$work/time")
  median=$(sort -n "$work/$name.times" | awk '{ t[NR] = $1 } END { print t[int((NR + 1) / 2)] }')
  best=$(sort -n "$work/$name.times" | head -1)
  bytes=$(sed -n 's/.*Codedatei mit \([0-9]*\) Bytes.*/\1/p' "$work/$name.out")
  rate=$(( lines * 1000000000 / median ))
  seconds() { awk -v ns="$1" 'BEGIN { printf "%.4f", ns / 1e9 }'; }
  printf '%-12s %9d %9s %9s %12s %8d %9s %9s\n' "$name" "$lines" "$(seconds "$median")" \
    "$(seconds "$best")" "$rate" $((median / lines)) "$mem" "$bytes"
  echo "$name $lines $median $mem" >> "$work/summary"
done

# The targets: 10 million lines a second on MIX200K; MIX2M as fast a line (linear);
# LABELS within 2x of MIX200K a line, and as fast a line as with a fifth of its labels
# (LABELS10K); the memory of PLAIN2M no more than PLAIN200K's
# (it grows with code and symbols, not with lines). EMPTY, a source of one line, is the
# fixed cost of a run: starting the process and writing the code file safely. CODE holds
# only instruction lines, which a 64 KiB image allows no more of; a LABELS line is also
# set against one of them. NUMBERS is LABELS with numbers for the labels: its lines
# against MIX200K's are the part of the LABELS figure that is line work, not labels.
awk '{ ns[$1] = $3 / $2; t[$1] = $3; lines[$1] = $2; kb[$1] = $4 }
  END {
    printf "\nEMPTY    %.1f ms: start-up and code file\n", t["EMPTY"] / 1e6
    printf "MIX200K  %.1f M lines/s (target 10); %.1f M without the fixed cost\n",
      1000 / ns["MIX200K"], lines["MIX200K"] * 1000 / (t["MIX200K"] - t["EMPTY"])
    printf "MIX2M / MIX200K     %.2f a line (linear: about 1 or below)\n", ns["MIX2M"] / ns["MIX200K"]
    printf "LABELS / MIX200K    %.2f a line (target 2 at most)\n", ns["LABELS"] / ns["MIX200K"]
    printf "NUMBERS / MIX200K   %.2f a line (the LABELS lines without labels: their line work)\n",
      ns["NUMBERS"] / ns["MIX200K"]
    big = (t["LABELS"] - t["EMPTY"]) / lines["LABELS"]
    small = (t["LABELS10K"] - t["EMPTY"]) / lines["LABELS10K"]
    printf "LABELS / LABELS10K  %.2f a line without the fixed cost (linear in labels: about 1)\n",
      big / small
    code = (t["CODE"] - t["EMPTY"]) / lines["CODE"]
    printf "LABELS / CODE       %.2f a line without the fixed cost (a label line against an instruction line)\n",
      big / code
    printf "PLAIN2M / PLAIN200K %.2f peak memory (target about 1)\n", kb["PLAIN2M"] / kb["PLAIN200K"]
  }' "$work/summary"
