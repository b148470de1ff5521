#!/usr/bin/env bash
# The page's end-to-end tests: builds the web page once (into WEB_BUILD, as `make web` does),
# installs playwright-core from the lock file (it downloads no browser) and drives Debian's
# chromium against the headless program CIRCULUS. Skipped (77) where the web tool chain or
# the browser is not installed.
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

cd "$src/tests/web"
locked=$(node -p 'require("./package-lock.json").packages["node_modules/playwright-core"].version')
installed=$(node -p 'try { require("./node_modules/playwright-core/package.json").version } catch { "" }')
if [ "$locked" != "$installed" ]; then
  PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund
fi
CHROMIUM=$chromium node page_test.mjs "$web" "$circulus"
