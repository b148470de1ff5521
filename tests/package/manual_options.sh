#!/usr/bin/env bash
# The manual page keeps up with the program: every option that `circulus --help` lists is
# described in OPTIONS, and the page's header carries the version `circulus --version` prints.
# The one synopsis: the manual page's SYNOPSIS and the README's, under "## Options", say what
# the synopsis of `circulus --help` says, word for word.
# usage: manual_options.sh BINARY PAGE README (PAGE: the page as the build fills it in)
set -euo pipefail
bin=$1
. "$(dirname "$0")/common.sh"
page=$2

# The OPTIONS section: from its heading to the next one.
options=$(awk '/^\.SH /{ on = ($2 == "OPTIONS") } on' "$page")
[ -n "$options" ] || fail "$page has no OPTIONS section"
listed=$("$bin" --help | grep -oE '(^|[ [])--[a-z][a-z0-9-]*' | grep -oE -- '--[a-z0-9-]+' | sort -u)
[ -n "$listed" ] || fail "circulus --help lists no options"
missing=()
for option in $listed; do
  # In the page's source each hyphen is written \-, and an option opens a .TP item's tag line.
  escaped=${option//-/\\\\-}
  grep -qE "^\.(B|BI|BR|IR) +$escaped([ ,\"]|$)" <<<"$options" || missing+=("$option")
done
[ ${#missing[@]} -eq 0 ] || fail "the manual page does not describe ${missing[*]}"

version=$("$bin" --version | awk '{ print $2 }')
head -n 1 "$page" | grep -qF "\"Circulus $version\"" ||
  fail "the manual page's .TH line does not name version $version: $(head -n 1 "$page")"

# The synopsis of --help: its lines up to the first empty one, "usage:" dropped, every run of
# blanks one space.
words() { tr -s ' \n' '  ' | sed 's/^ //; s/ $//'; }
help=$("$bin" --help | sed '/^$/q' | sed '1s/^usage: //' | words)
[ -n "$help" ] || fail "circulus --help shows no synopsis"
if command -v man >/dev/null 2>&1; then
  # As man shows it, 200 columns wide (man-db 2.13 of Debian 13 gives a -T page its own
  # width), its bold and underline taken off, struck over or (groff 1.23) SGR escapes.
  shown=$(MANWIDTH=200 GROFF_NO_SGR=1 LC_ALL=C.UTF-8 man -l "$page" 2>/dev/null | sed 's/.\x08//g; s/\x1b\[[0-9;]*m//g' |
    sed -n '/^SYNOPSIS/,/^DESCRIPTION/p' | sed '1d;$d' | words)
  [ "$shown" = "$help" ] || fail "the manual page's synopsis is not that of --help:
  page: $shown
  help: $help"
fi
# The headless step limit, which the program defines once: the page and the README give the
# figure that --help gives.
limit=$("$bin" --help | grep -oE 'headless default [0-9]+' | grep -oE '[0-9]+$')
[ -n "$limit" ] || fail "circulus --help names no headless step limit"
grep -qF "headless default $limit" "$page" || fail "the manual page's headless step limit is not $limit"
grep -qF "headless default $limit;" "$3" || fail "the README's headless step limit is not $limit"

readme=$(awk '/^## /{ on = ($0 == "## Options") } on && /^    circulus/ { block = 1 } block && !/^    / { exit } block' "$3" | words)
[ "$readme" = "$help" ] || fail "the README's synopsis is not that of --help:
  README: $readme
  help:   $help"
