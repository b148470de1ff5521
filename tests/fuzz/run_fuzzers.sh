#!/usr/bin/env bash
# Runs every fuzz target of BUILD for SECONDS each, side by side (as many at once as there are
# cores), starting from its committed seed corpus (tests/fuzz/corpus/NAME, only read) and a
# working corpus in BUILD; prints the executions of each and fails when any finds something,
# whose input is left in BUILD/findings/.
set -euo pipefail
build=${1:?usage: run_fuzzers.sh BUILD SECONDS}
seconds=${2:-60}
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$build/findings"

# One target, its log in BUILD/NAME.log and its result in BUILD/NAME.result.
fuzz() {
  local target=$1 name
  name=$(basename "$target")
  local work="$build/corpus/$name" log="$build/$name.log"
  mkdir -p "$work"
  if ASAN_OPTIONS=detect_leaks=1 "$target" -max_total_time="$seconds" -print_final_stats=1 -timeout=10 \
      -max_len=20000 -artifact_prefix="$build/findings/$name-" "$work" "$here/corpus/$name" >"$log" 2>&1; then
    echo ok >"$build/$name.result"
  else
    echo "FINDING (see $log and $build/findings/)" >"$build/$name.result"
  fi
}

targets=()
for target in "$build"/fuzz_*; do
  [ -x "$target" ] && [ -f "$target" ] && targets+=("$target")
done
echo "== ${#targets[@]} targets, ${seconds}s each, side by side"
cores=$(nproc)
running=0
for target in "${targets[@]}"; do
  rm -f "$build/$(basename "$target").result"
  fuzz "$target" &
  running=$((running + 1))
  if [ "$running" -ge "$cores" ]; then
    wait -n || true
    running=$((running - 1))
  fi
done
wait

status=0
for target in "${targets[@]}"; do
  name=$(basename "$target")
  result=$(cat "$build/$name.result" 2>/dev/null || echo "no result")
  if [ "$result" != ok ]; then
    status=1
    tail -40 "$build/$name.log"
  fi
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/$name.log" | tail -1)
  printf '%-22s %12s executions  %s\n' "$name" "${execs:-?}" "$result"
done
exit $status
