#!/usr/bin/env bash
# Bash completion: options as `circulus --help` lists them, the choices of --colors, --pixels
# and --plot-format, and the lessons installed in the program's data folder, by name; after
# `--option value` and `--option=value` alike.
# usage: completion.sh BINARY SOURCE_DIR
set -euo pipefail
bin=$1 source=$2
. "$(dirname "$0")/common.sh"
bash_completion=/usr/share/bash-completion/bash_completion
[ -f "$bash_completion" ] || skip_without bash-completion

work=$(scratch_dir)
trap 'rm -rf "$work"' EXIT
# The program in an installed layout of its own, with its lessons beside its picture.
mkdir -p "$work/bin" "$work/share/circulus/lessons"
cp "$bin" "$work/bin/circulus"
cp "$source"/examples/*.keys "$work/share/circulus/lessons/"

# The completions bash offers for the words of a command line, the last one being completed.
complete_words() {
  PATH="$work/bin:$PATH" bash -c '
    . "$1"; . "$2"; shift 2
    COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1))
    COMP_LINE="$*"; COMP_LINE=${COMP_LINE// = /=}; COMP_POINT=${#COMP_LINE}
    _circulus circulus "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    printf "%s\n" "${COMPREPLY[@]}"' complete "$bash_completion" "$source/packaging/circulus.bash-completion" "$@" |
    sort | tr '\n' ' '
}
check() {
  local expected=$1
  shift
  local got
  got=$(complete_words "$@")
  [ "$got" = "$expected" ] || fail "completing '$*': '$got', not '$expected'"
}
check '--headless --help ' circulus --he
check 'full ' circulus --colors f
check 'auto kitty off sixel ' circulus --terminal --pixels ''
lessons=$(for l in "$source"/examples/*.keys; do basename "$l" .keys; done | sort | tr '\n' ' ')
check "$lessons" circulus --lesson ''
check 'haemorrhage ' circulus --lesson hae
check 'pdf png svg ' circulus --plot-format ''
# --option=value alike, as bash splits it at the '='.
check 'starling ' circulus --lesson = st
check 'pdf png ' circulus --plot-format = p
check '16 ' circulus --terminal --colors = 1
check 'off ' circulus --terminal --pixels = o
# Every option of --help is offered.
options=$("$bin" --help | grep -oE -- '--[a-z][a-z0-9-]*' | sort -u | tr '\n' ' ')
check "$options" circulus --
