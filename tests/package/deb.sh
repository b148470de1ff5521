#!/usr/bin/env bash
# The Debian package, built as `make package` builds it: its control fields (version from the
# project, section science, a maintainer, a description, Depends computed from the shared
# libraries), its file list (the installed layout under /usr and nothing outside it), and the
# program unpacked with dpkg-deb -x into a temporary directory, run from another directory.
# usage: deb.sh BUILD_DIR SOURCE_DIR VERSION
set -euo pipefail
build=$1 source=$2 version=$3
. "$(dirname "$0")/common.sh"
skip_without cpack dpkg-deb dpkg-shlibdeps dpkg

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) ||
  { cat "$work/cpack.log"; fail "cpack failed"; }
arch=$(dpkg --print-architecture)
deb=$work/out/circulus_${version}_$arch.deb
[ -f "$deb" ] || { ls "$work/out"; fail "no circulus_${version}_$arch.deb"; }

field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = circulus ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version), not $version"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture: $(field Architecture)"
[ "$(field Section)" = science ] || fail "Section: $(field Section)"
[[ "$(field Maintainer)" =~ ^[^\<]+\ \<[^\>@]+@[^\>]+\>$ ]] || fail "Maintainer: $(field Maintainer)"
description=$(field Description)
[ "$(head -n 1 <<<"$description")" = "interactive simulator of the human circulation for physiology teaching" ] ||
  fail "Description summary: $(head -n 1 <<<"$description")"
[ "$(wc -l <<<"$description")" -ge 3 ] || fail "Description has no extended text"
dpkg-deb --info "$deb" control | awk '/^ / && length > 80 { bad = 1; print "description line of " length " characters: " $0 } END { exit bad }' ||
  fail "description lines longer than 80 characters"
# Depends as dpkg-shlibdeps computes it: the C library, libpng and SDL2, each with a version.
depends=$(field Depends)
for lib in libc6 'libpng[0-9-]*' 'libsdl2-[0-9.-]*' 'libstdc\+\+6'; do
  [[ ", $depends," =~ ,\ $lib\ \(\>=\ [^\)]+\), ]] || fail "Depends lacks $lib: $depends"
done

dpkg-deb --contents "$deb" >"$work/contents"
awk '{ print $6 }' "$work/contents" | grep -v -e '^\./$' -e '^\./usr/' && fail "files outside /usr"
grep -q '^-rwxr-xr-x root/root .* \./usr/bin/circulus$' "$work/contents" ||
  fail "usr/bin/circulus is not an executable file of root's"

dpkg-deb -x "$deb" "$work/unpacked"
expect_layout "$work/unpacked" /usr "$source"
[ "$("$work/unpacked/usr/bin/circulus" --version)" = "circulus $version" ] || fail "unpacked --version"
run_from_elsewhere "$work/unpacked/usr/bin/circulus" "$source" "$work"
echo "$(basename "$deb"): Depends: $depends"
