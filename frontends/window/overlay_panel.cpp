#include "frontends/window/overlay_panel.h"

#include <algorithm>
#include <cstdint>

#include "machine/font8x8.h"

namespace frontends::window {

namespace {

constexpr int LineHeight = 20;  // a glyph twice as high (16) and a gap
constexpr int Margin = 12;  // inside the frame, around the text
constexpr std::uint32_t PanelColour = 0x101830;
constexpr std::uint32_t FrameColour = 0x55FFFF;
constexpr std::uint32_t TextColour = 0xE0E0E0;
constexpr std::uint32_t HeadingColour = 0xFFFF55;
constexpr int MaxCharacters = (PanelWidth - 2 * Margin - 8) / 8;

struct Canvas {
  machine::RgbImage& image;
  void fill(int x, int y, int w, int h, std::uint32_t colour) {
    for (int row = std::max(0, y); row < std::min(image.height, y + h); ++row) {
      for (int col = std::max(0, x); col < std::min(image.width, x + w); ++col) {
        image.pixels[static_cast<std::size_t>(row * image.width + col)] = colour;
      }
    }
  }
  void glyph(int x, int y, unsigned char c, std::uint32_t colour) {
    const machine::Glyph& g = machine::GlyphOf(c);
    for (int row = 0; row < 16; ++row) {
      for (int bit = 0; bit < 8; ++bit) {
        if ((g[static_cast<std::size_t>(row / 2)] & (0x80 >> bit)) != 0) fill(x + bit, y + row, 1, 1, colour);
      }
    }
  }
};

// The screen at the panel's size (nearest pixel), at a third of its brightness.
machine::RgbImage Dimmed(const machine::RgbImage& screen) {
  machine::RgbImage out{PanelWidth, PanelHeight, std::vector<std::uint32_t>(PanelWidth * PanelHeight, 0)};
  if (screen.width <= 0 || screen.height <= 0) return out;
  for (int y = 0; y < PanelHeight; ++y) {
    const int sy = y * screen.height / PanelHeight;
    for (int x = 0; x < PanelWidth; ++x) {
      const std::uint32_t p =
          screen.pixels[static_cast<std::size_t>(sy * screen.width + x * screen.width / PanelWidth)];
      out.pixels[static_cast<std::size_t>(y * PanelWidth + x)] = (p >> 2) & 0x3F3F3F;
    }
  }
  return out;
}

// The text as the font can show it: every character beyond ASCII (all the bytes of its UTF-8)
// one "?", cut to the panel's width.
std::string Shown(const std::string& text) {
  std::string out;
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x80) out += c < 32 ? ' ' : ch;
    if (c >= 0xC0) out += '?';  // the first byte of a character beyond ASCII; the rest are dropped
  }
  if (out.size() > static_cast<std::size_t>(MaxCharacters)) out.resize(static_cast<std::size_t>(MaxCharacters));
  return out;
}

}  // namespace

machine::RgbImage PanelOver(const machine::RgbImage& screen, const std::vector<PanelLine>& lines) {
  machine::RgbImage out = Dimmed(screen);
  Canvas canvas{out};
  std::size_t longest = 0;
  for (const PanelLine& l : lines) longest = std::max(longest, Shown(l.text).size());
  const int w = std::min(PanelWidth, static_cast<int>(longest) * 8 + 2 * Margin);
  const int h = std::min(PanelHeight, static_cast<int>(lines.size()) * LineHeight + 2 * Margin - 4);
  const int x = (PanelWidth - w) / 2, y = (PanelHeight - h) / 2;
  canvas.fill(x - 2, y - 2, w + 4, h + 4, FrameColour);
  canvas.fill(x, y, w, h, PanelColour);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int ty = y + Margin + static_cast<int>(i) * LineHeight;
    if (ty + 16 > y + h) break;
    const std::string text = Shown(lines[i].text);
    std::uint32_t colour = lines[i].kind == PanelLine::Kind::Heading ? HeadingColour : TextColour;
    if (lines[i].kind == PanelLine::Kind::Picked) {
      canvas.fill(x + Margin - 4, ty - 2, w - 2 * Margin + 8, 20, TextColour);
      colour = PanelColour;
    }
    for (std::size_t c = 0; c < text.size(); ++c) {
      canvas.glyph(x + Margin + static_cast<int>(c) * 8, ty, static_cast<unsigned char>(text[c]), colour);
    }
  }
  return out;
}

}  // namespace frontends::window
