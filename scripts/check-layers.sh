#!/usr/bin/env bash
# Fails when a file in src/ includes a header of a subsystem that does not lie below it.
# Layers only look down: a folder may include its own headers and those of any folder of
# a lower rank, never one of its own rank or above.
set -euo pipefail
cd "$(dirname "$0")/../src"

declare -A rank=(
  [platform]=0
  [core]=1
  [vboard]=2 [codefile]=2 [filer]=2
  [frontend]=3 [editor]=3
  [assembler]=4 [boardlink]=4
  [pascal]=5 [basic]=5 [monitor]=5
  [shell]=6
)

status=0
for dir in */; do
  dir=${dir%/}
  if [[ -z ${rank[$dir]+x} ]]; then
    echo "src/$dir: folder without a layer; give it a rank in scripts/check-layers.sh"
    status=1
    continue
  fi
  while IFS=: read -r file line target; do
    [[ $target == "$dir" ]] && continue
    if [[ -z ${rank[$target]+x} ]] || (( rank[$target] >= rank[$dir] )); then
      echo "src/$file:$line: $dir (layer ${rank[$dir]}) includes $target/ (layer ${rank[$target]:-?})"
      status=1
    fi
  done < <(grep -rnoE '^#include "[a-z_]+/' "$dir" | sed -E 's/#include "([a-z_]+)\//\1/')
done
[[ $status == 0 ]] && echo "layers: every include looks down"
exit $status
