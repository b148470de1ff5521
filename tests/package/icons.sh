#!/usr/bin/env bash
# The icons drawn from the picture's heart: PNGs of 48, 128 and 256 pixels with an alpha
# channel, the ground transparent and the heart opaque in the middle; at the whole-number
# scales (128, 256) the heart's pixels stay crisp, in its three colours and its outline's and
# nothing between. The SVG holds one path for each of the four colours. The icon reads on a
# light and on a dark ground: laid on white and on black, every pixel of the icon's edge has
# one that stands out from the ground within 1/32 of the icon's size (an outline's width) (a white heart with no outline vanishes
# on white).
# usage: icons.sh ICON_DIR
set -euo pipefail
. "$(dirname "$0")/common.sh"
skip_without file identify convert
dir=$1
work=$(scratch_dir)
trap 'rm -rf "$work"' EXIT
for size in 48 128 256; do
  png=$dir/circulus-$size.png
  file -b "$png" | grep -q "^PNG image data, $size x $size, 8-bit/color RGBA" ||
    fail "$png: $(file -b "$png")"
  half=$((size / 2))
  read -r corner middle colours < <(identify -format "%[fx:p{0,0}.a] %[fx:p{$half,$half}.a] %k\n" "$png")
  [ "$corner" = 0 ] || fail "$png: the corner is not transparent (alpha $corner)"
  [ "$middle" = 1 ] || fail "$png: the middle is not opaque (alpha $middle)"
  if [ "$size" -ne 48 ] && [ "$colours" -ne 5 ]; then
    fail "$png: $colours colours, not the heart's three, its outline and the transparent ground"
  fi
  # The edge: opaque pixels with a transparent one beside them.
  convert "$png" -alpha extract -threshold 50% "$work/mask.png"
  convert "$work/mask.png" \( +clone -morphology Erode Square:1 \) -compose minus_src -composite "$work/edge.png"
  edge=$(convert "$work/edge.png" -format '%[fx:round(mean*w*h)]' info:)
  [ "$edge" -gt 0 ] || fail "$png: no edge found"
  for ground in white black; do
    # Stands out: a grey level at least 0.3 from the ground's.
    negate=()
    [ "$ground" = white ] && negate=(-negate)
    convert "$png" -background "$ground" -flatten -colorspace Gray "${negate[@]}" -threshold 30% \
      -morphology Dilate Square:$((size / 32 > 2 ? size / 32 : 2)) "$work/seen.png"
    unseen=$(convert "$work/edge.png" "$work/seen.png" -compose minus_src -composite \
      -format '%[fx:round(mean*w*h)]' info:)
    [ "$unseen" -eq 0 ] || fail "$png: on $ground, $unseen of the $edge edge pixels vanish into the ground"
  done
done
svg=$dir/circulus.svg
file -b "$svg" | grep -q '^SVG Scalable Vector Graphics image' || fail "$svg: $(file -b "$svg")"
fills=$(grep -o '<path fill="#[0-9a-f]\{6\}"' "$svg" | sort -u | wc -l)
[ "$fills" -eq 4 ] || fail "$svg: $fills colours, not the heart's three and its outline"
