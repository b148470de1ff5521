#!/usr/bin/env bash
# The page's end-to-end tests: builds the web page once (into WEB_BUILD, as `make web` does),
# installs playwright-core and axe-core from the lock file into it (no browser is downloaded)
# and drives Debian's chromium against the headless program CIRCULUS. Skipped (77) where the
# web tool chain or the browser is not installed.
#   usage: run_page_test.sh SOURCE_DIR WEB_BUILD CIRCULUS
set -euo pipefail
src=$1
web=$2
circulus=$3
for tool in emcmake node npm; do
  command -v "$tool" >/dev/null 2>&1 || { echo "skipped: no $tool (the web tool chain)"; exit 77; }
done
chromium=${CIRCULUS_CHROMIUM:-$(command -v chromium || true)}
[ -n "$chromium" ] || { echo "skipped: no chromium on PATH (or CIRCULUS_CHROMIUM)"; exit 77; }

bash "$src/scripts/build_web.sh" "$web" 4 -DCIRCULUS_WERROR=ON

# The test's packages live in the web build, never in the source tree.
modules=$web/test-tools
bash "$src/scripts/npm_into.sh" "$src/tests/web" "$modules"
CHROMIUM=$chromium TEST_TOOLS=$modules node "$src/tests/web/page_test.mjs" "$web" "$circulus"
