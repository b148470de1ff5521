#!/usr/bin/env bash
# The real window on a virtual X display. For the default renderer and for a GPU renderer (the
# X server's own GL, where it has one): the first results screen reached by the key script,
# "28" and Enter typed through X, the window captured and compared with the headless picture of
# the same session. Then F12 saves a slide-sized picture, ending the process from outside closes
# the window cleanly, and a picture file error and Ctrl+C at a prompt wait for a key before the
# program ends. Then the window's own keys: help over the screen, the lessons, the sound; and the
# window's size remembered from one run to the next.
set -euo pipefail
# How many looks a wait takes before it gives up (each a tenth of a second or more): only a
# fault reaches the end, since each wait ends as soon as its condition holds, however busy
# the machine is. A command that fails outside a condition names its line.
tries=$((${CIRCULUS_TEST_PATIENCE:-120} * 10))
trap 'echo "FAIL: line $LINENO: $BASH_COMMAND"' ERR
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
# The window's remembered size, in a configuration folder of the test's own: 1280 x 960, at
# which the captured window is compared with the headless picture.
export XDG_CONFIG_HOME="$work/config"
mkdir -p "$XDG_CONFIG_HOME/circulus"
printf 'width 1280\nheight 960\nfull-screen no\n' >"$XDG_CONFIG_HOME/circulus/window"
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
  wid=$(timeout 120 xdotool search --sync --pid "$pid" --name '^Circulus' | head -n 1)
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
  for try in $(seq $tries); do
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
    # F12: a picture in the current directory, of 4:3 and at least 1280 x 960, the screen as
    # shown, and the title names it with its full path.
    xdotool key --window "$wid" F12
    shot=
    for try in $(seq $tries); do
      sleep 0.25
      shot=$(ls "$work"/circulus-*.png 2>/dev/null | head -n 1) || true  # (none yet: ls fails)
      if [ -n "$shot" ]; then break; fi
    done
    if [ -z "$shot" ]; then fail "F12 saved no screenshot"; fi
    read -r w h < <(identify -format '%w %h\n' "$shot")
    if [ "$w" -lt 1280 ] || [ $((w * 3)) -ne $((h * 4)) ]; then fail "the screenshot is $w x $h"; fi
    convert "$shot" -filter box -resize '640x200!' -fill black -draw "$cursor" "$work/shot-native.png"
    same=$(differing "$work/shot-native.png" "$work/expected-masked.png")
    if [ "${same%%.*}" -gt 0 ]; then fail "the screenshot is not the screen ($same pixels differ)"; fi
    title=$(xdotool getwindowname "$wid")
    case "$title" in *"saved $(realpath "$shot")"*) ;; *) fail "title without the screenshot: $title" ;; esac
  fi
  end_window
done

# A picture file error stays on the screen until a key, then the program ends with status 1.
mkdir "$work/bad" && cd "$work/bad"
printf 'not a picture' >DISP4.BAS
start_window
title=
for try in $(seq $tries); do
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

# Waits until the window's title holds the text; fails after a while.
title_holds() {
  for try in $(seq $tries); do
    title=$(xdotool getwindowname "$wid")
    case "$title" in *"$1"*) return 0 ;; esac
    sleep 0.1
  done
  fail "the title never said \"$1\": $title"
}
# The pixels of the window in the colour of a panel's frame, which a text screen never shows.
framed() {
  import -window "$wid" "$work/panel.png"
  convert "$work/panel.png" -fill black +opaque '#55FFFF' -fill white -opaque '#55FFFF' -format '%[fx:int(mean*w*h)]' info:
}

# Ctrl+C at a prompt: "*Break*" stays in view until a key, then the program ends normally.
cd "$work"
start_window --speed 0 --keys S
title_holds "a number and Enter"
xdotool key --window "$wid" ctrl+c
title_holds "*Break* (press a key to close)"
if ! kill -0 "$pid" 2>/dev/null; then fail "*Break* did not wait for a key"; fi
# Help over the results screen until a key, which it keeps from the program.
xdotool key --window "$wid" F1
for try in $(seq $tries); do if [ "$(framed)" -gt 2000 ]; then break; fi; sleep 0.1; done
if [ "$(framed)" -le 2000 ]; then fail "F1 showed no help"; fi
xdotool key --window "$wid" space
for try in $(seq $tries); do if [ "$(framed)" -eq 0 ]; then break; fi; sleep 0.1; done
if [ "$(framed)" -ne 0 ] || ! kill -0 "$pid" 2>/dev/null; then fail "the key after F1 did not only close help"; fi
xdotool key --window "$wid" space
status=0
wait "$pid" || status=$?
pid=
if [ "$status" -ne 0 ]; then fail "*Break*: status $status"; fi

# --quiet starts with the sound off, F4 turns it on; the window was made larger by hand.
start_window --quiet
title_holds "sound off"
xdotool key --window "$wid" F4
for try in $(seq $tries); do case "$(xdotool getwindowname "$wid")" in *"sound off"*) sleep 0.1 ;; *) break ;; esac; done
case "$(xdotool getwindowname "$wid")" in *"sound off"*) fail "F4 did not turn the sound on" ;; esac
xdotool windowsize "$wid" 1000 750
for try in $(seq $tries); do
  case "$(xdotool getwindowgeometry "$wid")" in *"1000x750"*) break ;; esac
  sleep 0.1
done
end_window
grep -qx 'width 1000' "$XDG_CONFIG_HOME/circulus/window" || fail "the size was not kept"

# F2: the lessons; the eighth (starling) chosen by its number plays in the window it opened.
start_window
case "$(xdotool getwindowgeometry "$wid")" in *"1000x750"*) ;; *) fail "the size was not restored" ;; esac
xdotool key --window "$wid" F2
xdotool key --window "$wid" 8
title_holds "$("$bin" --lesson list | sed -n 's/^starling  *//p')"
end_window

# Full screen is kept too, and left again to the size kept from before it (with a window
# manager, as on a desktop: it is what puts a window in full screen and back).
geometry_holds() {
  for try in $(seq $tries); do
    case "$(xdotool getwindowgeometry "$wid")" in *"Geometry: $1"*) return 0 ;; esac
    sleep 0.1
  done
  fail "the window never was $1: $(xdotool getwindowgeometry "$wid")"
}
# Waits until the window manager has taken the window in (it gives it a frame).
managed() {
  for try in $(seq $tries); do
    if xprop -id "$wid" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '='; then return 0; fi
    sleep 0.1
  done
  fail "the window manager never took the window"
}
if command -v openbox >/dev/null 2>&1 && command -v xprop >/dev/null 2>&1; then
  openbox --sm-disable >/dev/null 2>&1 &
  wm=$!
  for try in $(seq $tries); do
    if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then break; fi
    sleep 0.1
  done
  start_window
  managed
  xdotool key --window "$wid" alt+Return
  geometry_holds 1600x1200
  end_window
  grep -qx 'full-screen yes' "$XDG_CONFIG_HOME/circulus/window" || fail "full screen was not kept"
  start_window
  managed
  geometry_holds 1600x1200
  xdotool key --window "$wid" alt+Return
  geometry_holds 1000x750
  end_window
  kill "$wm"
fi
echo "ok"
