#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Circulus need,
# and only those that are missing. Uses sudo when not run as root.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libgtest-dev libbenchmark-dev
  libpng-dev zlib1g-dev
  libsdl2-dev
  xvfb xdotool imagemagick xauth
  emscripten nodejs chromium
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "deps: installing ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  run=()
elif command -v sudo >/dev/null 2>&1; then
  run=(sudo)
else
  echo "deps: missing Debian packages: ${missing[*]}" >&2
  echo "deps: not root and no sudo; install them as root, then try again" >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
if ! "${run[@]}" apt-get install -y --no-install-recommends "${missing[@]}" </dev/null; then
  "${run[@]}" apt-get update </dev/null
  "${run[@]}" apt-get install -y --no-install-recommends "${missing[@]}" </dev/null
fi
