#!/usr/bin/env bash
# Versions that upgrade: a newer commit sorts above the one before it for dpkg (and so for apt),
# and above the last hand-written version, 0.1; a copy of the tree without git is the plain
# version, below every build from git; the build's version is the tree's; NEWS.md and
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
[ "$(version_of "$source")" = "$built" ] || fail "the build's version $built is not the tree's, $(version_of "$source")"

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
echo "versions: $plain < $first < $second"
