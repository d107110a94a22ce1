#!/usr/bin/env bash
# COM = 0 in the real program: X talks to the virtual board inside TUKO. The boot ROM
# takes and echoes the boot block at 1200 baud; the boot block (a small loader of the
# test's own) switches to 9600, reports $00, takes the system file without a word and
# answers its start with $5A twice (the ready report and the monitor's first report);
# the code file follows, and S starts it.
source "$(dirname "$0")/harness.sh" "$1"

mkdir -p "$WORK/prog" "$WORK/run"
# The boot block at $0000, hand-assembled.
{
  printf '\316\020\000'          # 0000 LDX #$1000
  printf '\037\056\100\374'      # 0003 BRCLR $2E,X $40 *   the last echo has gone
  printf '\206\060\247\053'      # 0007 LDAA #$30 ; STAA $2B,X   9600 baud
  printf '\117\247\057'          # 000B CLRA ; STAA $2F,X       the loader's $00
  printf '\037\056\040\374'      # 000E BRCLR $2E,X $20 *   a byte
  printf '\246\057\201\006\046\366'  # 0012 LDAA $2F,X ; CMPA #$06 ; BNE $000E
  printf '\206\132'              # 0018 LDAA #$5A
  printf '\037\056\200\374\247\057'  # 001A BRCLR $2E,X $80 * ; STAA $2F,X
  printf '\037\056\200\374\247\057'  # 0020 the same again
  printf '\040\376'              # 0026 BRA *
} > "$WORK/boot.img"
head -c $((256 - $(stat -c %s "$WORK/boot.img"))) /dev/zero >> "$WORK/boot.img"
e2e_kbf "$WORK/prog/Boot6811.KBF" 0 "$WORK/boot.img"
# The system and the program: no $06 among their bytes, which the loader takes for the
# start command.
e2e_pattern 10 1 17 > "$WORK/sys.img"
e2e_kbf "$WORK/prog/SYS6811.KBF" $((0x8000)) "$WORK/sys.img"
e2e_pattern 40 2 65 > "$WORK/demo.img"
e2e_kbf "$WORK/run/demo.kbf" $((0xA000)) "$WORK/demo.img"

e2e_config "COM = 0" "MEMORY = RAM"
e2e_start
e2e_wait "[2.2d]"

e2e_run_first_code_file
e2e_start_standalone
e2e_keys q
e2e_wait_exit 0
echo "COM = 0: ok"
