# What the package tests share; sourced, not run.

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# A scratch directory of the test's own, under the build's TEST_TMPDIR.
scratch_dir() {
  mkdir -p "${TEST_TMPDIR:-${TMPDIR:-/tmp}/}"
  mktemp -d "${TEST_TMPDIR:-${TMPDIR:-/tmp}/}package.XXXXXX"
}

skip_without() {
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      echo "skipped: $tool is not installed"
      exit 77
    fi
  done
}

# The installed layout under PREFIX (relative to the root the files were put in), as "ROOT/..."
# paths that must exist; examples/*.keys of the source are shipped as they are, as lessons beside
# the picture. README is the README's installed name (README.md, or README.md.gz in the package).
expect_layout() {
  local root=$1 prefix=$2 source=$3 readme=${4:-README.md}
  local files=(
    bin/circulus
    share/circulus/DISP4.BAS
    share/applications/circulus.desktop
    share/icons/hicolor/48x48/apps/circulus.png
    share/icons/hicolor/128x128/apps/circulus.png
    share/icons/hicolor/256x256/apps/circulus.png
    share/icons/hicolor/scalable/apps/circulus.svg
    share/man/man1/circulus.1.gz
    share/bash-completion/completions/circulus
    "share/doc/circulus/$readme"
  )
  local lesson
  for lesson in "$source"/examples/*.keys; do
    [ -e "$lesson" ] && files+=("share/circulus/lessons/$(basename "$lesson")")
  done
  local f
  for f in "${files[@]}"; do
    [ -f "$root$prefix/$f" ] || fail "not installed: $prefix/$f"
  done
  [ -x "$root$prefix/bin/circulus" ] || fail "$prefix/bin/circulus is not executable"
  # One metadata file, named by the id it holds.
  local metainfo
  metainfo=$(ls "$root$prefix"/share/metainfo/*.metainfo.xml)
  [ "$(wc -l <<<"$metainfo")" -eq 1 ] || fail "not one metadata file: $metainfo"
  grep -qF "<id>$(basename "$metainfo" .metainfo.xml)</id>" "$metainfo" || fail "$metainfo does not hold its own id"
  cmp -s "$source/assets/DISP4.BAS" "$root$prefix/share/circulus/DISP4.BAS" ||
    fail "the installed DISP4.BAS differs from the asset"
  # The manual page as the build filled it in: its version, date and synopsis, the rest as
  # written.
  local page=$root$prefix/share/man/man1/circulus.1.gz
  gzip -dc "$page" | grep -q '@CIRCULUS_' && fail "the installed manual page is not filled in"
  gzip -dc "$page" | head -n 1 | grep -q '^\.TH CIRCULUS 1 [0-9-]* "Circulus [0-9]' ||
    fail "the installed manual page's version and date are not filled in"
  # The headless step limit is the program's own figure, filled in as the synopsis is.
  local limit
  limit=$("$root$prefix/bin/circulus" --help | grep -oE 'headless default [0-9]+' | grep -oE '[0-9]+$')
  gzip -dc "$page" | sed -n '/^\.SH DESCRIPTION/,$p' |
    cmp -s - <(sed -n '/^\.SH DESCRIPTION/,$p' "$source/doc/circulus.1" | sed "s/@CIRCULUS_STEP_LIMIT@/$limit/") ||
    fail "the installed manual page is not doc/circulus.1"
  # `man circulus` finds the page by name where man-db is installed.
  if command -v man >/dev/null 2>&1; then
    [ "$(MANPATH="$root$prefix/share/man" man -w circulus)" = "$root$prefix/share/man/man1/circulus.1.gz" ] ||
      fail "man does not find circulus under $prefix/share/man"
  fi
}

# Runs the program headless from an empty directory far from its own, with the session of
# the golden picture run, and compares the screen it ends on with that golden screen: the
# program must have found its picture by itself.
run_from_elsewhere() {
  local bin=$1 source=$2 work=$3
  local elsewhere="$work/elsewhere"
  mkdir -p "$elsewhere"
  local status=0
  (cd "$elsewhere" && "$bin" --headless --keys '{idle 120}' --max-steps 120 --screen screen.txt) ||
    status=$?
  [ "$status" -eq 0 ] || fail "$bin run from another directory ended with status $status"
  diff -u "$source/tests/golden/picture_run.screen" "$elsewhere/screen.txt" ||
    fail "$bin run from another directory did not show the picture run"
  rm -rf "$elsewhere"
}

# The program's --version: its name, the version, and the commit where it was built from git.
expect_version() {
  local bin=$1 version=$2 got
  got=$("$bin" --version)
  case ${got#"circulus $version"} in
    "$got") fail "--version printed '$got', not version $version" ;;
    '') [[ $version != *+* ]] || fail "--version of a build from git names no commit: $got" ;;
    " (commit "[0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f]")") ;;
    " (commit "[0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f]", modified)")
      [[ $version == *+*.* ]] || fail "--version says modified, but $version is a commit's: $got" ;;
    *) fail "--version printed '$got'" ;;
  esac
}
