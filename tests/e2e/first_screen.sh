#!/usr/bin/env bash
# The first screen as TUKO starts, and Q ending the program.
source "$(dirname "$0")/harness.sh" "$1"

e2e_start
e2e_wait "[2.2d]"
e2e_expect_row 1 "┌─────"
e2e_expect_row 2 "│ TUKO: Edit  Pascal  Basic  Ass  Mon  eXec  Speichern  File  Quit [2.2d]"
e2e_expect_row 4 "│[Text : <leer>]"
e2e_expect_row 5 "│[Code : <leer>]"
e2e_expect_row 6 "└─────"
e2e_expect_row 10 "┌─────"
e2e_expect_row 17 "└─────"
[ "$(e2e_cursor)" = "77,1" ] || e2e_fail "cursor at $(e2e_cursor), not column 78 row 2"

# An unknown key only redraws; q quits with exit code 0.
e2e_keys z
e2e_keys q
e2e_wait_exit 0
echo "first screen: ok"
