#!/usr/bin/env bash
# Installs what building and testing TUKO needs on a Debian machine, when missing; the
# packages named as arguments too.
set -euo pipefail
pkgs=(build-essential cmake ninja-build pkg-config libncurses-dev
      googletest libgtest-dev libgmock-dev libbenchmark-dev tmux
      binutils-m68hc1x libmpfr-dev "$@")
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y "${missing[@]}"
fi
