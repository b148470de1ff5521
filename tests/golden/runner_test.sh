#!/usr/bin/env bash
# The golden runner hands each line of an args file to the program as one argument, exactly as
# written: quotes, blanks, $, backquotes and an empty line reach it untouched and nothing is run
# on the way; only a leading $source_dir names the source tree.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A stand-in for the program: writes its arguments, one a line, as the screen.
cat >"$work/fake" <<'FAKE'
#!/usr/bin/env bash
out=
args=()
while [ $# -gt 0 ]; do
  if [ "$1" = --screen ]; then out=$2; shift 2; else args+=("$1"); shift; fi
done
printf '[%s]\n' "${args[@]}" >"$out"
FAKE
chmod +x "$work/fake"

printf '%s\n' '--keys' "it's a \"b\" c" '$(touch '"$work"'/ran)' '`touch '"$work"'/ran`' '' \
  '$HOME' '$source_dir/examples' >"$work/session.args"
{
  printf '[%s]\n' --headless --keys "it's a \"b\" c" '$(touch '"$work"'/ran)' '`touch '"$work"'/ran`' '' \
    '$HOME' "$source_dir/examples"
} >"$work/session.screen"

bash "$here/check.sh" "$work/fake" "$work/session.args"
if [ -e "$work/ran" ]; then
  echo "an argument was run as a command" >&2
  exit 1
fi
