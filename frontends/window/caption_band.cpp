#include "frontends/window/caption_band.h"

#include <algorithm>

#include "frontends/shared/caption_lines.h"
#include "machine/font8x8.h"

namespace frontends::window {

namespace {

constexpr std::uint32_t Background = 0x10182A;
constexpr std::uint32_t Text = 0xF2F2E6;
constexpr std::uint32_t Note = 0xFFD84A;

// The margin around the text and the room between two lines, in glyph pixels.
constexpr int Margin = 4;
constexpr int Leading = 3;

void DrawGlyph(std::vector<std::uint32_t>& pixels, int width, int x, int y, int scale, unsigned char c,
               std::uint32_t colour) {
  const machine::Glyph& glyph = machine::GlyphOf(c);
  for (int row = 0; row < 8; ++row) {
    for (int col = 0; col < 8; ++col) {
      if (!(glyph[static_cast<std::size_t>(row)] & (0x80 >> col))) continue;
      for (int dy = 0; dy < scale; ++dy) {
        auto* line = &pixels[static_cast<std::size_t>(y + row * scale + dy) * static_cast<std::size_t>(width)];
        std::fill_n(line + x + col * scale, scale, colour);
      }
    }
  }
}

}  // namespace

CaptionBand::~CaptionBand() { forgetTexture(); }

void CaptionBand::forgetTexture() {
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  texture_ = nullptr;
  hasPainted_ = false;
  textureWidth_ = textureHeight_ = 0;
}

int CaptionBand::GlyphScale(int outHeight) { return std::max(2, outHeight / 360); }

std::vector<std::string> CaptionBand::lines(int outWidth, int outHeight) const {
  if (caption_.text.empty() && !caption_.waiting) return {};
  const int scale = GlyphScale(outHeight);
  const int columns = (outWidth - 2 * Margin * scale) / (8 * scale);
  return CaptionLines(caption_, static_cast<std::size_t>(std::max(columns, 0)), MaxLines);
}

int CaptionBand::height(int outWidth, int outHeight) const {
  if (lines(outWidth, outHeight).empty()) return 0;
  const int scale = GlyphScale(outHeight);
  // Room for the longest caption whatever this one's length, so that the picture keeps its
  // size from one caption to the next.
  const int count = static_cast<int>(MaxLines);
  // Never more than a third of the window: the picture keeps the rest.
  return std::min(outHeight / 3, (2 * Margin + count * 8 + (count - 1) * Leading) * scale);
}

void CaptionBand::paint(int outWidth, int outHeight, int band, const std::vector<std::string>& shown) {
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(outWidth) * static_cast<std::size_t>(band), Background);
  const int scale = GlyphScale(outHeight);
  int y = Margin * scale;
  for (std::size_t i = 0; i < shown.size() && y + 8 * scale <= band; ++i) {
    const bool note = caption_.waiting && i + 1 == shown.size();
    int x = Margin * scale;
    for (unsigned char c : shown[i]) {
      DrawGlyph(pixels, outWidth, x, y, scale, c, note ? Note : Text);
      x += 8 * scale;
    }
    y += (8 + Leading) * scale;
  }
  SDL_UpdateTexture(texture_, nullptr, pixels.data(), outWidth * static_cast<int>(sizeof(std::uint32_t)));
  painted_ = shown;
  paintedWaiting_ = caption_.waiting;
  hasPainted_ = true;
}

void CaptionBand::draw(SDL_Renderer* renderer, int outWidth, int outHeight, bool whole) {
  const int band = height(outWidth, outHeight);
  if (band <= 0 || outWidth <= 0) return;
  if (texture_ == nullptr || textureWidth_ != outWidth || textureHeight_ != band) {
    forgetTexture();
    texture_ = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, outWidth, band);
    if (texture_ == nullptr) return;
    textureWidth_ = outWidth;
    textureHeight_ = band;
  }
  const auto shown = lines(outWidth, outHeight);
  const bool changed = !hasPainted_ || shown != painted_ || caption_.waiting != paintedWaiting_;
  if (changed) paint(outWidth, outHeight, band, shown);
  if (!changed && !whole) return;  // the window still shows it
  const SDL_Rect dest{0, outHeight - band, outWidth, band};
  SDL_RenderCopy(renderer, texture_, nullptr, &dest);
}

}  // namespace frontends::window
