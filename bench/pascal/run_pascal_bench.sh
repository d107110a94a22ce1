#!/bin/bash
# The Pascal benchmark: the whole `tukoc pascal` process against Free Pascal's `fpc` on the
# same generated program, in the subset of the language both accept.
#
#   bash bench/pascal/run_pascal_bench.sh BIN_DIR [RUNS]
#
# BIN_DIR holds tukoc (a Release build). The program is as large as the board's code
# space allows (FULL) and half of it (HALF); each is compiled RUNS times by each
# compiler, one run of each a round, and the median wall time is printed with the
# ratio fpc / tukoc and the time per line. fpc runs as a user runs it (it compiles,
# assembles and links an executable). Debian's fp-compiler is installed first if fpc is
# missing.
set -eu
. "$(dirname "$0")/../timing.sh"
bin=${1:?usage: run_pascal_bench.sh BIN_DIR [RUNS]}
runs=${2:-5}
if ! command -v fpc > /dev/null; then
  apt-get update > /dev/null
  DEBIAN_FRONTEND=noninteractive apt-get install -y fp-compiler > /dev/null
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A program of N procedures, each with parameters, locals, FOR, IF, WHILE and arithmetic,
# and a main program that calls them all.
generate() {  # N
  local n=$1 i
  echo "PROGRAM BENCH;"
  echo "VAR G, H: INTEGER;"
  echo "    B: BYTE;"
  for ((i = 1; i <= n; i++)); do
    cat <<PAS
PROCEDURE P$i(X: INTEGER; VAR Y: INTEGER);
VAR I, K: INTEGER;
    C: BYTE;
BEGIN
  K := $i;
  C := 0;
  FOR I := 1 TO X DO
  BEGIN
    IF (I MOD 3 = 0) AND (K < 1000) THEN
      K := K + I * 2
    ELSE
      K := K - 1;
    WHILE K > 100 DO
      K := K DIV 2;
    C := C + 1
  END;
  Y := K + G - H
END;

PAS
  done
  echo "BEGIN"
  echo "  G := 1;"
  echo "  H := 2;"
  for ((i = 1; i <= n; i++)); do echo "  P$i($i, G);"; done
  echo "  B := 0"
  echo "END."
}

# As many procedures as the code space from \$A000 holds, and half as many.
full=50
generate $full > "$work/FULL.PAS"
generate $((full / 2)) > "$work/HALF.PAS"
sources="HALF FULL"
for name in $sources; do
  "$bin/tukoc" pascal "$work/$name.PAS" > "$work/$name.out" || { cat "$work/$name.out"; exit 1; }
  mkdir -p "$work/fpc-$name"
  fpc -v0 -FE"$work/fpc-$name" "$work/$name.PAS" > "$work/$name.fpc" 2>&1 ||
    { cat "$work/$name.fpc"; exit 1; }
done

for i in $(seq "$runs"); do
  for name in $sources; do
    timed "$work/$name.tuko" "$bin/tukoc" pascal "$work/$name.PAS"
    timed "$work/$name.fpct" fpc -v0 -FE"$work/fpc-$name" "$work/$name.PAS"
  done
done

printf '%-6s %7s %9s %12s %12s %8s %10s\n' source lines codeB tukoc_us fpc_us fpc/tuko ns/line
for name in $sources; do
  lines=$(wc -l < "$work/$name.PAS")
  bytes=$(sed -n 's/^\([0-9]*\) Bytes Code erzeugt.*/\1/p' "$work/$name.out")
  t=$(median "$work/$name.tuko")
  f=$(median "$work/$name.fpct")
  printf '%-6s %7d %9s %12d %12d %8s %10d\n' "$name" "$lines" "$bytes" "$t" "$f" \
    "$(awk -v f="$f" -v t="$t" 'BEGIN { printf "%.1f", f / t }')" $((t * 1000 / lines))
done
