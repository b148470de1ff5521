#!/usr/bin/env bash
# The front-ends' own keys are listed alike wherever a teacher looks them up: the keys that
# `circulus --help` lists (from the program's one table of them), each with the front-ends it
# works in, are the rows of the README's table under "Using it" and the items of the manual
# page's section of them, no more and no fewer, with the same front-ends.
# usage: own_keys.sh BINARY PAGE README (PAGE: the page as the build fills it in)
set -euo pipefail
bin=$1
. "$(dirname "$0")/common.sh"
page=$2
readme=$3

# "KEY|FRONT-ENDS" a line, in the order given.
help=$("$bin" --help | awk '/^keys of the front-ends. own/ { on = 1; next } on && NF' |
  sed -E 's/^  ([^ ]+) +.* \(([a-z, ]+)\)$/\1|\2/')
[ -n "$help" ] || fail "circulus --help lists no keys of the front-ends' own"
! grep -qv '|' <<<"$help" || fail "a key of --help without its front-ends: $(grep -v '|' <<<"$help")"

listed=$(awk '/^## /{ on = ($0 == "## Using it") } on && /^### /{ keys = /own keys/ } on && keys' "$readme" |
  sed -nE '/^\| key \|/d; s/^\| ([^|]+) \| ([a-z, ]+) \| .*/\1|\2/p')
[ "$listed" = "$help" ] || fail "the README's own keys are not those of --help:
  README: $(echo $listed)
  help:   $(echo $help)"

# In the manual page, each key is a .TP item's tag: `.BR KEY " (FRONT-ENDS)"`.
items=$(awk '/^\.S[HS] /{ on = /own keys/ } on' "$page" | sed -nE 's/^\.BR ([^ ]+) " \(([a-z, ]+)\)"$/\1|\2/p')
[ "$items" = "$help" ] || fail "the manual page's own keys are not those of --help:
  page: $(echo $items)
  help: $(echo $help)"
