#!/usr/bin/env bash
# Lists the C++ files of the tree whose layout differs from what clang-format makes of them
# (.clang-format), one a line, and fails when there is any. Changes nothing.
#   scripts/check_format.sh          every tracked .cpp and .h
#   scripts/check_format.sh FILE...  just those
#   scripts/check_format.sh --diff   the changes clang-format would make, as a diff
# To apply it: clang-format -i $(git ls-files '*.cpp' '*.h')
set -euo pipefail
cd "$(dirname "$0")/.."
# The tree is laid out by Debian 12's clang-format, 14: later majors lay a few constructs out
# otherwise (a pointer to member, an empty brace initializer, a block on one line), so their
# verdict would be about the version, not the tree. With no clang-format 14 (Debian 13 has 19)
# the check is skipped (77) unless CLANG_FORMAT names a formatter to use all the same.
kept=14
major() { "$1" --version 2>/dev/null | grep -oE 'version [0-9]+' | grep -oE '[0-9]+$'; }
format=${CLANG_FORMAT:-}
if [ -z "$format" ]; then
  for candidate in clang-format "clang-format-$kept"; do
    command -v "$candidate" >/dev/null 2>&1 && [ "$(major "$candidate")" = "$kept" ] && format=$candidate && break
  done
fi
if [ -z "$format" ]; then
  command -v clang-format >/dev/null 2>&1 || { echo "check_format: no clang-format (Debian package clang-format)" >&2; exit 2; }
  echo "check_format: the layout is clang-format $kept's, and this is $(major clang-format): not checked" >&2
  exit 77
fi
command -v "$format" >/dev/null 2>&1 || { echo "check_format: no $format" >&2; exit 2; }
show_diff=0
if [ "${1:-}" = "--diff" ]; then
  show_diff=1
  shift
fi
if [ $# -gt 0 ]; then
  files=("$@")
else
  mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
fi
differ=0
for file in "${files[@]}"; do
  if ! "$format" --style=file "$file" | cmp -s - "$file"; then
    differ=$((differ + 1))
    if [ $show_diff -eq 1 ]; then
      "$format" --style=file "$file" | diff -u --label "a/$file" --label "b/$file" "$file" - || true
    else
      echo "$file"
    fi
  fi
done
[ $differ -eq 0 ] || { echo "check_format: $differ of ${#files[@]} files differ from .clang-format" >&2; exit 1; }
