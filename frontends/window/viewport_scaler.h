#pragma once
#include <cstdint>
#include <vector>

#include "frontends/window/frame_layout.h"
#include "machine/screen_render.h"

namespace frontends::window {

// Where one output column (or row) takes its colour from: native pixel `first`, blended with
// `second` by `weight` out of 256 (0: `first` alone).
struct ScaleTap {
  int first = 0, second = 0;
  std::uint32_t weight = 0;
  bool operator==(const ScaleTap&) const = default;
};

// Linear sampling, at the centre of each of `out` output pixels, of `native` pixels each
// repeated `enlargement` times: what a GPU's linear filter does with the enlarged texture.
std::vector<ScaleTap> LinearTaps(int native, int enlargement, int out);

// The processor's way to the picture of the GPU path, for renderers without a GPU (SDL's own
// software stretching is several times slower): the native image repeated by whole numbers
// (WholeScale), then stretched linearly to the output size. Output rows that fall inside one
// enlarged pixel row are plain copies; only those across a pixel edge are blended.
class ViewportScaler {
 public:
  // Writes `outWidth` x `outHeight` pixels (0xRRGGBB) to `out`, `pitch` bytes a row.
  void scale(const machine::RgbImage& image, int outWidth, int outHeight, std::uint32_t* out, int pitch) {
    scale(image, outWidth, outHeight, out, pitch, {0, 0, outWidth, outHeight});
  }
  // Writes only the output pixels of `part`, its top left at `out`.
  void scale(const machine::RgbImage& image, int outWidth, int outHeight, std::uint32_t* out, int pitch,
             const Rect& part);
  // The output pixels that take their colour from the native pixels `native` of an image of
  // `width` x `height`: what to draw again when only those changed (empty for none).
  Rect outputFrom(int width, int height, int outWidth, int outHeight, const Rect& native);

 private:
  void prepare(int width, int height, int outWidth, int outHeight);
  // Native row `y` stretched across into its wide row, output columns x0..x1-1 of it.
  void stretchAcross(const machine::RgbImage& image, int y, int x0, int x1);

  int width_ = 0, height_ = 0, outWidth_ = 0, outHeight_ = 0;
  std::vector<ScaleTap> columns_, rows_;
  int repeatAcross_ = 0;  // > 0: each native pixel is this many output columns, unblended
  std::vector<std::uint32_t> wideRows_;  // every native row stretched across, outWidth_ each
};

}  // namespace frontends::window
