#!/usr/bin/env bash
# Builds TUKO and starts it in this terminal.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DTUKO_TESTS=OFF >/dev/null
cmake --build build -j"$(nproc)"
exec build/bin/tuko
