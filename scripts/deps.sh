#!/usr/bin/env bash
# Installs the Debian packages that Circulus needs, and only those that are missing. Uses sudo
# when not run as root.
#
#   scripts/deps.sh run      what building and running the program needs (make run)
#   scripts/deps.sh package  that and what building the Debian package needs (make package)
#   scripts/deps.sh web      what building the web page needs (make web; its icons are drawn
#                            by the native icon tool)
#   scripts/deps.sh test     all of that and what the tests and benchmarks need (make test,
#                            make bench); the default
#   scripts/deps.sh list SET prints the packages of SET (run, package, web or test), one a line
#
# One package a line, so that additions merge cleanly.
set -euo pipefail

run_packages=(
  build-essential
  cmake
  pkg-config
  libpng-dev
  zlib1g-dev
  libsdl2-dev
  # The window watches its X display itself, so that losing it ends the program cleanly.
  libx11-dev
  libplplot-dev
  plplot-driver-cairo
  # The live chart drawn by PLplot's extcairo driver into a cairo image of the program's own.
  libcairo2-dev
  libchafa-dev
  # chafa's pkg-config module asks for glib's, which Debian's libchafa-dev does not bring.
  libglib2.0-dev
  libncurses-dev
  # The command line read by CLI11.
  libcli11-dev
)

package_packages=(
  dpkg-dev
  debhelper
  file
)

web_packages=(
  # Debian's emscripten works offline with its shipped cache; node runs its tools, and npm
  # fetches the page's build and test tools by their lock files (a node of elsewhere that
  # brings its own npm provides it).
  emscripten
  nodejs
  npm
  libcli11-dev
)

test_packages=(
  # The suite's builds keep their compiled objects between clones (see the Makefile).
  ccache
  libgtest-dev
  libbenchmark-dev
  # The window on a virtual X display: the X server, typed keys, screenshots compared.
  xvfb
  xdotool
  imagemagick
  xauth
  # The figures' PDF read back (pdftocairo) to see its dashes.
  poppler-utils
  x11-utils
  # A window manager, for the window's full screen kept from one run to the next.
  openbox
  # The fuzz targets (make fuzz): clang with its libFuzzer and sanitizer runtimes.
  clang
  libclang-rt-dev
  # The terminal front-end: an emulator in the tests' own process, tmux and GNU screen end to end.
  libvterm-dev
  tmux
  screen
  # The installed program's desktop entry, metadata, completion and manual page checked, and
  # the package linted.
  desktop-file-utils
  appstream
  bash-completion
  lintian
  man-db
  groff-base
  # The web page in a headless browser.
  chromium
  # The layout check (scripts/check_format.sh) and the function-size check
  # (scripts/check_function_size.sh).
  clang-format
  clang-tidy
  # make test-under-load keeps every core busy beside the suite.
  stress-ng
  # examples/guyton_curves.sh fans its sweep of sessions out over the cores.
  parallel
)

listing=0
if [ "${1:-}" = list ]; then
  listing=1
  shift
fi
case "${1:-test}" in
  run) packages=("${run_packages[@]}") ;;
  package) packages=("${run_packages[@]}" "${package_packages[@]}") ;;
  web) packages=("${run_packages[@]}" "${web_packages[@]}") ;;
  test) packages=("${run_packages[@]}" "${package_packages[@]}" "${web_packages[@]}" "${test_packages[@]}") ;;
  *)
    echo "usage: $0 [list] [run|package|web|test]" >&2
    exit 2
    ;;
esac

if [ "$listing" = 1 ]; then
  printf '%s\n' "${packages[@]}"
  exit 0
fi

# What the system has: each installed package and what it provides in another's stead.
installed=$(dpkg-query -W -f='${db:Status-Abbrev}|${Package}, ${Provides}\n' 2>/dev/null |
  awk -F'|' '$1 ~ /^ii/ { print $2 }' | tr ',' '\n' | sed 's/([^)]*)//; s/:[a-z0-9]*//; s/ //g')
missing=()
for p in "${packages[@]}"; do
  grep -qxF -- "$p" <<<"$installed" || missing+=("$p")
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
