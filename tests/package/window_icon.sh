#!/usr/bin/env bash
# The window shows the program's icon: on a virtual X display, the window's _NET_WM_ICON is the
# 48-pixel icon drawn with the desktop's icons, pixel for pixel.
# usage: window_icon.sh BINARY ICON_DIR
set -euo pipefail
bin=$(realpath "$1") icons=$(realpath "$2")
. "$(dirname "$0")/common.sh"
skip_without xvfb-run xdotool xprop convert
if [ "${CIRCULUS_IN_XVFB:-0}" != 1 ]; then
  exec env CIRCULUS_IN_XVFB=1 xvfb-run -a -s "-screen 0 800x600x24" bash "$0" "$@"
fi

work=$(scratch_dir)
pid=
cleanup() {
  if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
export SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
"$bin" --window 2>"$work/stderr" &
pid=$!
wid=$(timeout 120 xdotool search --sync --pid "$pid" --name '^Circulus' | head -n 1)
[ -n "$wid" ] || { cat "$work/stderr"; fail "no window appeared"; }
xprop -id "$wid" -notype 32c _NET_WM_ICON >"$work/prop"
# Width, height, then one ARGB cardinal a pixel; the icon file's pixels in the same form.
got=$(sed 's/^[^=]*= //' "$work/prop" | tr -d ' ')
expected=$(convert "$icons/circulus-48.png" -depth 8 rgba:- | od -An -v -tu1 -w4 |
  awk 'BEGIN { printf "48,48" } { printf ",%.0f", ((($4 * 256 + $1) * 256 + $2) * 256 + $3) }')
[ "$got" = "$expected" ] || fail "the window's icon is not circulus-48.png: $(head -c 200 "$work/prop")"
echo "the window shows the 48-pixel icon"
