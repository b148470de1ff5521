#!/usr/bin/env bash
# Guyton's diagram from the model: cardiac output against right atrial pressure, where the
# venous-return curve and the cardiac-function curve cross at the resting point.
#
# Two sweeps of independent headless sessions, fanned out by GNU parallel:
#   - venous return: the right heart's Starling slope stepped from 20 to 120 at the resting
#     stressed volume; each equilibrium lies on the venous-return curve (a stronger right
#     heart lowers the right atrial pressure and raises the output);
#   - cardiac function: the stressed volume stepped from 6 to 14 ml/kg at the resting slope;
#     each equilibrium lies on the right heart's Starling curve.
# Each session settles at rest (290 steps), makes its one change at the menu, runs 1,000 steps
# to its new steady state, and writes its results rows to standard output (--results -).
# The rows are gathered into two tables, and --plot-steady draws them.
#
#   examples/guyton_curves.sh [-o DIR] [-n POINTS] [-p PROGRAM] [-- PARALLEL-OPTIONS...]
#
#   -o DIR      where the tables and the figure go (default: guyton/): venous_return.csv,
#               cardiac_function.csv, guyton.png
#   -n POINTS   sessions a sweep (default 21)
#   -p PROGRAM  the simulator (default: build/circulus beside this script, else circulus)
#   -- ...      options for GNU parallel: by default one session a core of this machine;
#               --sshlogin 16/lab1,16/lab2 spreads them over hosts that have circulus
#               installed (a whole class's data set), -j 4 limits them.
#
# On a cluster, each job of an array can run one session itself, e.g. under Slurm
#   circulus --headless --keys "$(sed -n "${SLURM_ARRAY_TASK_ID}p" keys.txt)" --results - > row.$SLURM_ARRAY_TASK_ID
# and the gathered rows are drawn as below; no scheduler of our own is needed.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
out=guyton
points=21
program=
while getopts "o:n:p:" opt; do
  case $opt in
    o) out=$OPTARG ;;
    n) points=$OPTARG ;;
    p) program=$OPTARG ;;
    *) sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//' >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
[ "${1:-}" = "--" ] && shift
if [ -z "$program" ]; then
  if [ -x "$here/../build/circulus" ]; then program=$here/../build/circulus; else program=circulus; fi
fi
command -v parallel >/dev/null || { echo "guyton_curves.sh: GNU parallel is needed (apt install parallel)" >&2; exit 2; }
if [ "$points" -lt 2 ]; then echo "guyton_curves.sh: -n needs at least 2 points" >&2; exit 2; fi
mkdir -p "$out"

# The values of a sweep: POINTS steps from FIRST to LAST.
steps() { awk -v a="$1" -v b="$2" -v n="$points" 'BEGIN { for (i = 0; i < n; i++) printf "%.4g\n", a + (b - a) * i / (n - 1) }'; }

# One session a value: settle at rest, menu item ITEM to the value, settle again, the results.
# Each job's rows come out together (parallel groups a job's output), in the order of the
# values; the table keeps its header once.
run_sweep() {
  local item=$1 first=$2 last=$3 table=$4
  shift 4
  steps "$first" "$last" |
    parallel --will-cite --keep-order "$@" \
      "$program" --headless --results - --keys "'{idle 290}S{wait}$item{enter}{}{enter}0{enter}{idle 1000}S{wait}'" |
    awk 'NR == 1 { header = $0; print; next } $0 != header' > "$out/$table"
}

run_sweep 2 20 120 venous_return.csv "$@"
run_sweep 1 6 14 cardiac_function.csv "$@"
"$program" --plot-steady "$out/venous_return.csv" --plot-steady "$out/cardiac_function.csv" --plot "$out/guyton.png"
echo "guyton_curves.sh: $out/guyton.png from $(($(wc -l < "$out/venous_return.csv") + $(wc -l < "$out/cardiac_function.csv") - 2)) results rows"
