#!/usr/bin/env bash
# The icons drawn from the picture's heart: PNGs of 48, 128 and 256 pixels with an alpha
# channel, the ground transparent and the heart opaque in the middle; at the whole-number
# scales (128, 256) the heart's pixels stay crisp, in its three colours and nothing between.
# The SVG holds one path for each of the three colours.
# usage: icons.sh ICON_DIR
set -euo pipefail
. "$(dirname "$0")/common.sh"
skip_without file identify
dir=$1
for size in 48 128 256; do
  png=$dir/circulus-$size.png
  file -b "$png" | grep -q "^PNG image data, $size x $size, 8-bit/color RGBA" ||
    fail "$png: $(file -b "$png")"
  half=$((size / 2))
  read -r corner middle colours < <(identify -format "%[fx:p{0,0}.a] %[fx:p{$half,$half}.a] %k\n" "$png")
  [ "$corner" = 0 ] || fail "$png: the corner is not transparent (alpha $corner)"
  [ "$middle" = 1 ] || fail "$png: the middle is not opaque (alpha $middle)"
  if [ "$size" -ne 48 ] && [ "$colours" -ne 4 ]; then
    fail "$png: $colours colours, not the heart's three and the transparent ground"
  fi
done
svg=$dir/circulus.svg
file -b "$svg" | grep -q '^SVG Scalable Vector Graphics image' || fail "$svg: $(file -b "$svg")"
fills=$(grep -o '<path fill="#[0-9a-f]\{6\}"' "$svg" | sort -u | wc -l)
[ "$fills" -eq 3 ] || fail "$svg: $fills colours, not the heart's three"
