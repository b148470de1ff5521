#!/usr/bin/env bash
# Runs one golden session: the headless program with the arguments of NAME.args, and the
# screen it ends on compared with NAME.screen.
#
# NAME.args holds the command line after --headless, one argument per line, taken exactly as
# written: no quoting, no expansion (a key script with blanks is one line; an empty line is an
# empty argument). The one exception: an argument that begins with the characters $source_dir
# has them replaced by the source tree's directory, so that a session can name its files (the
# lessons). With GOLDEN_UPDATE=1 the screen is written to NAME.screen instead; `make
# golden` does that for every session (then read the changes against the layout before
# committing them).
set -euo pipefail
bin=$1
args_file=$2
screen_file=${args_file%.args}.screen
source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mapfile -t args <"$args_file"
args=("${args[@]/#\$source_dir/$source_dir}")
status=0
"$bin" --headless "${args[@]}" --screen "$work/screen.txt" || status=$?
if [ "$status" -ne 0 ]; then
  echo "exit status $status (the arguments of $args_file are read one a line)" >&2
  exit 1
fi
if [ "${GOLDEN_UPDATE:-0}" = 1 ]; then
  cp "$work/screen.txt" "$screen_file"
  exit 0
fi
diff -u "$screen_file" "$work/screen.txt"
