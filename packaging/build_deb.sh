#!/usr/bin/env bash
# `make package`: the Debian package built from debian/ as dpkg-buildpackage builds it, with
# the .deb files, the .buildinfo and the .changes put in OUT_DIR rather than beside the tree.
# usage: build_deb.sh OUT_DIR [JOBS]
set -euo pipefail
out=$1 jobs=${2:-$(nproc)}
mkdir -p "$out"
out=$(cd "$out" && pwd)
cd "$(dirname "$0")/.."
arch=$(dpkg --print-architecture)
version=$(cmake -P cmake/version.cmake)
export CIRCULUS_DEB_DIR=$out
export DEB_BUILD_OPTIONS="parallel=$jobs ${DEB_BUILD_OPTIONS:-}"
dpkg-buildpackage -us -uc -b \
  --buildinfo-option=-u"$out" --buildinfo-file="$out/circulus_${version}_$arch.buildinfo" \
  --changes-option=-u"$out" --changes-file="$out/circulus_${version}_$arch.changes" </dev/null
ls "$out"/circulus_"${version}"_"$arch".deb
