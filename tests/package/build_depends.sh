#!/usr/bin/env bash
# debian/control's Build-Depends name everything the package's build takes from the system: the
# tree is configured as debian/rules configures it, and every file CMake found there (each
# library, pkg-config module, header and tool) comes from a package named in Build-Depends, or
# from one that such a package depends on, or from an essential package.
# usage: build_depends.sh SOURCE_DIR
set -euo pipefail
source=$1
. "$(dirname "$0")/common.sh"
skip_without dpkg-query pkg-config cmake

work=$(scratch_dir)
trap 'rm -rf "$work"' EXIT
cmake -S "$source" -B "$work/build" -DCIRCULUS_TESTS=OFF >"$work/configure.log" 2>&1 ||
  { cat "$work/configure.log"; fail "the package's configuration failed"; }
cache=$work/build/CMakeCache.txt

# Build-Depends as package names, one a line (versions, architectures and profiles dropped).
named=$(awk '/^Build-Depends:/ { on = 1; sub(/^Build-Depends:/, "") } on && /^[^ ]/ && !/^Build-Depends:/ { on = 0 }
             on' "$source/debian/control" | tr ',|' '\n\n' | sed 's/[[(<].*//; s/:.*//; s/ //g' | grep .)
# What they bring: each named package and the packages it depends on.
allowed=$named
for p in $named; do
  allowed+=$'\n'$(dpkg-query -W -f='${Depends},${Pre-Depends}' "$p" 2>/dev/null | tr ',|' '\n\n' |
    sed 's/(.*//; s/:.*//; s/ //g' | grep . || true)
done

# The files: every library and tool CMake found (the version's optional git aside, and CMake's
# own compiler tools, which build-essential brings), each pkg-config module's file, CLI11's header.
files=$(grep -E '^[A-Za-z0-9_+.-]+:FILEPATH=/' "$cache" | grep -v -E '^(CMAKE_|CIRCULUS_GIT:)' | sed 's/^[^=]*=//')
for module in $(sed -n 's/^__pkg_config_arguments_[A-Z0-9_]*:INTERNAL=//p' "$cache" | tr ';' '\n' |
  grep -v -x -E 'REQUIRED|QUIET|IMPORTED_TARGET|GLOBAL|NO_CMAKE_PATH|NO_CMAKE_ENVIRONMENT_PATH' | sed 's/[<>=].*//'); do
  files+=$'\n'$(pkg-config --path "$module") || fail "pkg-config has no module $module"
done
cli11=$(sed -n 's/^CLI11_INCLUDE_DIR:PATH=//p' "$cache")
[ -z "$cli11" ] || files+=$'\n'$cli11/CLI/CLI.hpp
files+=$'\n'$(command -v cmake)

owner() {  # FILE: its package, as dpkg knows it: under the path given, the real one, or the
  # one before /usr was merged
  local real
  real=$(realpath "$1")
  for path in "$1" "$real" "${1#/usr}" "${real#/usr}"; do
    dpkg-query -S "$path" 2>/dev/null | head -1 | sed 's/[:,].*//' && return
  done
}
missing=()
checked=0
for f in $files; do
  package=$(owner "$f")
  [ -n "$package" ] || fail "$f belongs to no package"
  checked=$((checked + 1))
  grep -qxF "$package" <<<"$allowed" && continue
  [ "$(dpkg-query -W -f='${Essential}' "$package")" = yes ] && continue
  missing+=("$package (for $f)")
done
[ "$checked" -ge 8 ] || fail "only $checked files found in the configuration: $files"
[ ${#missing[@]} -eq 0 ] || fail "debian/control's Build-Depends lacks: ${missing[*]}"
echo "ok: the $checked files the package's build finds come from Build-Depends"
