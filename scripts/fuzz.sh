#!/usr/bin/env bash
# Fuzzes every input TUKO reads: builds the fuzz targets with clang, libFuzzer and the
# sanitizers, then runs each one for a fixed time from the seeds (the examples, the
# board's programs and the code files made from them) and the inputs it kept before.
# Fails when any target crashes, leaks, takes more than a second for one input or
# gives a sanitizer report.
#
#   scripts/fuzz.sh [-t SECONDS] [-j PARALLEL] [TARGET...]
#
#   -t  seconds each target runs (default TUKO_FUZZ_SECONDS, else 60)
#   -j  targets run at once (default TUKO_FUZZ_JOBS, else 1)
#   TARGET  assembler pascal basic config kbf interchange editor editor_keys filer
#           disassembler monitor (default all)
#
# A failing input is left as build-fuzz/crashes/TARGET-crash-... (or -leak-, -timeout-);
# run the target on it to see the fault: build-fuzz/bin/TARGET_fuzz FILE. Each run's
# output is in build-fuzz/logs/TARGET.log.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${TUKO_FUZZ_SECONDS:-60}
parallel=${TUKO_FUZZ_JOBS:-1}
while getopts "t:j:" opt; do
  case $opt in
    t) seconds=$OPTARG ;;
    j) parallel=$OPTARG ;;
    *) sed -n 2,17p "$0"; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
all=(assembler pascal basic config kbf interchange editor editor_keys filer disassembler monitor)
targets=("${@:-${all[@]}}")

# clang with its sanitizer and libFuzzer run-time libraries.
scripts/setup-deps.sh clang libclang-rt-dev
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DTUKO_FUZZ=ON -DTUKO_SANITIZE=ON \
  -DTUKO_TESTS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
jobs=${TUKO_JOBS:-$(nproc)}
cmake --build build-fuzz -j"$jobs" --target tukoc target_programs "${targets[@]/%/_fuzz}"

# The target's files go to a folder of the run's own, removed however the run ends; in
# memory where the machine has a RAM disk, since TUKO syncs every file it writes.
ram=${TMPDIR:-/tmp}
[ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ] && ram=/dev/shm
TMPDIR=$(mktemp -d "$ram/tuko-fuzz-XXXXXX")
export TMPDIR
trap 'rm -rf "$TMPDIR"' EXIT

# Seeds: the sources, the code files translated from them and the board's programs,
# and those as S-records and Intel HEX.
seeds=$TMPDIR/seeds
mkdir -p "$seeds/src" "$seeds/kbf" "$seeds/text"
cp examples/* target/*.KTF "$seeds/src/"
tukoc=$PWD/build-fuzz/bin/tukoc
(
  cd "$seeds/src"
  for f in *.KTF; do
    "$tukoc" basic "$f" > /dev/null 2>&1 || "$tukoc" asm "$f" > /dev/null 2>&1 || true
  done
  for f in *.PAS; do "$tukoc" pascal "$f" > /dev/null 2>&1 || true; done
)
cp "$seeds"/src/*.KBF build-fuzz/bin/*.KBF "$seeds/kbf/" 2> /dev/null || true
for f in "$seeds"/kbf/*.KBF; do
  build-fuzz/bin/tukoc srec "$f" "$seeds/text/$(basename "$f" .KBF).S19" > /dev/null 2>&1 || true
  build-fuzz/bin/tukoc ihex "$f" "$seeds/text/$(basename "$f" .KBF).HEX" > /dev/null 2>&1 || true
done

# What each target starts from, its word list and the longest input it is given.
seed_files() {
  case $1 in
    assembler) ls "$seeds"/src/*.KTF ;;
    pascal) ls "$seeds"/src/*.PAS ;;
    basic) ls examples/*.KTF ;;
    config) echo data/TUKOINFO.KTF ;;
    editor | editor_keys) ls examples/* ;;
    kbf | disassembler) ls "$seeds"/kbf/*.KBF ;;
    interchange) ls "$seeds"/text/* ;;
    monitor | filer) ;;
  esac
}
max_len() {
  case $1 in
    kbf) echo 8192 ;;
    disassembler) echo 1024 ;;
    monitor | filer) echo 2000 ;;
    *) echo 4000 ;;
  esac
}

# The paths are absolute: a target may work in a directory of its own.
out=$PWD/build-fuzz
run_target() {
  local t=$1 corpus=$out/corpus/$1 dict=()
  mkdir -p "$corpus" "$out/crashes" "$out/logs"
  seed_files "$t" | while read -r f; do cp -n "$f" "$corpus/" 2> /dev/null || true; done
  [ -f "tests/fuzz/$t.dict" ] && dict=(-dict="$PWD/tests/fuzz/$t.dict")
  # -timeout: one input may take a second; a leak or sanitizer report ends the run.
  if "$out/bin/${t}_fuzz" "${dict[@]}" -max_len="$(max_len "$t")" -timeout=1 \
      -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$out/crashes/$t-" \
      "$corpus" > "$out/logs/$t.log" 2>&1; then
    echo "fuzz $t: $(grep -ao 'number_of_executed_units: *[0-9]*' "$out/logs/$t.log" |
      grep -o '[0-9]*$') inputs, no finding"
  else
    echo "fuzz $t: FAILED, see build-fuzz/logs/$t.log"
    grep -aE "ERROR|SUMMARY|Test unit written|runtime error" "$out/logs/$t.log" | head -5
    return 1
  fi
}

failed=0
running=0
for t in "${targets[@]}"; do
  if [ "$running" -ge "$parallel" ]; then
    wait -n || failed=1
    running=$((running - 1))
  fi
  run_target "$t" &
  running=$((running + 1))
done
while [ "$running" -gt 0 ]; do
  wait -n || failed=1
  running=$((running - 1))
done
exit $failed
