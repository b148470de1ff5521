#!/usr/bin/env bash
# `cmake --install` into a temporary DESTDIR under a prefix the build was not configured for:
# the whole layout is there, the desktop entry names the installed program and icon, the
# installed program tells its version and runs from another directory, finding its picture
# relative to itself and never in the current directory, refuses outputs onto its own files,
# and fails plainly once that picture is gone.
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

# Its own files only: a picture file in the current directory is another's, read only when
# --picture names it; an output naming the picture or the lesson in use is refused as an input.
mkdir "$work/foreign"
printf 'not a picture' >"$work/foreign/DISP4.BAS"
(cd "$work/foreign" && "$bin" --headless --max-steps 3 --screen screen.txt) ||
  fail "the installed program read the current directory's DISP4.BAS"
status=0
(cd "$work/foreign" && "$bin" --headless --max-steps 3 --picture DISP4.BAS 2>/dev/null) || status=$?
[ "$status" -eq 1 ] || fail "--picture DISP4.BAS of a bad picture ended with status $status, not 1"
data=$root$prefix/share/circulus
cp -p "$data/DISP4.BAS" "$work/picture.before"
for output in --save-keys --record --results --screen --png --plot; do
  for named in "$data/DISP4.BAS" "$data/lessons/starling.keys"; do
    status=0
    "$bin" --headless --lesson starling "$output" "$named" 2>"$work/stderr" || status=$?
    [ "$status" -eq 2 ] && [ "$(wc -l <"$work/stderr")" -eq 1 ] || fail "$output $named: status $status, $(cat "$work/stderr")"
  done
done
cmp -s "$data/DISP4.BAS" "$work/picture.before" || fail "an output replaced the program's picture"
"$bin" --headless --save-keys "$data/DISP4.BAS" 2>"$work/stderr" || true
grep -q 'the picture file and --save-keys name the same file' "$work/stderr" ||
  fail "--save-keys onto the picture is not refused as naming an input: $(cat "$work/stderr")"
cmp -s "$data/lessons/starling.keys" "$source/examples/starling.keys" || fail "an output replaced a lesson"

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
