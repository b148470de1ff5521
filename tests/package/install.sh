#!/usr/bin/env bash
# `cmake --install` into a temporary DESTDIR under a prefix the build was not configured for:
# the whole layout is there, the desktop entry names the installed program and icon, the
# installed program tells its version and runs from another directory, finding its picture
# relative to itself, and fails plainly once that picture is gone.
# usage: install.sh BUILD_DIR SOURCE_DIR VERSION CONFIGURED_DATA_DIR
set -euo pipefail
build=$1 source=$2 version=$3 configured=$4
. "$(dirname "$0")/common.sh"

work=$(scratch_dir)
trap 'rm -rf "$work"' EXIT
root=$work/root
prefix=/opt/circulus-test
DESTDIR=$root cmake --install "$build" --prefix "$prefix" >"$work/install.log" ||
  { cat "$work/install.log"; fail "cmake --install failed"; }
expect_layout "$root" "$prefix" "$source"

entry=$root$prefix/share/applications/circulus.desktop
grep -qx 'Exec=circulus' "$entry" || fail "the desktop entry does not start circulus"
grep -qx 'Icon=circulus' "$entry" || fail "the desktop entry does not name the circulus icon"

bin=$root$prefix/bin/circulus
expect_version "$bin" "$version"
run_from_elsewhere "$bin" "$source" "$work"

# Without its picture the program says so, unless a copy in the configured data directory
# (an install on this machine) would be found instead.
if [ ! -e "$configured/DISP4.BAS" ]; then
  rm "$root$prefix/share/circulus/DISP4.BAS"
  mkdir "$work/empty"
  status=0
  (cd "$work/empty" && "$bin" --headless --max-steps 1 2>"$work/stderr") || status=$?
  [ "$status" -eq 1 ] || fail "without its picture the program ended with status $status"
  grep -q 'File not found' "$work/stderr" || fail "without its picture stderr said: $(cat "$work/stderr")"
fi
echo "installed under $prefix: layout and run from another directory fine"
