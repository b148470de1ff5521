#!/usr/bin/env bash
# The suite of each build folder given, run while every core is kept busy by stress-ng: a test
# that holds only on a quiet machine fails here. The folders must be built already.
#
#   scripts/test_under_load.sh JOBS BUILD...
set -euo pipefail
jobs=$1
shift
cores=$(nproc)
stress-ng --cpu "$cores" --quiet &
stress=$!
trap 'kill "$stress" 2>/dev/null || true; wait "$stress" 2>/dev/null || true' EXIT
status=0
for build in "$@"; do
  echo "== $build beside stress-ng --cpu $cores"
  (cd "$build" && ctest --output-on-failure --no-tests=error -j "$jobs") || status=1
done
exit $status
