#!/usr/bin/env bash
# Holds every #include of the tree against the table of allowed folder edges (layers.txt):
# prints each forbidden one as FILE:LINE and fails when there is any.
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
cd "$root"
table=layers.txt
[ -r "$table" ] || { echo "check_includes: no $table in $root" >&2; exit 2; }

files=$(git ls-files -co --exclude-standard -- '*.cpp' '*.h' 2>/dev/null ||
        find . -name '*.cpp' -o -name '*.h' | sed 's|^\./||')

# The tree's own folders (any first-level folder of a listed file) and the table in one pass.
printf '%s\n' $files | awk -v table="$table" '
  BEGIN {
    while ((getline line < table) > 0) {
      sub(/#.*/, "", line)
      if (line !~ /:/) continue
      folder = line; sub(/:.*/, "", folder); gsub(/[ \t]/, "", folder)
      rest = line; sub(/^[^:]*:/, "", rest)
      folders[folder] = 1
      n = split(rest, may, /[ \t]+/)
      for (i = 1; i <= n; i++) {
        if (may[i] == "") continue
        allowed[folder, may[i]] = 1
        if (may[i] ~ /^</) guarded[may[i]] = 1
      }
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
  {
    file = $0
    from = owner(file)
    if (from == "") { print file ": its folder is not in " table; bad = 1; next }
    lineNo = 0
    while ((getline text < file) > 0) {
      lineNo++
      if (text !~ /^[ \t]*#[ \t]*include/) continue
      if (match(text, /"[^"]+"/)) {
        target = substr(text, RSTART + 1, RLENGTH - 2)
        if (target !~ /\//) continue  # beside the file itself
        to = owner(target)
        if (to == "") { print file ":" lineNo ": includes " target ", outside every folder of " table; bad = 1; continue }
        if (to == from || allowed[from, "*"] || allowed[from, to]) continue
        print file ":" lineNo ": " from " may not include " to " (" target ")"; bad = 1
      } else if (match(text, /<[^>]+>/)) {
        header = substr(text, RSTART, RLENGTH)
        for (g in guarded) {
          # "<SDL2/>" stands for every header under SDL2/; "<png.h>" for that one header.
          prefix = g; if (g ~ /\/>$/) sub(/>$/, "", prefix)
          if (header == g || (prefix != g && index(header, prefix) == 1)) {
            if (!allowed[from, g]) { print file ":" lineNo ": " from " may not include " header; bad = 1 }
          }
        }
      }
    }
    close(file)
  }
  END { exit bad }
'
