# What the benchmark scripts share, sourced by them.

# Runs COMMAND once and appends its wall time in microseconds to FILE (the shell's own
# clock just before and after, so no other program's start-up is in the figure).
timed() {  # FILE COMMAND...
  local out=$1 start end
  shift
  start=${EPOCHREALTIME/[.,]/}
  "$@" > /dev/null 2>&1
  end=${EPOCHREALTIME/[.,]/}
  echo $((end - start)) >> "$out"
}

# The median of the numbers in FILE, one a line.
median() { sort -n "$1" | awk '{ t[NR] = $1 } END { print t[int((NR + 1) / 2)] }'; }
