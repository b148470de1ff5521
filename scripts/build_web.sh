#!/usr/bin/env bash
# Builds the web page with Debian's emscripten into a folder of its own (default build-web):
# index.html with its script, WebAssembly, picture file and lessons, and circulus-one-file.html,
# which opens from disk. Works offline: the tool chain's shipped cache and no ports.
set -euo pipefail
out=${1:-build-web}
jobs=${2:-$(nproc)}
shift $(( $# < 2 ? $# : 2 ))
cd "$(dirname "$0")/.."
if ! command -v emcmake >/dev/null 2>&1 || ! command -v node >/dev/null 2>&1; then
  echo "web: emscripten and node are needed (Debian packages emscripten and nodejs; scripts/deps.sh)" >&2
  exit 1
fi
# A cache of one's own would make emscripten rebuild its libraries, which needs the network.
unset EM_CACHE
# Emscripten's tools need Debian's JavaScript modules (acorn), which a node from elsewhere
# does not look for.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
emcmake cmake -S . -B "$out" -DCIRCULUS_WEB=ON -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
cmake --build "$out" -j "$jobs"
