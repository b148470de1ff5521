#!/bin/sh
# The package's changelog from NEWS.md, in the Debian changelog format: one entry for each
# "## VERSION (YYYY-MM-DD)" section, its items as the entry's items. The newest entry takes
# this build's version and time (a build between releases is numbered after the release it
# leads to).
# usage: news_to_changelog.sh NEWS.md VERSION EPOCH "NAME <ADDRESS>"
set -eu
news=$1 version=$2 epoch=$3 maintainer=$4
awk -v version="$version" -v maintainer="$maintainer" \
    -v newest_date="$(date -u -R -d "@$epoch")" '
  function close_entry() {
    if (open) printf "\n -- %s  %s\n", maintainer, date
    open = 0
  }
  /^## / {
    close_entry()
    v = $2
    d = $3
    gsub(/[()]/, "", d)
    if (!seen++) { v = version; date = newest_date }
    else {
      cmd = "date -u -R -d " d
      cmd | getline date
      close(cmd)
    }
    if (seen > 1) printf "\n"
    printf "circulus (%s) unstable; urgency=medium\n\n", v
    open = 1
    next
  }
  !open { next }
  /^- / { sub(/^- /, "  * "); print; next }
  /^  +[^ ]/ { sub(/^ +/, "    "); print; next }
  /^[^ #]/ { print "  * " $0; next }
  END { close_entry() }
' "$news"
