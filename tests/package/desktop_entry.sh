#!/usr/bin/env bash
# The desktop entry the build writes, against the desktop entry rules of freedesktop.org:
# desktop-file-validate passes it with no error, no warning and one main category; it has an
# action for each lesson of examples/ that starts it by name. The AppStream metadata the build
# fills in passes appstreamcli validate (offline), with its homepage and its id.
# usage: desktop_entry.sh SOURCE_DIR DESKTOP_ENTRY METAINFO
set -euo pipefail
. "$(dirname "$0")/common.sh"
skip_without desktop-file-validate
source=$1 entry=$2 metainfo=$3
out=$(desktop-file-validate "$entry" 2>&1) || { echo "$out"; fail "desktop-file-validate rejects $entry"; }
if grep -E '(error|warning):|more than one main category' <<<"$out"; then fail "desktop-file-validate warns about $entry"; fi
for key in 'Type=Application' 'Name=Circulus' 'Exec=circulus' 'Terminal=false' 'Categories=Education;Biology;MedicalSoftware;'; do
  grep -qxF "$key" "$entry" || fail "$entry lacks $key"
done
grep -q '^Comment=.' "$entry" || fail "$entry has no Comment"

# Each lesson an action, named by its title, listed in Actions.
actions=$(sed -n 's/^Actions=//p' "$entry")
lessons=0
for lesson in "$source"/examples/*.keys; do
  name=$(basename "$lesson" .keys) id=$(basename "$lesson" .keys | tr _ -)
  lessons=$((lessons + 1))
  [[ ";$actions" == *";$id;"* ]] || fail "Actions does not list $id"
  group=$(awk -v g="[Desktop Action $id]" '$0 == g { on = 1; next } /^\[/ { on = 0 } on' "$entry")
  grep -qxF "Exec=circulus --lesson $name" <<<"$group" || fail "the action $id does not start the lesson $name"
  title=$(grep -m1 '^#' "$lesson" | sed 's/^#[[:space:]]*//; s/[[:space:]]*$//')
  grep -qxF "Name=$title" <<<"$group" || fail "the action $id is not named by its lesson's title"
done
[ "$(tr ';' '\n' <<<"$actions" | grep -c .)" -eq "$lessons" ] || fail "Actions lists other than the $lessons lessons"

if command -v appstreamcli >/dev/null 2>&1; then
  out=$(appstreamcli validate --no-net "$metainfo" 2>&1) || { echo "$out"; fail "appstreamcli rejects $metainfo"; }
fi
grep -qE '<url type="homepage">https?://[^<]+</url>' "$metainfo" || fail "$metainfo names no homepage"
grep -qF "<id>$(basename "$metainfo" .metainfo.xml)</id>" "$metainfo" || fail "$metainfo is not named by its id"
