# What the package tests share; sourced, not run.

fail() {
  echo "FAIL: $*" >&2
  exit 1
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
# paths that must exist; examples/*.keys of the source are shipped as they are.
expect_layout() {
  local root=$1 prefix=$2 source=$3
  local files=(
    bin/circulus
    share/circulus/DISP4.BAS
    share/applications/circulus.desktop
    share/icons/hicolor/48x48/apps/circulus.png
    share/icons/hicolor/128x128/apps/circulus.png
    share/icons/hicolor/256x256/apps/circulus.png
    share/icons/hicolor/scalable/apps/circulus.svg
    share/man/man1/circulus.1.gz
    share/doc/circulus/README.md
  )
  local lesson
  for lesson in "$source"/examples/*.keys; do
    [ -e "$lesson" ] && files+=("share/doc/circulus/examples/$(basename "$lesson")")
  done
  local f
  for f in "${files[@]}"; do
    [ -f "$root$prefix/$f" ] || fail "not installed: $prefix/$f"
  done
  [ -x "$root$prefix/bin/circulus" ] || fail "$prefix/bin/circulus is not executable"
  cmp -s "$source/assets/DISP4.BAS" "$root$prefix/share/circulus/DISP4.BAS" ||
    fail "the installed DISP4.BAS differs from the asset"
  gzip -dc "$root$prefix/share/man/man1/circulus.1.gz" | cmp -s - "$source/doc/circulus.1" ||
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
