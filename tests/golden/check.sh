#!/usr/bin/env bash
# Runs one golden session: the headless program with the arguments of NAME.args, and the
# screen it ends on compared with NAME.screen. Set GOLDEN_UPDATE=1 to write the screen instead
# (then read it against the layout before committing it).
set -euo pipefail
bin=$1
args_file=$2
screen_file=${args_file%.args}.screen
# An args file may name files of the source tree (the lessons) through $source_dir.
source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
eval "args=($(cat "$args_file"))"
status=0
"$bin" --headless "${args[@]}" --screen "$work/screen.txt" || status=$?
if [ "$status" -ne 0 ]; then
  echo "exit status $status" >&2
  exit 1
fi
if [ "${GOLDEN_UPDATE:-0}" = 1 ]; then
  cp "$work/screen.txt" "$screen_file"
  exit 0
fi
diff -u "$screen_file" "$work/screen.txt"
