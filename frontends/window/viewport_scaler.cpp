/*
 * Stretches a native image to the output size on the processor, in two passes. The first widens
 * every native row into a buffer, the second builds each output row from one or two of those
 * widened rows. Both follow tables of taps that say which native pixels to mix and how much; the
 * tables and the buffer are rebuilt only when a size changes.
 */
#include "frontends/window/viewport_scaler.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "frontends/window/frame_layout.h"

namespace frontends::window {

namespace {

// Both colour halves of a pixel at once: red and blue in one word, green in another.
std::uint32_t Blend(std::uint32_t a, std::uint32_t b, std::uint32_t w) {
  // The weights add up to 256, so blue's sum is at most 255 * 256 = 0xFF00 and cannot spill into
  // red, and the whole fits in 32 bits. The top byte comes out 0.
  const std::uint32_t v = 256 - w;
  const std::uint32_t rb = (((a & 0xFF00FF) * v + (b & 0xFF00FF) * w) >> 8) & 0xFF00FF;
  const std::uint32_t g = (((a & 0x00FF00) * v + (b & 0x00FF00) * w) >> 8) & 0x00FF00;
  return rb | g;
}

// Byte by byte, so that the compiler can do many channels at once in 16-bit lanes.
void BlendRows(const std::uint32_t* a, const std::uint32_t* b, std::uint32_t w, std::uint32_t* out,
               std::size_t pixels) {
  const auto* pa = reinterpret_cast<const std::uint8_t*>(a);
  const auto* pb = reinterpret_cast<const std::uint8_t*>(b);
  auto* po = reinterpret_cast<std::uint8_t*>(out);
  // The largest sum, 255 * 256 = 65280, still fits in 16 bits. All four bytes share one weight, so
  // byte order does not matter.
  const auto wb = static_cast<std::uint16_t>(w), wa = static_cast<std::uint16_t>(256 - w);
  for (std::size_t i = 0; i < pixels * 4; ++i) {
    po[i] = static_cast<std::uint8_t>((pa[i] * wa + pb[i] * wb) >> 8);
  }
}

}  // namespace

std::vector<ScaleTap> LinearTaps(int native, int enlargement, int out) {
  const int enlarged = native * enlargement;
  std::vector<ScaleTap> taps(static_cast<std::size_t>(std::max(out, 0)));
  for (int i = 0; i < out; ++i) {
    // For 2 native pixels doubled to 4 and shown on 5, output 2 lies at 2.5 * 4 / 5 - 0.5 = 1.5: k
    // is 1, the weight 128, and enlarged pixels 1 and 2 belong to native 0 and 1, giving {0, 1,
    // 128}.
    const double pos = (i + 0.5) * enlarged / out - 0.5;  // in enlarged pixels, 0 = first centre
    const int k = static_cast<int>(std::floor(pos));
    const auto w = static_cast<std::uint32_t>(std::lround((pos - k) * 256));
    // The clamp repeats the edge pixel: output 0 of that example lies at -0.1, and both neighbours
    // become native 0.
    const int first = std::clamp(k, 0, enlarged - 1) / enlargement;
    const int second = std::clamp(k + 1, 0, enlarged - 1) / enlargement;
    ScaleTap& t = taps[static_cast<std::size_t>(i)];
    if (first == second || w == 0) {
      t = {first, first, 0};
    } else if (w == 256) {
      // Rounding can reach a full 256; the second pixel alone then gives a plain copy.
      t = {second, second, 0};
    } else {
      t = {first, second, w};
    }
  }
  return taps;
}

void ViewportScaler::prepare(int width, int height, int outWidth, int outHeight) {
  if (width == width_ && height == height_ && outWidth == outWidth_ && outHeight == outHeight_) return;
  const Scale s = WholeScale(width, height, Rect{0, 0, outWidth, outHeight});
  columns_ = LinearTaps(width, s.x, outWidth);
  // The width a whole multiple of the native width: every column a plain copy.
  repeatAcross_ = outWidth == width * s.x ? s.x : 0;
  rows_ = LinearTaps(height, s.y, outHeight);
  width_ = width;
  height_ = height;
  outWidth_ = outWidth;
  outHeight_ = outHeight;
  // Old contents may stay, as scale() fills every row before reading any.
  wideRows_.resize(static_cast<std::size_t>(height) * static_cast<std::size_t>(outWidth));
}

void ViewportScaler::scale(const machine::RgbImage& image, int outWidth, int outHeight, std::uint32_t* out, int pitch) {
  if (image.width <= 0 || image.height <= 0 || outWidth <= 0 || outHeight <= 0) return;
  prepare(image.width, image.height, outWidth, outHeight);
  const auto w = static_cast<std::size_t>(outWidth);
  const int repeat = repeatAcross_;  // a local: the row writes could otherwise alias it
  for (int y = 0; y < image.height; ++y) {
    const std::uint32_t* src = &image.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width)];
    std::uint32_t* wide = &wideRows_[static_cast<std::size_t>(y) * w];
    if (repeat > 0) {
      for (int x = 0; x < image.width; ++x) {
        const std::uint32_t pixel = src[x];
        for (int r = 0; r < repeat; ++r) *wide++ = pixel;
      }
      continue;
    }
    for (std::size_t x = 0; x < w; ++x) {
      const ScaleTap& t = columns_[x];
      wide[x] = t.weight == 0 ? src[t.first] : Blend(src[t.first], src[t.second], t.weight);
    }
  }
  auto* base = reinterpret_cast<std::uint8_t*>(out);
  for (int y = 0; y < outHeight; ++y) {
    const ScaleTap& t = rows_[static_cast<std::size_t>(y)];
    // The pitch counts bytes, so the row is found through a byte pointer.
    auto* dst = reinterpret_cast<std::uint32_t*>(base + static_cast<std::ptrdiff_t>(y) * pitch);
    const std::uint32_t* a = &wideRows_[static_cast<std::size_t>(t.first) * w];
    if (t.weight == 0) {
      std::memcpy(dst, a, w * sizeof(std::uint32_t));
      continue;
    }
    const std::uint32_t* b = &wideRows_[static_cast<std::size_t>(t.second) * w];
    BlendRows(a, b, t.weight, dst, w);
  }
}

}  // namespace frontends::window
