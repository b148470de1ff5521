#!/usr/bin/env bash
# The real window on a virtual X display: the first results screen reached by the key script,
# "28" and Enter typed through X, the window captured and compared with the headless picture
# of the same session; then F12 saves a screenshot, and ending the process closes it cleanly.
set -euo pipefail
bin=$(realpath "$1")
for tool in xvfb-run xdotool import convert compare identify; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "skipped: $tool is not installed"
    exit 77
  fi
done
if [ "${CIRCULUS_IN_XVFB:-0}" != 1 ]; then
  exec env CIRCULUS_IN_XVFB=1 xvfb-run -a -s "-screen 0 1600x1200x24" bash "$0" "$bin"
fi

work=$(mktemp -d)
pid=
cleanup() {
  if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
cd "$work"
export SDL_AUDIODRIVER=dummy

"$bin" --window --speed 0 --keys S 2>"$work/stderr" &
pid=$!
wid=$(timeout 20 xdotool search --sync --name '^Circulus$' | head -n 1)
if [ -z "$wid" ]; then
  echo "no window appeared"; cat "$work/stderr"; exit 1
fi
sleep 3  # the tune, then the results screen waiting at its prompt
xdotool windowfocus "$wid" 2>/dev/null || true
xdotool type --window "$wid" --delay 100 28
xdotool key --window "$wid" Return
sleep 1
import -window "$wid" "$work/window.png"

# The same session headless, its screen as the PNG of the mode's native size (640 x 200).
"$bin" --headless --keys "S28{enter}" --png "$work/expected.png"
"$bin" --headless --keys "S" --png "$work/before.png"

# The window's 4:3 area, brought down to the native size; the cursor cell (row 23, column 37:
# after the prompt), which only the window shows, blacked out in both.
read -r w h < <(identify -format '%w %h\n' "$work/window.png")
if [ $((w * 3)) -ge $((h * 4)) ]; then vw=$((h * 4 / 3)); vh=$h; else vw=$w; vh=$((w * 3 / 4)); fi
cursor="rectangle 288,176 295,183"
convert "$work/window.png" -crop "${vw}x${vh}+$(((w - vw) / 2))+$(((h - vh) / 2))" +repage \
  -filter box -resize '640x200!' -fill black -draw "$cursor" "$work/shown.png"
for f in expected before; do convert "$work/$f.png" -fill black -draw "$cursor" "$work/$f-masked.png"; done
differing() { compare -metric AE -fuzz 30% "$1" "$2" null: 2>&1 || true; }
same=$(differing "$work/shown.png" "$work/expected-masked.png")
other=$(differing "$work/shown.png" "$work/before-masked.png")
echo "pixels differing from the session's screen: $same; from the screen before the typed keys: $other"
if [ "${same%%.*}" -gt 0 ] || [ "${other%%.*}" -le 0 ]; then
  cp "$work"/*.png /tmp/ 2>/dev/null || true
  echo "the window does not show the session's screen (pictures left in /tmp)"; exit 1
fi

# F12: a screenshot in the current directory, the same picture as the headless one, and the
# title says so.
xdotool key --window "$wid" F12
sleep 1
shot=$(ls "$work"/circulus-*.png 2>/dev/null | head -n 1)
if [ -z "$shot" ]; then echo "F12 saved no screenshot"; exit 1; fi
if [ "$(compare -metric AE "$shot" "$work/expected.png" null: 2>&1 || true)" != 0 ]; then
  echo "the screenshot is not the screen"; exit 1
fi
title=$(xdotool getwindowname "$wid")
case "$title" in *"saved $(basename "$shot")"*) ;; *) echo "title without the screenshot: $title"; exit 1 ;; esac

# Ending the process from outside closes the window as the close button does: status 0.
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
pid=
if [ "$status" -ne 0 ]; then echo "exit status $status"; cat "$work/stderr"; exit 1; fi
echo "ok"
