#!/usr/bin/env bash
# Fails on any function of the program's own sources (not tests or benchmarks) longer than a
# screen: clang-tidy's readability-function-size, at 60 lines. A table of data written as one
# function says so at its line (NOLINT(readability-function-size), with the reason beside it).
#   scripts/check_function_size.sh BUILD   BUILD: a build folder with compile_commands.json
set -euo pipefail
build=$(cd "${1:?usage: check_function_size.sh BUILD}" && pwd)
cd "$(dirname "$0")/.."
tidy=${CLANG_TIDY:-clang-tidy}
command -v "$tidy" >/dev/null 2>&1 || { echo "check_function_size: no $tidy (Debian package clang-tidy)" >&2; exit 2; }
[ -f "$build/compile_commands.json" ] || { echo "check_function_size: no $build/compile_commands.json" >&2; exit 2; }
limit=60
# The files the build compiles, outside tests/ and bench/.
mapfile -t files < <(git ls-files -- '*.cpp' | grep -vE '^(tests|bench)/' |
  while read -r f; do grep -qF "\"file\": \"$PWD/$f\"" "$build/compile_commands.json" && echo "$f"; done)
[ ${#files[@]} -gt 0 ] || { echo "check_function_size: the build compiles none of the tree's files" >&2; exit 2; }
config="{Checks: '-*,readability-function-size', CheckOptions: [{key: readability-function-size.LineThreshold, value: $limit}]}"
# Each file's report in a file of its own, so that the reports run side by side never mix.
reports=$(mktemp -d)
trap 'rm -rf "$reports"' EXIT
export tidy build config reports
printf '%s\n' "${files[@]}" | xargs -P "$(nproc)" -I{} sh -c \
  '"$tidy" -p "$build" --quiet --config="$config" "$1" >"$reports/$(echo "$1" | tr / _).txt" 2>&1 || true' sh {}
out=$(cat "$reports"/*.txt)
# A file clang-tidy could not read would hide its functions: that is a failure too.
if grep -E '^[^ ]+:[0-9]+:[0-9]+: error:' <<<"$out" >&2; then
  echo "check_function_size: clang-tidy could not read every file" >&2
  exit 2
fi
# Each long function with its length, as "FILE:LINE: NAME: N lines".
long=$({ grep -A3 -E 'warning: function .* exceeds' <<<"$out" || true; } | sed "s|^$PWD/||" |
  awk '/warning: function/ { match($0, /function \x27[^\x27]*\x27/); name = substr($0, RSTART + 10, RLENGTH - 11)
         split($1, at, ":"); where = at[1] ":" at[2]; next }
       /note: [0-9]+ lines/ && where { match($0, /[0-9]+ lines/); print where ": " name ": " substr($0, RSTART, RLENGTH); where = "" }' |
  sort -u)
# Functions still being split, each as "FILE NAME" on a line of its own; the list only shrinks
# (one that is short already is told, so that it comes off).
pending=scripts/long_functions_pending.txt
if [ -f "$pending" ]; then
  while read -r file name; do
    [ -n "$file" ] && [ "${file:0:1}" != "#" ] || continue
    grep -qE "^$file:[0-9]+: $name:" <<<"$long" || echo "check_function_size: $file $name is short now: take it off $pending" >&2
    long=$(grep -vE "^$file:[0-9]+: $name:" <<<"$long" || true)
  done <"$pending"
fi
if [ -n "$long" ]; then
  echo "$long"
  echo "check_function_size: $(wc -l <<<"$long") functions over $limit lines" >&2
  exit 1
fi
