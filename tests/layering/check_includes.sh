#!/usr/bin/env bash
# Holds every #include of the tree against the table of allowed folder edges (layers.txt):
# prints each forbidden one as FILE:LINE and fails when there is any. A project header is a
# project header however it is written ("core/x.h" or <core/x.h>); any other header in angle
# brackets that is not one of the C++ library's own (<vector>, <cstdio>) is an outside header,
# which only the folders that list it may include.
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
cd "$root"
table=layers.txt
[ -r "$table" ] || { echo "check_includes: no $table in $root" >&2; exit 2; }

files=$(git ls-files -co --exclude-standard -- '*.cpp' '*.h' 2>/dev/null ||
        find . -name '*.cpp' -o -name '*.h' | sed 's|^\./||')

printf '%s\n' $files | awk -v table="$table" '
  BEGIN {
    while ((getline line < table) > 0) {
      sub(/#.*/, "", line)
      if (line !~ /:/) continue
      folder = line; sub(/:.*/, "", folder); gsub(/[ \t]/, "", folder)
      rest = line; sub(/^[^:]*:/, "", rest)
      folders[folder] = 1
      n = split(rest, may, /[ \t]+/)
      for (i = 1; i <= n; i++) if (may[i] != "") allowed[folder, may[i]] = 1
    }
    bad = 0
  }
  # The folder a path belongs to: the longest folder of the table that holds it.
  function owner(path,    best, f) {
    best = ""
    for (f in folders)
      if (index(path, f "/") == 1 && length(f) > length(best)) best = f
    return best
  }
  # An outside header is allowed when its folder lists it ("<png.h>"), a folder of headers
  # that holds it ("<SDL2/>" for every header under SDL2/), or any outside header ("<*>").
  function outsideAllowed(from, header,    prefix, n, i, parts) {
    if (allowed[from, header] || allowed[from, "<*>"]) return 1
    n = split(substr(header, 2, length(header) - 2), parts, "/")
    prefix = "<"
    for (i = 1; i < n; i++) {
      prefix = prefix parts[i] "/"
      if (allowed[from, prefix ">"]) return 1
    }
    return 0
  }
  {
    file = $0
    from = owner(file)
    if (from == "") { print file ": its folder is not in " table; bad = 1; next }
    lineNo = 0
    while ((getline text < file) > 0) {
      lineNo++
      if (text !~ /^[ \t]*#[ \t]*include/) continue
      quoted = match(text, /"[^"]+"/)
      if (!quoted && !match(text, /<[^>]+>/)) continue
      target = substr(text, RSTART + 1, RLENGTH - 2)
      to = owner(target)
      if (quoted && target !~ /\//) continue  # beside the file itself
      if (to != "") {
        if (to == from || allowed[from, "*"] || allowed[from, to]) continue
        print file ":" lineNo ": " from " may not include " to " (" target ")"; bad = 1
      } else if (quoted) {
        print file ":" lineNo ": includes " target ", outside every folder of " table; bad = 1
      } else if (target !~ /^[a-z_]+$/ && !outsideAllowed(from, "<" target ">")) {
        # The C++ library is for every folder; anything else is listed where it is used.
        print file ":" lineNo ": " from " may not include <" target "> (not listed for it)"; bad = 1
      }
    }
    close(file)
  }
  END { exit bad }
'
