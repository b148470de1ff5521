#!/usr/bin/env bash
# The display going away under a running window session, which a logout or a crashed desktop
# does: the X server ended, and the window destroyed from outside. Either ends the program as a
# hang-up does: one line on stderr, status 129, and every output written (the record and the
# session's keys, with the S typed before the end).
set -euo pipefail
# How many looks a wait takes before it gives up (each a tenth of a second or more): only a
# fault reaches the end, since each wait ends as soon as its condition holds, however busy
# the machine is. A command that fails outside a condition names its line.
tries=$((${CIRCULUS_TEST_PATIENCE:-120} * 10))
trap 'echo "FAIL: line $LINENO: $BASH_COMMAND"' ERR
bin=$(realpath "$1")
for tool in Xvfb xdotool; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "skipped: $tool is not installed"
    exit 77
  fi
done

work=$(mktemp -d)
pid= server=
cleanup() {
  if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; fi
  if [ -n "$server" ]; then kill "$server" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
cd "$work"
export SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
fail() {
  echo "$1"
  cat "$work/stderr" 2>/dev/null || true
  exit 1
}

# An X server of this test's own, on a display number it finds free itself.
start_server() {
  rm -f "$work/display"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  server=$!
  for try in $(seq $tries); do
    if [ -s "$work/display" ]; then break; fi
    sleep 0.1
  done
  [ -s "$work/display" ] || fail "the X server did not start"
  export DISPLAY=":$(cat "$work/display")"
}

for ending in server window; do
  start_server
  rm -f k.keys r.csv
  "$bin" --window --save-keys k.keys --record r.csv 2>"$work/stderr" &
  pid=$!
  wid=$(timeout 120 xdotool search --sync --pid "$pid" --name '^Circulus' | head -n 1)
  [ -n "$wid" ] || fail "no window appeared"
  xdotool key --window "$wid" s
  # The results screen's prompt: the title's legend follows it.
  for try in $(seq $tries); do
    case "$(xdotool getwindowname "$wid")" in *"a number and Enter"*) break ;; esac
    sleep 0.1
  done
  if [ "$ending" = server ]; then
    kill "$server"
    wait "$server" || true
    want="circulus: the display has gone (the connection to $DISPLAY broke)"
  else
    xdotool windowclose "$wid"
    want="circulus: the display has gone (the window was destroyed from outside)"
  fi
  status=0
  wait "$pid" || status=$?
  pid=
  [ "$status" -eq 129 ] || fail "$ending: exit status $status"
  [ "$(cat "$work/stderr")" = "$want" ] || fail "$ending: not the one line wanted"
  grep -q '^run,n,SAP' r.csv || fail "$ending: no record"
  grep -qx '{idle [0-9]*}s' k.keys || fail "$ending: the saved keys lack the S: $(cat k.keys)"
  if [ "$ending" = window ]; then kill "$server"; wait "$server" || true; fi
  server=
done
echo "ok"
