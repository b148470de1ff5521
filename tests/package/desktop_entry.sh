#!/usr/bin/env bash
# The desktop entry against the desktop entry rules of freedesktop.org: desktop-file-validate passes it
# with no error and no warning (hints, such as the two main categories asked for, are fine).
# The AppStream metadata the build fills in passes appstreamcli validate (offline).
# usage: desktop_entry.sh SOURCE_DIR METAINFO
set -euo pipefail
. "$(dirname "$0")/common.sh"
skip_without desktop-file-validate
entry=$1/packaging/circulus.desktop
out=$(desktop-file-validate "$entry" 2>&1) || { echo "$out"; fail "desktop-file-validate rejects $entry"; }
if grep -E '(error|warning):' <<<"$out"; then fail "desktop-file-validate warns about $entry"; fi
for key in 'Type=Application' 'Name=Circulus' 'Terminal=false' 'Categories=Education;Science;MedicalSoftware;'; do
  grep -qxF "$key" "$entry" || fail "$entry lacks $key"
done
grep -q '^Comment=.' "$entry" || fail "$entry has no Comment"

if command -v appstreamcli >/dev/null 2>&1; then
  out=$(appstreamcli validate --no-net "$2" 2>&1) || { echo "$out"; fail "appstreamcli rejects $2"; }
fi
