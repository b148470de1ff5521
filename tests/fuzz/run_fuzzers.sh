#!/usr/bin/env bash
# Runs every fuzz target of BUILD for SECONDS each, starting from its committed seed corpus
# (tests/fuzz/corpus/NAME, only read) and a working corpus in BUILD; prints the executions of
# each and fails on the first finding, whose input is left in BUILD/findings/.
set -euo pipefail
build=${1:?usage: run_fuzzers.sh BUILD SECONDS}
seconds=${2:-60}
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$build/findings"
summary=()
status=0
for target in "$build"/fuzz_*; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  work="$build/corpus/$name"
  mkdir -p "$work"
  log="$build/$name.log"
  echo "== $name: ${seconds}s"
  if ASAN_OPTIONS=detect_leaks=1 "$target" -max_total_time="$seconds" -print_final_stats=1 -timeout=10 \
      -max_len=20000 -artifact_prefix="$build/findings/$name-" "$work" "$here/corpus/$name" >"$log" 2>&1; then
    result=ok
  else
    result="FINDING (see $log and $build/findings/)"
    status=1
    tail -40 "$log"
  fi
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  summary+=("$(printf '%-22s %12s executions  %s' "$name" "${execs:-?}" "$result")")
done
printf '%s\n' "${summary[@]}"
exit $status
