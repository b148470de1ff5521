#!/usr/bin/env bash
# A lesson's caption in the real window on a virtual X display: shown under the picture with
# the note of a pause while the lesson waits, the simulated screen above it as the headless one;
# a key typed through X goes on, and the note goes.
set -euo pipefail
# How many looks a wait takes before it gives up (each a tenth of a second or more): only a
# fault reaches the end, since each wait ends as soon as its condition holds, however busy
# the machine is. A command that fails outside a condition names its line.
tries=$((${CIRCULUS_TEST_PATIENCE:-120} * 10))
trap 'echo "FAIL: line $LINENO: $BASH_COMMAND"' ERR
bin=$(realpath "$1")
for tool in xvfb-run xdotool import convert compare; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "skipped: $tool is not installed"
    exit 77
  fi
done
if [ "${CIRCULUS_IN_XVFB:-0}" != 1 ]; then
  exec env CIRCULUS_IN_XVFB=1 xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$bin"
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
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
fail() {
  echo "$1"
  cat "$work/stderr" 2>/dev/null || true
  exit 1
}

printf '# caption test\nS{wait}\n#: Watch the arterial pressure fall\n{pause}\n28{enter}\n' >lesson.keys
"$bin" --window --keys-file lesson.keys --save-keys saved.keys 2>stderr &
pid=$!
wid=$(timeout 120 xdotool search --sync --pid "$pid" --name '^Circulus' | head -n 1)
[ -n "$wid" ] || fail "no window appeared"

# Whether the window shows the pause's yellow note (1) or not (0).
noted() {
  import -window "$wid" shot.png 2>/dev/null || return 1
  convert shot.png -fill black +opaque "#FFD84A" -fill white -opaque "#FFD84A" -format "%[fx:maxima.r>0]" info:
}
# Waits for the note to be shown (1) or gone (0); the program's own pace decides when.
await_note() {
  for _ in $(seq $tries); do
    if [ "$(noted || echo x)" = "$1" ]; then return 0; fi
    sleep 0.1
  done
  fail "the pause's note never became $1"
}
await_note 1
# The band is under the picture: its top rows hold the results screen's first row, as the
# headless screen does, and the band's own colour is in the bottom rows only.
geometry=$(identify -format "%w %h" shot.png)
read -r width height <<<"$geometry"
band=$(convert shot.png -crop "${width}x4+0+$((height - 4))" -format "%[pixel:p{1,1}]" info:)
case "$band" in
  *16,24,42*|*10182A*|*10182a*) ;;
  *) fail "the foot of the window is $band, not the caption band" ;;
esac
top=$(convert shot.png -crop "${width}x$((height / 2))+0+0" -fill black +opaque "#10182A" -format "%[fx:maxima.r>0]" info:)
[ "$top" = 0 ] || fail "the caption band reaches into the picture"

xdotool key --window "$wid" space
await_note 0
# The lesson goes on to its end, which the title bar tells.
for _ in $(seq $tries); do
  case "$(xdotool getwindowname "$wid")" in *"lesson ended"*) break ;; esac
  sleep 0.1
done
case "$(xdotool getwindowname "$wid")" in *"lesson ended"*) ;; *) fail "the lesson never ended" ;; esac
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
pid=
[ "$status" -eq 143 ] || fail "exit status $status"
# The key that went on is no key of the session; the lesson's own keys are.
grep -q '{item continuous}' saved.keys || fail "the lesson did not go on: $(cat saved.keys)"
if grep -q '{space}' saved.keys; then fail "the key that went on reached the program"; fi
echo "caption shown under the picture, held at the pause until a key"
