# TASK: the main program shows "Zaehler: N" over and over while the task counts: N
# never goes down and has grown by the end (the last line is cut off by the time limit).
/^Zaehler: [0-9]+$/ {
  n = $2 + 0
  if (count && n < last) { print "line " NR ": the counter went down"; bad = 1; exit 1 }
  if (!count) first = n
  last = n
  count++
}
END {
  if (bad) exit 1
  if (count < 10) { print count " counter lines, not at least 10"; exit 1 }
  if (last <= first) { print "the counter did not count: " first " to " last; exit 1 }
}
