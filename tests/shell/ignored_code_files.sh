#!/usr/bin/env bash
# Trying the shipped examples in a checkout writes their code files beside them; git
# must not see those (and must still see the sources). Skipped outside a git checkout.
set -euo pipefail
SRC=${1:?usage: ignored_code_files.sh SOURCE_DIR}
cd "$SRC"
command -v git > /dev/null && git rev-parse --is-inside-work-tree > /dev/null 2>&1 || exit 77
count=0
for source in examples/*.KTF examples/*.PAS; do
  [ -e "$source" ] || continue
  code=${source%.*}.KBF
  git check-ignore -q "$code" || { echo "FAIL: $code would show in git status" >&2; exit 1; }
  git check-ignore -q "${source%.*}.kbf" || { echo "FAIL: lower-case code file not ignored" >&2; exit 1; }
  ! git check-ignore -q "$source" || { echo "FAIL: the source $source is ignored" >&2; exit 1; }
  count=$((count + 1))
done
[ "$count" -gt 0 ] || { echo "FAIL: no examples found" >&2; exit 1; }
echo "code files of $count examples ignored"
