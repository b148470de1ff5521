#!/usr/bin/env bash
# Builds the web page with Debian's emscripten into a folder of its own (default build-web), and
# the publishable site in its site/ folder: index.html with its script, WebAssembly, picture
# file, lessons, icons, web app manifest and service worker, and circulus-one-file.html, which
# opens from disk. The site holds nothing of the build system. The tool chain works offline
# from its shipped cache; the live chart's library (uPlot) comes from npm by its lock file
# (scripts/web_site). Each file that compresses has its NAME.br and NAME.gz beside it.
# CIRCULUS_ICONS may name a folder where a native build has drawn the icons already.
set -euo pipefail
out=${1:-build-web}
jobs=${2:-$(nproc)}
shift $(( $# < 2 ? $# : 2 ))
cd "$(dirname "$0")/.."
if ! command -v emcmake >/dev/null 2>&1 || ! command -v node >/dev/null 2>&1 ||
   ! command -v npm >/dev/null 2>&1; then
  echo "web: emscripten, node and npm are needed (scripts/deps.sh web)" >&2
  exit 1
fi
# A cache of one's own would make emscripten rebuild its libraries, which needs the network.
unset EM_CACHE
# Emscripten's tools need Debian's JavaScript modules (acorn), which a node from elsewhere
# does not look for.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
# The live chart's drawing library comes from npm by the lock file, once, into the build folder.
mkdir -p "$out"
tools=$(cd "$out" && pwd)/site-tools
bash scripts/npm_into.sh scripts/web_site "$tools"
emcmake cmake -S . -B "$out" -DCIRCULUS_WEB=ON -DCMAKE_BUILD_TYPE=Release -DCIRCULUS_SITE_TOOLS="$tools" "$@" >/dev/null
cmake --build "$out" -j "$jobs"

# The icons are drawn by the native icon tool from the picture.
icons=${CIRCULUS_ICONS:-}
if [ -z "$icons" ] || [ ! -f "$icons/circulus.svg" ]; then
  cmake -S . -B "$out/native-tools" -DCMAKE_BUILD_TYPE=Release -DCIRCULUS_TESTS=OFF >/dev/null
  cmake --build "$out/native-tools" -j "$jobs" --target circulus_icons >/dev/null
  icons=$out/native-tools/icons
fi

site=$out/site
rm -rf "$site"
mkdir -p "$site/lessons" "$site/icons"
cp "$out"/index.html "$out"/index.js "$out"/index.wasm "$out"/DISP4.BAS \
   "$out"/circulus-one-file.html frontends/web/manifest.webmanifest "$site/"
cp "$out"/lessons/*.keys "$site/lessons/"
cp "$icons"/circulus.svg "$icons"/circulus-*.png "$site/icons/"
node scripts/web_site/make_service_worker.mjs "$site"
node scripts/web_site/compress_site.mjs "$site"
echo "web: the site to publish is $site"
