#!/usr/bin/env bash
# The real window on a virtual X display. For the default renderer and for a GPU renderer (the
# X server's own GL, where it has one): the first results screen reached by the key script,
# "28" and Enter typed through X, the window captured and compared with the headless picture of
# the same session. Then F12 saves a screenshot, ending the process from outside closes the
# window cleanly, and a picture file error waits for a key before the program ends.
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
# In a sanitizer build: the X and D-Bus libraries that SDL loads keep some memory to the end
# (and are unloaded before the leak check can name them); the window's own leaks are checked
# by the dummy-driver tests.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
fail() {
  echo "$1"
  cat "$work/stderr" 2>/dev/null || true
  exit 1
}

# The same session headless, its screen as the PNG of the mode's native size (640 x 200).
"$bin" --headless --keys "S28{enter}" --png "$work/expected.png"
"$bin" --headless --keys "S" --png "$work/before.png"
# The cursor cell (row 23, column 37: after the prompt), which only the window shows.
cursor="rectangle 288,176 295,183"
for f in expected before; do convert "$work/$f.png" -fill black -draw "$cursor" "$work/$f-masked.png"; done
differing() { compare -metric AE -fuzz 30% "$1" "$2" null: 2>&1 || true; }

start_window() {
  "$bin" --window "$@" 2>"$work/stderr" &
  pid=$!
  wid=$(timeout 20 xdotool search --sync --name '^Circulus' | head -n 1)
  if [ -z "$wid" ]; then fail "no window appeared"; fi
}

end_window() {
  # Ending the process from outside closes the window with the outputs written, and the status
  # tells the signal (128 + 15), as in every front-end.
  kill -TERM "$pid"
  local status=0
  wait "$pid" || status=$?
  pid=
  if [ "$status" -ne 143 ]; then fail "exit status $status"; fi
  if ! grep -qx "circulus: interrupted by SIGTERM" "$work/stderr"; then fail "no line for the signal"; fi
}

# (Where the X server has no GL, SDL falls back to its software renderer for "opengl" too.)
for renderer in "" opengl; do
  SDL_RENDER_DRIVER=$renderer start_window --speed 0 --keys S
  # Keys typed before the prompt wait in the keyboard, behind the script's S.
  xdotool type --window "$wid" --delay 100 28
  xdotool key --window "$wid" Return
  # The tune plays before the results screen; a loaded machine may take longer still.
  for try in $(seq 40); do
    sleep 0.5
    import -window "$wid" "$work/window.png"
    # The window's 4:3 area brought down to the native size, the cursor cell blacked out: at
    # the left where the live chart has room beside it (200 pixels), else in the middle.
    read -r w h < <(identify -format '%w %h\n' "$work/window.png")
    if [ $((w * 3)) -ge $((h * 4)) ]; then vw=$((h * 4 / 3)); vh=$h; else vw=$w; vh=$((w * 3 / 4)); fi
    x=$(((w - vw) / 2))
    if [ $((w - vw)) -ge 200 ]; then x=0; fi
    convert "$work/window.png" -crop "${vw}x${vh}+${x}+$(((h - vh) / 2))" +repage \
      -filter box -resize '640x200!' -fill black -draw "$cursor" "$work/shown.png"
    same=$(differing "$work/shown.png" "$work/expected-masked.png")
    if [ "${same%%.*}" -eq 0 ]; then break; fi
  done
  other=$(differing "$work/shown.png" "$work/before-masked.png")
  echo "renderer ${renderer:-default}: pixels differing from the session's screen $same," \
       "from the screen before the typed keys $other"
  if [ "${same%%.*}" -gt 0 ] || [ "${other%%.*}" -le 0 ]; then
    fail "renderer ${renderer:-default}: the window does not show the session's screen"
  fi

  if [ -z "$renderer" ]; then
    # F12: a screenshot in the current directory, the screen itself, and the title says so.
    xdotool key --window "$wid" F12
    shot=
    for try in $(seq 40); do
      sleep 0.25
      shot=$(ls "$work"/circulus-*.png 2>/dev/null | head -n 1)
      if [ -n "$shot" ]; then break; fi
    done
    if [ -z "$shot" ]; then fail "F12 saved no screenshot"; fi
    if [ "$(compare -metric AE "$shot" "$work/expected.png" null: 2>&1 || true)" != 0 ]; then
      fail "the screenshot is not the screen"
    fi
    title=$(xdotool getwindowname "$wid")
    case "$title" in *"saved $(basename "$shot")"*) ;; *) fail "title without the screenshot: $title" ;; esac
  fi
  end_window
done

# A picture file error stays on the screen until a key, then the program ends with status 1.
mkdir "$work/bad" && cd "$work/bad"
printf 'not a picture' >DISP4.BAS
start_window
title=
for try in $(seq 40); do
  sleep 0.25
  title=$(xdotool getwindowname "$wid")
  case "$title" in *"(press a key to close)"*) break ;; esac
done
if ! kill -0 "$pid" 2>/dev/null; then fail "the error did not wait for a key"; fi
xdotool key --window "$wid" space
status=0
wait "$pid" || status=$?
pid=
if [ "$status" -ne 1 ] || ! grep -q "Bad file mode" "$work/stderr"; then fail "picture error: status $status"; fi
case "$title" in *"Bad file mode (press a key to close)"*) ;; *) fail "picture error: title $title" ;; esac
echo "ok"
