# TICKS: ten lines "Ticks: N", each N above the one before: the interrupt routine
# counts while the program waits and prints (how far depends on the entries' speed).
{
  if ($1 != "Ticks:" || $2 !~ /^[0-9]+$/) { print "line " NR ": " $0; bad = 1; exit 1 }
  if (NR > 1 && $2 + 0 <= last) { print "line " NR ": no more ticks than before"; bad = 1; exit 1 }
  last = $2 + 0
}
END { if (!bad && NR != 10) { print NR " lines, not 10"; exit 1 } }
