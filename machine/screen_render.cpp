#include "machine/screen_render.h"

#include <array>

#include "machine/font8x8.h"

namespace machine {

namespace {

// The sixteen colours of the PC colour adapter, by their standard numbers.
constexpr std::array<std::uint32_t, 16> PcColours = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                                     0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                                     0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

constexpr std::uint32_t TextForeground = 0xAAAAAA;  // light grey on black
constexpr std::uint32_t TextBackground = 0x000000;

void RenderText(const Adapter& a, RgbImage& img) {
  for (int row = 1; row <= Adapter::Rows; ++row) {
    for (int column = 1; column <= a.columns(); ++column) {
      const Glyph& g = GlyphOf(a.cell(row, column));
      for (int dy = 0; dy < 8; ++dy) {
        std::uint32_t* out = &img.pixels[static_cast<std::size_t>((8 * (row - 1) + dy) * img.width + 8 * (column - 1))];
        const unsigned bits = g[static_cast<std::size_t>(dy)];
        for (int dx = 0; dx < 8; ++dx) {
          out[dx] = (bits & (0x80u >> dx)) ? TextForeground : TextBackground;
        }
      }
    }
  }
}

void RenderGraphics320(const Adapter& a, RgbImage& img) {
  const std::array<std::uint32_t, 4> colours = PictureColours(a.background(), a.palette());
  for (int y = 0; y < Adapter::Height; ++y) {
    std::uint32_t* out = &img.pixels[static_cast<std::size_t>(y * Adapter::Width320)];
    const std::uint8_t* in = &a.video()[Adapter::rowByte(y, 0)];
    for (int b = 0; b < Adapter::Width320 / 4; ++b) {
      const unsigned byte = in[b];
      out[4 * b + 0] = colours[(byte >> 6) & 3];
      out[4 * b + 1] = colours[(byte >> 4) & 3];
      out[4 * b + 2] = colours[(byte >> 2) & 3];
      out[4 * b + 3] = colours[byte & 3];
    }
  }
}

void RenderGraphics640(const Adapter& a, RgbImage& img) {
  for (int y = 0; y < Adapter::Height; ++y) {
    std::uint32_t* out = &img.pixels[static_cast<std::size_t>(y * Adapter::Width640)];
    const std::uint8_t* in = &a.video()[Adapter::rowByte(y, 0)];
    for (int x = 0; x < Adapter::Width640; ++x) {
      out[x] = ((in[x / 8] >> (7 - x % 8)) & 1) ? 0xFFFFFFu : 0x000000u;
    }
  }
}

}  // namespace

std::array<std::uint32_t, 4> PictureColours(int background, int palette) {
  // Colour 0 shows the background colour itself; the other three come from the palette: an odd
  // palette number gives cyan, magenta and light grey, an even one green, red and brown, and a
  // background of 8 or more lights all three up (light grey turning white, brown yellow).
  const int back = background & 15;
  const int bright = back >= 8 ? 8 : 0;
  const int first = (palette & 1) ? 3 : 2;
  return {PcColours[static_cast<std::size_t>(back)], PcColours[static_cast<std::size_t>(first + bright)],
          PcColours[static_cast<std::size_t>(first + 2 + bright)],
          PcColours[static_cast<std::size_t>(first + 4 + bright)]};
}

RgbImage RenderScreen(const Adapter& a) {
  RgbImage img;
  switch (a.mode()) {
    case ScreenMode::Text: img.width = 8 * a.columns(); break;
    case ScreenMode::Graphics320: img.width = Adapter::Width320; break;
    case ScreenMode::Graphics640: img.width = Adapter::Width640; break;
  }
  img.height = Adapter::Height;
  img.pixels.assign(static_cast<std::size_t>(img.width * img.height), 0);
  switch (a.mode()) {
    case ScreenMode::Text: RenderText(a, img); break;
    case ScreenMode::Graphics320: RenderGraphics320(a, img); break;
    case ScreenMode::Graphics640: RenderGraphics640(a, img); break;
  }
  return img;
}

}  // namespace machine
