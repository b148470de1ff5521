/*
 * Checks how an adapter's state becomes an RGB picture. The screen tests set a mode on a fresh
 * Pc's adapter, write cells or pixels, render, and look up single pixels with At. Expected values
 * for the 320 mode come from PictureColours and those for text from the glyph table, and both of
 * these have a test of their own here.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "machine/font8x8.h"
#include "machine/pc.h"
#include "machine/screen_render.h"

namespace {

using machine::PictureColours;
using machine::RenderScreen;
using machine::ScreenMode;
using Colours = std::array<std::uint32_t, 4>;

// Pixels lie row by row, one 0xRRGGBB value each: in a 320-wide image (316, 198) is at 198 * 320 +
// 316 = 63676. The tests assert the width before they call this.
std::uint32_t At(const machine::RgbImage& img, int x, int y) {
  return img.pixels[static_cast<std::size_t>(y * img.width + x)];
}

// Entry 0 is the background itself, entries 1 to 3 come from the palette, and a background of 8 or
// more picks the bright set: 9 (8 + 1) gives bright blue, then bright cyan, magenta and white for
// the odd palette 3.
TEST(ScreenRender, PictureColoursFollowBackgroundAndPalette) {
  struct Case {
    int background, palette;
    Colours expected;
  };
  const Case cases[] = {
      {9, 3, {0x5555FF, 0x55FFFF, 0xFF55FF, 0xFFFFFF}},  // the picture screen
      {1, 3, {0x0000AA, 0x00AAAA, 0xAA00AA, 0xAAAAAA}},  // dark background: dark palette
      {0, 2, {0x000000, 0x00AA00, 0xAA0000, 0xAA5500}},  // even palette: green, red, brown
      {8, 0, {0x555555, 0x55FF55, 0xFF5555, 0xFFFF55}},  // and its bright form
      {15, 1, {0xFFFFFF, 0x55FFFF, 0xFF55FF, 0xFFFFFF}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PictureColours(c.background, c.palette), c.expected) << c.background << "/" << c.palette;
  }
}

TEST(ScreenRender, Graphics320ShowsEachPixelInItsColour) {
  machine::Pc pc;
  pc.adapter.setMode(ScreenMode::Graphics320);
  pc.adapter.setColumns(40);
  pc.adapter.setBackground(9);
  pc.adapter.setPalette(3);
  // One pixel of each value on an even and an odd row, at the two ends of the screen.
  for (int v = 0; v < 4; ++v) {
    // 316 to 319 are the four pixels of one byte, so each position in a byte is tried; the other
    // row takes the values in reverse, so a mix-up of the rows shows.
    pc.adapter.setPixel(316 + v, 198, v);
    pc.adapter.setPixel(v, 7, 3 - v);
  }
  const auto img = RenderScreen(pc.adapter);
  ASSERT_EQ(img.width, 320);
  ASSERT_EQ(img.height, 200);
  const Colours colours = PictureColours(9, 3);
  for (int v = 0; v < 4; ++v) {
    EXPECT_EQ(At(img, 316 + v, 198), colours[static_cast<std::size_t>(v)]);
    EXPECT_EQ(At(img, v, 7), colours[static_cast<std::size_t>(3 - v)]);
  }
  EXPECT_EQ(At(img, 0, 6), 0x5555FFu);
}

TEST(ScreenRender, TextModesDrawTheFontLightGreyOnBlack) {
  for (int columns : {80, 40}) {
    machine::Pc pc;
    pc.adapter.setMode(ScreenMode::Text);
    pc.adapter.setColumns(columns);
    pc.adapter.setColourBurst(false);
    pc.adapter.fillCells(' ');
    pc.adapter.setCell(25, columns, 'g');
    pc.adapter.setCell(1, 1, 'A');
    const auto img = RenderScreen(pc.adapter);
    ASSERT_EQ(img.width, 8 * columns);
    ASSERT_EQ(img.height, 200);
    // Cells count from 1, so the last one starts at x = 8 * (columns - 1), which is 632 or 312,
    // and at y = 8 * 24 = 192.
    for (const auto& [ch, x0, y0] : {std::tuple{'A', 0, 0}, std::tuple{'g', 8 * (columns - 1), 192}}) {
      const machine::Glyph& g = machine::GlyphOf(static_cast<unsigned char>(ch));
      for (int dy = 0; dy < 8; ++dy) {
        for (int dx = 0; dx < 8; ++dx) {
          // The top bit of a glyph row is its leftmost pixel.
          const bool lit = g[static_cast<std::size_t>(dy)] & (0x80 >> dx);
          ASSERT_EQ(At(img, x0 + dx, y0 + dy), lit ? 0xAAAAAAu : 0u) << ch << " " << columns;
        }
      }
    }
  }
}

TEST(ScreenRender, Graphics640IsBlackAndWhite) {
  machine::Pc pc;
  pc.adapter.setMode(ScreenMode::Graphics640);
  pc.adapter.setPixel640(639, 199, 1);
  pc.adapter.setPixel640(1, 0, 1);
  const auto img = RenderScreen(pc.adapter);
  ASSERT_EQ(img.width, 640);
  EXPECT_EQ(At(img, 639, 199), 0xFFFFFFu);
  EXPECT_EQ(At(img, 1, 0), 0xFFFFFFu);
  EXPECT_EQ(At(img, 0, 0), 0u);
  EXPECT_EQ(At(img, 638, 199), 0u);
}

TEST(Font, PrintableCharactersHaveGlyphsInTheirCellBox) {
  // Every printable character but the space lights something; the capitals and digits keep
  // the bottom row and the last column dark, so neighbours and lines never touch.
  for (int c = 33; c < 127; ++c) {
    const machine::Glyph& g = machine::GlyphOf(static_cast<unsigned char>(c));
    int lit = 0;
    // Counts rows with a lit pixel, not pixels.
    for (std::uint8_t row : g) lit += row != 0;
    EXPECT_GT(lit, 0) << static_cast<char>(c);
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
      EXPECT_EQ(g[7], 0) << static_cast<char>(c);
      for (std::uint8_t row : g) EXPECT_EQ(row & 1, 0) << static_cast<char>(c);
      EXPECT_NE(g[0], 0) << static_cast<char>(c) << " stands seven rows high";
      EXPECT_NE(g[6], 0) << static_cast<char>(c) << " stands seven rows high";
    }
  }
  // Codes on both sides of the printable range, 31 and 127 being the nearest, give the empty
  // glyph.
  for (int c : {0, 31, 127, 200, 255}) {
    EXPECT_EQ(machine::GlyphOf(static_cast<unsigned char>(c)), machine::Glyph{}) << c;
  }
  EXPECT_EQ(machine::GlyphOf(' '), machine::Glyph{});
}

}  // namespace
