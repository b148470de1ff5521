#!/usr/bin/env bash
# The manual page keeps up with the program: every option that `circulus --help` lists is
# described in OPTIONS, and the page's header carries the version `circulus --version` prints.
# usage: manual_options.sh BINARY PAGE (the page as the build fills it in)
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
