#!/usr/bin/env bash
# Builds TUKO with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-deps.sh
cmake -S . -B build-test -G Ninja -DTUKO_SANITIZE=ON -DTUKO_BENCH=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
# TUKO_JOBS caps the parallel jobs on a shared machine; by default every core works.
jobs=${TUKO_JOBS:-$(nproc)}
cmake --build build-test -j"$jobs"
ctest --test-dir build-test --output-on-failure -j"$jobs"
# Each fuzz target briefly, so that a regression in reading outside input shows; at most
# three at a time on a shared machine.
fuzz_seconds=${TUKO_FUZZ_SECONDS:-20}
if [ "$fuzz_seconds" -gt 0 ]; then
  TUKO_JOBS=$jobs scripts/fuzz.sh -t "$fuzz_seconds" -j "$((jobs < 3 ? jobs : 3))"
fi
