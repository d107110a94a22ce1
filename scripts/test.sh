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
