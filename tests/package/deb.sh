#!/usr/bin/env bash
# The Debian package as `make package` builds it, from two clones of this checkout in different
# directories: the two give the same bytes. Then the package itself: its control fields (the
# version of the tree, section science, a maintainer, a description, Depends computed from the
# shared libraries), lintian --pedantic with no error, warning or pedantic note, the program
# hardened, the copyright file and the changelog, the installed layout under /usr and nothing
# outside it, the metadata and completion it installs, and the program unpacked with dpkg-deb -x
# run from another directory.
# usage: deb.sh SOURCE_DIR
set -euo pipefail
source=$1
. "$(dirname "$0")/common.sh"
skip_without git dpkg-buildpackage dh dpkg-deb lintian readelf
if [ "$(git -C "$source" rev-parse --show-toplevel 2>/dev/null)" != "$(cd "$source" && pwd -P)" ]; then
  echo "skipped: $source is not a git checkout to clone"
  exit 77
fi
git -C "$source" diff --quiet HEAD -- || echo "note: the package is built from the last commit, without the changes not committed"

work=$(scratch_dir)
trap 'rm -rf "$work"' EXIT
arch=$(dpkg --print-architecture)
clones=("$work/one/circulus" "$work/two/a/longer/path/circulus")
for clone in "${clones[@]}"; do
  git clone -q --no-hardlinks "$source" "$clone"
done
# The last commit's version: a tree with changes not committed was configured with its own.
version=$(cmake -P "${clones[0]}/cmake/version.cmake")
name=circulus_${version}_$arch.deb
# The two builds side by side, each on half of the cores.
jobs=$((($(nproc) + 1) / 2))
pids=()
for clone in "${clones[@]}"; do
  bash "$clone/packaging/build_deb.sh" "$clone/build" "$jobs" >"$clone.log" 2>&1 &
  pids+=($!)
done
for i in 0 1; do
  wait "${pids[$i]}" || { tail -n 60 "${clones[$i]}.log"; fail "make package failed in ${clones[$i]}"; }
  [ -f "${clones[$i]}/build/$name" ] || { ls "${clones[$i]}/build"; fail "no $name"; }
done
for built in "$work"/one/circulus/build/*.deb; do
  other=$work/two/a/longer/path/circulus/build/$(basename "$built")
  cmp "$built" "$other" || fail "$(basename "$built") differs between two checkouts of one commit"
done
deb=$work/one/circulus/build/$name
# Built for /usr, where the package installs, so that the data directory compiled in is its own.
grep -qx 'CMAKE_INSTALL_PREFIX:PATH=/usr' "$work/one/circulus/build-deb/CMakeCache.txt" ||
  fail "the package's build is not configured for /usr"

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
# Depends as dpkg-shlibdeps computes it: the C library, libpng and SDL2, each with a version
# (libpng16-16t64 on Debian 13, after the 64-bit time_t move).
depends=$(field Depends)
for lib in libc6 'libpng[0-9-]*(t64)?' 'libsdl2-[0-9.-]*' 'libstdc\+\+6'; do
  [[ ", $depends," =~ ,\ $lib\ \(\>=\ [^\)]+\), ]] || fail "Depends lacks $lib: $depends"
done

lintian --pedantic --info --fail-on error,warning,pedantic "$deb" >"$work/lintian" 2>&1 ||
  { cat "$work/lintian"; fail "lintian finds fault with $name"; }
grep -v '^running with root privileges' "$work/lintian" || true

dpkg-deb --contents "$deb" >"$work/contents"
awk '{ print $6 }' "$work/contents" | grep -v -e '^\./$' -e '^\./usr/' && fail "files outside /usr"
grep -q '^-rwxr-xr-x root/root .* \./usr/bin/circulus$' "$work/contents" ||
  fail "usr/bin/circulus is not an executable file of root's"

dpkg-deb -x "$deb" "$work/unpacked"
usr=$work/unpacked/usr
expect_layout "$work/unpacked" /usr "$source" README.md.gz
bin=$usr/bin/circulus
# Hardened: position independent, full RELRO with bind-now, stack protector, fortified calls.
readelf -d -lW --dyn-syms "$bin" >"$work/elf"
grep -q 'FLAGS_1.*NOW.*PIE' "$work/elf" || fail "the program is not PIE with bind-now"
grep -q GNU_RELRO "$work/elf" || fail "the program has no RELRO"
grep -q '__stack_chk_fail' "$work/elf" || fail "the program has no stack protector"
# Stack clash protection, and control-flow protection on amd64, whatever dpkg's version adds.
flags=$(sed -n 's/^CMAKE_CXX_FLAGS:STRING=//p' "$work/one/circulus/build-deb/CMakeCache.txt")
[[ " $flags " == *" -fstack-clash-protection "* ]] || fail "built without stack clash protection: $flags"
[ "$arch" != amd64 ] || [[ " $flags " == *" -fcf-protection "* ]] || fail "built without CET: $flags"
grep -qE '__[a-z]+_chk@' "$work/elf" || fail "the program calls no fortified function"

doc=$usr/share/doc/circulus
[ -f "$doc/copyright" ] || fail "no uncompressed copyright file"
grep -q '^License: Expat' "$doc/copyright" || fail "the copyright file names no MIT (Expat) licence"
head -n 1 < <(gzip -dc "$doc/changelog.gz") | grep -qF "circulus ($version) " ||
  fail "the changelog's newest entry is not $version: $(gzip -dc "$doc/changelog.gz" | head -n 1)"
grep -qF "circulus ($(sed -n 's/^## \([^ ]*\).*/\1/p' "$source/NEWS.md" | sed -n 2p))" < <(gzip -dc "$doc/changelog.gz") ||
  fail "the changelog lacks the versions of NEWS.md"

if command -v appstreamcli >/dev/null 2>&1; then
  appstreamcli validate --no-net "$usr"/share/metainfo/*.metainfo.xml >"$work/appstream" 2>&1 ||
    { cat "$work/appstream"; fail "appstreamcli rejects the metainfo"; }
fi

expect_version "$bin" "$version"
run_from_elsewhere "$bin" "$source" "$work"
echo "$name: Depends: $depends"
