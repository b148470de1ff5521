#!/usr/bin/env bash
# The program in the multiplexers people run it in, at their default 80 x 24: the picture drawn
# (no request to enlarge), and after a session with a lesson the title exactly as it was before
# (neither the lesson's nor a query of the program's left in it): tmux's pane title, and GNU
# screen's hardstatus, which takes every OSC title and APC string and keeps it.
set -euo pipefail
bin=$(realpath "$1")
if ! command -v tmux >/dev/null 2>&1; then
  echo "skipped: tmux is not installed"
  exit 77
fi

work=$(mktemp -d)
sock="$work/tmux.sock"
export SCREENDIR="$work/screens"
mkdir -m 700 "$SCREENDIR"
t() { tmux -u -S "$sock" -f /dev/null "$@"; }
cleanup() {
  t kill-server 2>/dev/null || true
  command -v screen >/dev/null 2>&1 && screen -S titles -X quit >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT
cd "$(dirname "$bin")"  # the background picture lies beside the program
patience=${CIRCULUS_TEST_PATIENCE:-300}

fail() {
  echo "FAIL: $1"
  exit 1
}

wait_for() {  # DESCRIPTION COMMAND...: until the command succeeds
  local what=$1 deadline=$((SECONDS + patience))
  shift
  until "$@"; do
    [ $SECONDS -lt $deadline ] || fail "$what"
    sleep 0.1
  done
}

# The session: the picture at 80 x 24, then S, and Ctrl+C at the menu's prompt. It writes its
# status and the terminal's title before it into files.
cat >"$work/session.sh" <<SCRIPT
printf '\033]2;before the lesson\007'
echo started >"$work/started-\$1"
"$bin" --terminal --keys '{idle 40}S1{ctrl-c}'
echo \$? >"$work/status-\$1"
sleep 600
SCRIPT

# 1. tmux.
t new-session -d -s titles -x 80 -y 24 "env LANG=C.UTF-8 TERM=screen sh $work/session.sh tmux"
t set -g window-size manual
wait_for "the picture in tmux at 80 x 24" sh -c "tmux -S '$sock' capture-pane -p -t titles | grep -q 'F U N C T I O N'"
t capture-pane -p -t titles | grep -q enlarge && fail "80 x 24 is asked to be enlarged"
wait_for "the session's end in tmux" test -s "$work/status-tmux"
title=$(t display -p -t titles '#{pane_title}')
[ "$title" = "before the lesson" ] || fail "tmux's pane title after the session is '$title'"
echo "ok: tmux at 80 x 24, its pane title as it was"

# 2. GNU screen (where installed).
if ! command -v screen >/dev/null 2>&1; then
  echo "(GNU screen is not installed: not tried)"
  exit 0
fi
env LANG=C.UTF-8 screen -D -m -S titles -c /dev/null sh "$work/session.sh" screen &
wait_for "the session's end in GNU screen" test -s "$work/status-screen"
hardstatus=$(screen -S titles -Q windows '%h')
[ "$hardstatus" = "before the lesson" ] || fail "GNU screen's hardstatus after the session is '$hardstatus'"
echo "ok: GNU screen, its hardstatus as it was"
