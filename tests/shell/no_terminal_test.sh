#!/usr/bin/env bash
# TUKO without a terminal on standard input says so and ends with exit code 2.
set -uo pipefail
BIN=$(cd "${1:?usage: no_terminal_test.sh BIN_DIR}" && pwd)
out=$(timeout 20 "$BIN/tuko" < /dev/null 2>&1 > /dev/null)
rc=$?
[ $rc = 2 ] || { echo "FAIL: exit $rc: $out" >&2; exit 1; }
echo "$out" | grep -q "TUKO braucht ein Terminal" || { echo "FAIL: said: $out" >&2; exit 1; }
echo "no terminal: ok"
