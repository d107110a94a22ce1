# What the shell tests of the command-line programs share, sourced with the binary folder
# as first argument: strict mode (so no pipe into `grep -q` or `head`: a reader that ends
# early fails the pipe), BIN, a work folder of the test's own that is removed at exit and
# is the current directory, and fail.
set -euo pipefail
BIN=$(cd "${1:?usage: $(basename "$0") BIN_DIR}" && pwd)
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
cd "$WORK"
fail() { echo "FAIL: $*" >&2; exit 1; }
