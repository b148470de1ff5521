#!/usr/bin/env bash
# Versions that upgrade: a newer commit sorts above the one before it for dpkg (and so for apt),
# and above the last hand-written version, 0.1; changes not committed sort above their commit
# and below the next, each later change higher; a shallow clone sorts above the plain version
# and below every counted one; a copy of the tree without git is the plain version; the build's version is the tree's; NEWS.md and
# debian/changelog open with the version that cmake/version.cmake names.
# usage: version.sh SOURCE_DIR BUILD_VERSION
set -euo pipefail
source=$1 built=$2
. "$(dirname "$0")/common.sh"
skip_without git dpkg

version_of() { cmake -DSOURCE_DIR="$1" -P "$source/cmake/version.cmake"; }
base=$(sed -n 's/^set(CIRCULUS_BASE_VERSION \(.*\))$/\1/p' "$source/cmake/version.cmake")
[ -n "$base" ] || fail "cmake/version.cmake names no base version"
news=$(sed -n 's/^## \([^ ]*\) .*/\1/p' "$source/NEWS.md" | head -n 1)
[ "$news" = "$base" ] || fail "NEWS.md opens with $news, not $base"
changelog=$(sed -n '1s/^circulus (\([^)]*\)).*/\1/p' "$source/debian/changelog")
[ "$changelog" = "$base" ] || fail "debian/changelog opens with $changelog, not $base"
# (Changes made since the build was configured move only the time of a modified tree's version.)
unchanged() { sed -E 's/\.[0-9]{14}$//'; }
[ "$(version_of "$source" | unchanged)" = "$(unchanged <<<"$built")" ] ||
  fail "the build's version $built is not the tree's, $(version_of "$source")"

work=$(scratch_dir)
trap 'rm -rf "$work"' EXIT
git init -q "$work/repo"
cp -r "$source/cmake" "$work/repo/"
git -C "$work/repo" add cmake
commit() { git -C "$work/repo" -c user.name=t -c user.email=t@t.example commit -q --allow-empty -m "$1"; }
commit first
first=$(version_of "$work/repo")
[ "$first" = "$base+1" ] || fail "one commit gives $first, not $base+1"
commit second
second=$(version_of "$work/repo")
dpkg --compare-versions "$second" gt "$first" || fail "$second does not upgrade $first"
dpkg --compare-versions "$first" gt 0.1 || fail "$first does not upgrade 0.1"

# A copy without its history, even inside another repository, is the plain version.
mkdir "$work/repo/copy"
cp -r "$source/cmake" "$work/repo/copy/"
plain=$(version_of "$work/repo/copy")
[ "$plain" = "$base" ] || fail "a copy without git gives $plain, not $base"
dpkg --compare-versions "$first" gt "$plain" || fail "$first does not upgrade the plain $plain"
# Changes not committed: above their commit, below the next; a later change above an earlier.
echo one >"$work/repo/cmake/changed.txt"
git -C "$work/repo" add cmake/changed.txt
touch -d '2027-01-01 10:00:00 UTC' "$work/repo/cmake/changed.txt"
modified=$(version_of "$work/repo")
[ "$modified" = "$second.20270101100000" ] || fail "a modified tree gives $modified, not $second.20270101100000"
touch -d '2027-01-01 11:00:00 UTC' "$work/repo/cmake/changed.txt"
later=$(version_of "$work/repo")
dpkg --compare-versions "$later" gt "$modified" || fail "$later does not upgrade $modified"
dpkg --compare-versions "$modified" gt "$second" || fail "$modified does not upgrade its commit's $second"
commit third
dpkg --compare-versions "$(version_of "$work/repo")" gt "$later" || fail "the next commit does not upgrade $later"
[[ $(cmake -DSOURCE_DIR="$work/repo" -DFIELD=commit -P "$source/cmake/version.cmake") != *modified* ]] ||
  fail "a committed tree is called modified"

# A shallow clone: BASE+0.TIME, above the plain version, below every counted one.
git clone -q --depth 1 "file://$work/repo" "$work/shallow" 2>/dev/null
shallow=$(version_of "$work/shallow" 2>/dev/null)
[[ $shallow == "$base+0."[0-9]* ]] || fail "a shallow clone gives $shallow"
dpkg --compare-versions "$shallow" gt "$plain" && dpkg --compare-versions "$shallow" lt "$first" ||
  fail "the shallow $shallow does not sort between $plain and $first"
echo "versions: $plain < $shallow < $first < $second < $modified < $later"
