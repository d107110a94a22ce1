# TASKS: one line of counts, each the one before or one more, from 0 (1 when the first
# overflow comes at once) up to 999 (1000 when it comes right after the last check of
# the loop): the program ends when the interrupt procedure has counted 1000 timer
# overflows. Then port B as the task set it, counting up by one, for at least 16 steps.
NR == 1 {
  for (i = 1; i <= NF; i++) {
    if ($i !~ /^[0-9]+$/ || (i > 1 && $i - $(i - 1) != 0 && $i - $(i - 1) != 1)) {
      print "count " i ": " $i " after " $(i - 1); bad = 1; exit 1
    }
  }
  if ($1 > 1 || $NF < 999 || $NF > 1000) { print "the counts run from " $1 " to " $NF; bad = 1; exit 1 }
  next
}
/^Port B:/ {
  for (i = 3; i <= NF; i++) {
    v = index("0123456789ABCDEF", substr($i, 1, 1)) * 16 + index("0123456789ABCDEF", substr($i, 2, 1)) - 17
    if (v != (port + 1) % 256) { print "port B " $i " after " sprintf("%02X", port); bad = 1; exit 1 }
    port = v
    steps++
  }
}
END {
  if (bad) exit 1
  if (steps < 16) { print "port B took only " steps " values"; exit 1 }
}
