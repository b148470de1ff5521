#!/usr/bin/env bash
# The terminal front-end end to end, in tmux at 80 x 25: the results screen after S and after a
# menu answer, captured from the pane and compared with the headless screen of the same keys;
# Ctrl+C at a prompt, SIGTERM during a run and a suspension each leave the terminal as it was
# (its settings, the normal screen, the cursor shown); a terminal made too small asks to be
# enlarged and the picture comes back when it is; the message of a picture file error and of a
# signal stays on the normal screen. Then the kinds of terminal: inside tmux with a variable of a
# sixel terminal inherited, characters; the Linux console's type, only the characters and
# colours the console shows; a dumb terminal refused; Ctrl+Z giving the shell its terminal; a
# 150 x 45 pane filled.
set -euo pipefail
bin=$(realpath "$1")
if ! command -v tmux >/dev/null 2>&1; then
  echo "skipped: tmux is not installed"
  exit 77
fi

work=$(mktemp -d)
# How start() runs the program: the pane's size, the colours asked for, what goes before it.
width=80 height=25 colors="--colors 256" launch=""
sock=  # a tmux server of our own for each run, so that one's end never races the next's start
t() { tmux -u -S "$sock" -f /dev/null "$@"; }
cleanup() {
  for s in "$work"/tmux-*.sock; do
    [ -e "$s" ] && tmux -S "$s" kill-server 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT
cd "$(dirname "$bin")"  # the background picture lies beside the program

fail() {
  echo "FAIL: $1"
  echo "--- pane:"
  t capture-pane -p -t e2e 2>/dev/null || true
  exit 1
}

# The pane's text, trailing blanks dropped, as the headless --screen writes it.
pane() { t capture-pane -p -t e2e | sed 's/ *$//'; }

# How long one wait may go on before the test gives up: only a fault ever reaches it, since
# every wait ends as soon as its condition holds, however busy the machine is.
patience=${CIRCULUS_TEST_PATIENCE:-120}

# The pane matched by PATTERN in any locale: grep runs on bytes, and each character beyond
# ASCII (a block of the picture's ground) counts as one, as '.' in PATTERN means. The pane is
# taken whole before grep reads it: grep -q stops at the first match, and a pipe's writer left
# behind then dies of SIGPIPE, which pipefail makes a miss (a large pane missed every look
# for minutes on a busy machine).
shows() {  # PATTERN
  local text
  text=$(pane | LC_ALL=C sed 's/[\xc0-\xf7][\x80-\xbf]*/#/g') || return 1
  LC_ALL=C grep -q -- "$1" <<<"$text"
}

wait_for_text() {  # PATTERN
  local deadline=$((SECONDS + patience))
  until shows "$1"; do
    [ $SECONDS -lt $deadline ] || fail "no '$1' on the screen"
    sleep 0.1
  done
}

wait_for_screen() {  # FILE: the pane shows exactly the screen in FILE
  local deadline=$((SECONDS + patience))
  until diff -q <(pane) "$1" >/dev/null; do
    if [ $SECONDS -ge $deadline ]; then
      diff -u "$1" <(pane) || true
      fail "the pane is not the headless screen $1"
    fi
    sleep 0.1
  done
}

wait_for_file() {
  local deadline=$((SECONDS + patience))
  until [ -s "$1" ]; do
    [ $SECONDS -lt $deadline ] || fail "no $1"
    sleep 0.1
  done
}

headless() {  # KEYS FILE
  "$bin" --headless --keys "$1" --screen "$2" >/dev/null 2>&1 || true
}

# Runs the program in a fresh pane, from a script started by an interactive shell (so that the
# program's process group has job control above it, as in a user's terminal): a mark on the
# normal screen first, the terminal's settings before and after, the exit status.
start() {  # NAME [--bin PROGRAM] ARGS...
  local name=$1 program=$bin
  shift
  if [ "${1:-}" = --bin ]; then
    program=$2
    shift 2
  fi
  [ -z "$sock" ] || t kill-server 2>/dev/null || true
  sock="$work/tmux-$name.sock"
  cat >"$work/run-$name.sh" <<SCRIPT
echo \$\$ >"$work/shell-$name"
echo "MARK before $name"
stty -g >"$work/stty-before-$name"
$launch "$program" --terminal $colors $*
echo \$? >"$work/status-$name"
stty -g >"$work/stty-after-$name"
SCRIPT
  t new-session -d -s e2e -x "$width" -y "$height" "env -i PATH=$PATH TERM=screen LANG=C.UTF-8 HISTFILE=/dev/null PS1='$ ' bash --norc --noprofile -i"
  t set -g window-size manual
  t send-keys -t e2e "sh $work/run-$name.sh" Enter
}

wait_stopped() {  # PID
  local deadline=$((SECONDS + patience))
  until [ "$(awk '{print $3}' "/proc/$1/stat" 2>/dev/null)" = T ]; do
    [ $SECONDS -lt $deadline ] || fail "the program never stopped"
    sleep 0.1
  done
}

program_pid() {  # NAME
  wait_for_file "$work/shell-$1"
  local shell
  shell=$(cat "$work/shell-$1")
  awk '{print $1}' "/proc/$shell/task/$shell/children"
}

restored() {  # NAME STATUS
  wait_for_file "$work/stty-after-$1"
  [ "$(cat "$work/status-$1")" = "$2" ] || fail "$1: exit status $(cat "$work/status-$1"), not $2"
  cmp -s "$work/stty-before-$1" "$work/stty-after-$1" || fail "$1: the terminal's settings changed"
  [ "$(t display -p -t e2e '#{alternate_on}')" = 0 ] || fail "$1: still on the alternate screen"
  [ "$(t display -p -t e2e '#{cursor_flag}')" = 1 ] || fail "$1: the cursor is hidden"
  shows "MARK before $1" || fail "$1: the normal screen is not back"
}

# 1. S during the first run, then a menu answer, then Ctrl+C at a prompt. The step that S
# stopped at is read off the results screen ("iterations"), so that the headless session of the
# same keys can stop at the same step: its S comes at that step's key poll.
start results
wait_for_text 'F U N C T I O N'
t send-keys -t e2e S
wait_for_text 'Input number of parameter to change'
steps=$(pane | awk '$1 == "NEW" && NF == 9 { print $9; exit }')
[ -n "$steps" ] && [ "$steps" -ge 1 ] || fail "no step count on the results screen"
idle="{idle $((steps - 1))}"
headless "${idle}S" "$work/after-s.txt"
headless "${idle}S11{enter}3{enter}" "$work/after-answer.txt"
break_status=0
"$bin" --headless --keys "${idle}S1{ctrl-c}" >/dev/null 2>&1 || break_status=$?
wait_for_screen "$work/after-s.txt"
t send-keys -t e2e 11 Enter
wait_for_text 'Compliance Systemic Veins (ml/mmHg) ='
t send-keys -t e2e 3 Enter
wait_for_screen "$work/after-answer.txt"
t send-keys -t e2e 1 C-c
restored results "$break_status"
echo "ok: results screen as headless, Ctrl+C at a prompt restores the terminal"

# 2. A suspension and its resumption during a run; then SIGTERM.
start signals
wait_for_text 'F U N C T I O N'
pid=$(program_pid signals)
kill -TSTP "$pid"
wait_for_text "MARK before signals"
[ "$(t display -p -t e2e '#{alternate_on}')" = 0 ] || fail "suspended on the alternate screen"
# The terminal is given back before the program stops: a SIGCONT sent before the stop would be
# spent on a running process, and the stop come after it for good.
wait_stopped "$pid"
kill -CONT "$pid"
wait_for_text 'F U N C T I O N'
[ "$(t display -p -t e2e '#{alternate_on}')" = 1 ] || fail "not back on the alternate screen"
echo "ok: suspended and resumed"

# 3. Too small, then large enough again.
t resize-window -t e2e -x 60 -y 20
wait_for_text 'please enlarge it'
t resize-window -t e2e -x 80 -y 25
wait_for_text 'F U N C T I O N'
echo "ok: too small, then redrawn"

kill -TERM "$pid"
restored signals 143
shows "circulus: interrupted by SIGTERM" || fail "the message of SIGTERM is not on the normal screen"
echo "ok: SIGTERM during a run restores the terminal and says so"

# 4. No picture file: the program alone in a folder, where nothing else has the picture either.
mkdir "$work/alone"
cp "$bin" "$work/alone/circulus"
cd "$work/alone"
start alone --bin "$work/alone/circulus"
wait_for_file "$work/stty-after-alone"
if shows "File not found"; then
  restored alone 1
  echo "ok: a picture file error stays on the normal screen"
else
  echo "(the picture was found where the build was configured to install it: no file error to see)"
fi

cd "$(dirname "$bin")"

# 5. tmux started from a sixel terminal (its variable inherited): tmux says what it takes
# itself, and the picture comes as characters, its readouts among them.
launch="env KONSOLE_VERSION=230800 TERM=screen-256color" colors=""
start konsole
wait_for_text 'F U N C T I O N'
wait_for_text 'S A P'
pid=$(program_pid konsole)
kill -TERM "$pid"
restored konsole 143
echo "ok: inside tmux with KONSOLE_VERSION, characters rather than sixel"

# 6. The Linux console's terminal type: what reaches the terminal has no quadrants (none of the
# console's fonts has them) and no bright backgrounds (the console shows them dark).
launch="env TERM=linux" colors=""
start linux
t pipe-pane -o -t e2e "cat >>'$work/linux.bytes'"
wait_for_text 'F.U.N.C.T.I.O.N'  # (full blocks of the ground between the letters)
# A few frames more than the first, as a run sends them.
first=$(stat -c %s "$work/linux.bytes" 2>/dev/null || echo 0)
deadline=$((SECONDS + patience))
until [ "$(stat -c %s "$work/linux.bytes" 2>/dev/null || echo 0)" -gt $((first + 1024)) ]; do
  [ $SECONDS -lt $deadline ] || fail "no frames after the first"
  sleep 0.1
done
pid=$(program_pid linux)
kill -TERM "$pid"
restored linux 143
t pipe-pane -t e2e
LC_ALL=C grep -q $'\xe2\x96[\x96-\x9f]' "$work/linux.bytes" && fail "quadrants sent to the Linux console"
LC_ALL=C grep -qE $'\x1b\\[([0-9;]*;)?10[0-7][;m]' "$work/linux.bytes" && fail "bright backgrounds sent to the Linux console"
LC_ALL=C grep -qE $'[34]8;[25];' "$work/linux.bytes" && fail "256 or 24-bit colours sent to the Linux console"
LC_ALL=C grep -q $'\xe2\x96\x88' "$work/linux.bytes" || fail "no full blocks for the light-blue ground"
echo "ok: TERM=linux gets only the console's characters and colours"

# 7. A dumb terminal: one line that says why and suggests --headless, status 1.
launch="env TERM=dumb" colors=""
start dumb
restored dumb 1
[ "$(pane | grep -c 'circulus:')" = 1 ] || fail "not one line of refusal"
shows 'circulus: .*dumb.*try --headless' || fail "the refusal does not suggest --headless"
echo "ok: TERM=dumb is refused with a way out"

# 8. Ctrl+Z during a run: the job stops, the shell has its terminal back as it was (its prompt,
# its settings, the normal screen); fg brings the picture back.
launch="" colors="--colors 256"
start suspend
wait_for_text 'F U N C T I O N'
pid=$(program_pid suspend)
t send-keys -t e2e C-z
wait_for_text 'Stopped'
[ "$(awk '{print $3}' "/proc/$pid/stat")" = T ] || fail "the program is not stopped"
[ "$(t display -p -t e2e '#{alternate_on}')" = 0 ] || fail "stopped on the alternate screen"
[ "$(t display -p -t e2e '#{cursor_flag}')" = 1 ] || fail "stopped with the cursor hidden"
# The terminal's answer to the last frame was taken by the program, not typed into the shell.
! shows '\^\[\[' || fail "an answer of the terminal reached the shell"
t send-keys -t e2e "stty -g >'$work/stty-stopped'" Enter
wait_for_file "$work/stty-stopped"
cmp -s "$work/stty-before-suspend" "$work/stty-stopped" || fail "the shell's terminal settings changed"
t send-keys -t e2e "fg" Enter
wait_for_text 'F U N C T I O N'
[ "$(t display -p -t e2e '#{alternate_on}')" = 1 ] || fail "not back on the alternate screen"
kill -TERM "$pid"
restored suspend 143
echo "ok: Ctrl+Z stops the program and gives the shell its terminal; fg redraws"

# 9. A 150 x 45 pane: the picture in all its rows, 4:3, its texts still characters.
width=150 height=45
start large
wait_for_text 'F  U  N  C  T  I  O  N'
sap=$(pane | grep -n 'S  A  P' | head -1 | cut -d: -f1)
[ -n "$sap" ] && [ "$sap" -ge 37 ] || fail "the picture does not fill the pane's rows (SAP on row ${sap:-none})"
pid=$(program_pid large)
kill -TERM "$pid"
restored large 143
echo "ok: a 150 x 45 pane is filled"
