#!/usr/bin/env bash
# The manual page formats without a warning: man --warnings where man-db is installed, else
# groff -ww with the man macros.
# usage: manual_format.sh PAGE (the page as the build fills it in)
set -euo pipefail
. "$(dirname "$0")/common.sh"
page=$1
if command -v man >/dev/null 2>&1; then
  warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
elif command -v groff >/dev/null 2>&1; then
  warnings=$(groff -ww -man -z "$page" 2>&1)
else
  skip_without man groff
fi
[ -z "$warnings" ] || { echo "$warnings"; fail "the manual page formats with warnings"; }
