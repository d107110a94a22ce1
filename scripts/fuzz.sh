#!/usr/bin/env bash
# Fuzzes the assembler for a while: builds its fuzz target with clang, libFuzzer and the
# sanitizers, then runs it from the examples and the inputs it kept before.
#
#   scripts/fuzz.sh [SECONDS]      (default 300)
#
# A failing input is left as build-fuzz/crash-*; run the target on it to see the fault:
#   build-fuzz/bin/assembler_fuzz build-fuzz/crash-...
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-300}
# clang with its sanitizer and libFuzzer run-time libraries.
scripts/setup-deps.sh clang libclang-rt-dev
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DTUKO_FUZZ=ON -DTUKO_SANITIZE=ON \
  -DTUKO_TESTS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build-fuzz --target assembler_fuzz
mkdir -p build-fuzz/corpus
cp -n examples/*.KTF build-fuzz/corpus/ 2> /dev/null || true
cd build-fuzz
# The target's files go to a folder of the run's own, removed however the run ends.
TMPDIR=$(mktemp -d "${TMPDIR:-/tmp}/tuko-fuzz-XXXXXX")
export TMPDIR
trap 'rm -rf "$TMPDIR"' EXIT
bin/assembler_fuzz -dict=../tests/fuzz/assembler.dict -max_len=4000 \
  -max_total_time="$seconds" -print_final_stats=1 corpus
