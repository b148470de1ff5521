#!/usr/bin/env bash
# Installs the npm packages of a folder's lock file into another folder (a build's own), so that
# nothing is written into the source tree: npm ci runs again only when the lock file changed.
# Downloads no browser.
#   usage: npm_into.sh FOLDER_WITH_LOCK_FILE DESTINATION
set -euo pipefail
from=$1
to=$2
mkdir -p "$to"
if ! cmp -s "$from/package-lock.json" "$to/package-lock.json" || [ ! -d "$to/node_modules" ]; then
  cp "$from/package.json" "$from/package-lock.json" "$to/"
  (cd "$to" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error >&2)
fi
