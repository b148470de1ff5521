#!/usr/bin/env bash
# The picture step natively and as WebAssembly under node, side by side: the same source
# (bench/side_by_side/picture_step_loop.cpp), both optimised as their release builds are; then,
# where chromium is installed, the page's compressed transfer and its first-picture time.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${JOBS:-$(nproc)}
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DCIRCULUS_BENCH=ON -DCIRCULUS_TESTS=OFF >/dev/null
cmake --build build-bench -j "$jobs" --target picture_step_loop circulus_icons >/dev/null
CIRCULUS_ICONS=$PWD/build-bench/icons bash scripts/build_web.sh build-web-bench "$jobs" -DCIRCULUS_BENCH=ON >/dev/null 2>&1
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
# The two take turns, three times each, and each keeps its best: a moment's load on a shared
# machine then slows one turn, not one side.
ns() { sed -E 's/^picture step: ([0-9]+) ns.*/\1/' <<<"$1"; }
native='' wasm=''
for _ in 1 2 3; do
  n=$(build-bench/bench/picture_step_loop assets)
  # Node 20's fetch cannot load a file path, which this emscripten's loader tries first.
  w=$(node --no-experimental-fetch build-web-bench/picture_step_loop.js assets)
  if [ -z "$native" ] || [ "$(ns "$n")" -lt "$(ns "$native")" ]; then native=$n; fi
  if [ -z "$wasm" ] || [ "$(ns "$w")" -lt "$(ns "$wasm")" ]; then wasm=$w; fi
done
echo "native:      $native (best of 3 turns)"
echo "webassembly: $wasm (best of 3 turns)"
awk -v n="$(ns "$native")" -v w="$(ns "$wasm")" 'BEGIN { printf "webassembly / native: %.2f\n", w / n }'
if command -v chromium >/dev/null 2>&1; then
  bash scripts/npm_into.sh tests/web build-web-bench/test-tools
  CHROMIUM=$(command -v chromium) node bench/web_page.mjs build-web-bench/site build-web-bench/test-tools
fi
