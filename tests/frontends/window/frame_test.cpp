#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "frontends/shared/cursor_mark.h"
#include "frontends/window/changed_areas.h"
#include "frontends/window/frame_layout.h"
#include "frontends/window/speaker_output.h"
#include "frontends/window/viewport_scaler.h"

namespace {

using frontends::window::AspectViewport;
using frontends::window::Rect;
using frontends::window::Scale;
using frontends::window::WholeScale;

// The tighter side decides and the rest is halved: at 1366x768 the width is 768 * 4 / 3 = 1024,
// and (1366 - 1024) / 2 = 171 is left on either side. A window without width gives an empty
// rectangle.
TEST(FrameLayout, ViewportIsTheCentredFourByThreeArea) {
  struct {
    int w, h;
    Rect expected;
  } cases[] = {
      {1280, 960, {0, 0, 1280, 960}},  // exactly 4:3
      {1920, 1080, {240, 0, 1440, 1080}},  // wide: black bars left and right
      {800, 1000, {0, 200, 800, 600}},  // tall: bars above and below
      {1366, 768, {171, 0, 1024, 768}},   {0, 600, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(AspectViewport(c.w, c.h), c.expected) << c.w << "x" << c.h;
}

// Each axis is divided and rounded down by itself, but never below 1: 1440 / 640 = 2.25 gives 2,
// and 1080 / 200 = 5.4 gives 5.
TEST(FrameLayout, WholeScaleNeverOvershootsTheViewport) {
  EXPECT_EQ(WholeScale(640, 200, {0, 0, 1280, 960}), (Scale{2, 4}));
  EXPECT_EQ(WholeScale(320, 200, {0, 0, 1280, 960}), (Scale{4, 4}));
  EXPECT_EQ(WholeScale(640, 200, {0, 0, 1440, 1080}), (Scale{2, 5}));
  EXPECT_EQ(WholeScale(640, 200, {0, 0, 400, 300}), (Scale{1, 1}));  // smaller than native
}

TEST(ViewportScaler, BlendsOnlyAcrossAnEnlargedPixelEdge) {
  using frontends::window::ScaleTap;
  // Two pixels doubled (4 columns) squeezed into 5: only the middle column mixes the two.
  EXPECT_EQ(frontends::window::LinearTaps(2, 2, 5),
            (std::vector<ScaleTap>{{0, 0, 0}, {0, 0, 0}, {0, 1, 128}, {1, 1, 0}, {1, 1, 0}}));
  // A whole multiple copies and never blends.
  for (const ScaleTap& t : frontends::window::LinearTaps(200, 4, 800)) EXPECT_EQ(t.weight, 0u);

  machine::RgbImage img{2, 1, {0x000000, 0xFF8040}};
  std::vector<std::uint32_t> out(5 * 2);
  frontends::window::ViewportScaler scaler;
  // The last argument is the length of an output row in bytes: 5 pixels of 4 bytes.
  scaler.scale(img, 5, 2, out.data(), 5 * 4);
  // Weight 128 of 256 halves each channel, rounding down: FF gives 7F, 80 gives 40 and 40 gives
  // 20.
  EXPECT_EQ(out, (std::vector<std::uint32_t>{0, 0, 0x7F4020, 0xFF8040, 0xFF8040,  //
                                             0, 0, 0x7F4020, 0xFF8040, 0xFF8040}));
}

// Where two pictures differ: a band of rows for each change, as narrow as it, bands a few rows
// apart taken together; pictures of another size differ everywhere.
TEST(ChangedAreas, BandsOfRowsAsNarrowAsTheirChanges) {
  using frontends::window::ChangedAreas;
  const machine::RgbImage before{320, 200, std::vector<std::uint32_t>(320 * 200, 0x101010)};
  auto with = [&](std::vector<Rect> areas) {
    machine::RgbImage now = before;
    for (const Rect& r : areas) {
      for (int y = r.y; y < r.y + r.h; ++y) {
        for (int x = r.x; x < r.x + r.w; ++x) now.pixels[static_cast<std::size_t>(y * 320 + x)] ^= 0xFFFFFF;
      }
    }
    return ChangedAreas(before, now);
  };
  EXPECT_TRUE(with({}).empty());
  EXPECT_EQ(with({{0, 0, 1, 1}}), (std::vector<Rect>{{0, 0, 1, 1}}));
  EXPECT_EQ(with({{319, 199, 1, 1}}), (std::vector<Rect>{{319, 199, 1, 1}}));
  // The gauges' area and a readout far below it: two areas; a readout just below: one.
  EXPECT_EQ(with({{130, 70, 100, 39}, {65, 160, 5, 8}}), (std::vector<Rect>{{130, 70, 100, 39}, {65, 160, 5, 8}}));
  EXPECT_EQ(with({{130, 70, 100, 39}, {65, 112, 5, 8}}), (std::vector<Rect>{{65, 70, 165, 50}}));
  EXPECT_EQ(ChangedAreas(before, {640, 200, std::vector<std::uint32_t>(640 * 200, 0)}),
            (std::vector<Rect>{{0, 0, 640, 200}}));
  EXPECT_EQ(ChangedAreas({}, before), (std::vector<Rect>{{0, 0, 320, 200}}));
}

// Drawing only a part of the output gives those pixels exactly as the whole drawing does, and
// the part said to take its colour from a changed native pixel holds every output pixel that
// the change moved, at a whole enlargement and at a smoothed one.
TEST(ViewportScaler, APartIsAsTheWholeAndHoldsAllAChangeMoves) {
  frontends::window::ViewportScaler scaler;
  machine::RgbImage image{320, 200, std::vector<std::uint32_t>(320 * 200)};
  for (std::size_t i = 0; i < image.pixels.size(); ++i)
    image.pixels[i] = static_cast<std::uint32_t>(i * 2654435761u) & 0xFFFFFF;
  for (auto [w, h] : {std::pair{1440, 1080}, std::pair{1280, 800}, std::pair{1111, 777}}) {
    std::vector<std::uint32_t> whole(static_cast<std::size_t>(w * h)), changed(whole.size());
    scaler.scale(image, w, h, whole.data(), w * 4);
    for (auto [x, y] : {std::pair{0, 0}, std::pair{319, 199}, std::pair{150, 90}, std::pair{64, 163}}) {
      machine::RgbImage now = image;
      now.pixels[static_cast<std::size_t>(y * 320 + x)] ^= 0x808080;
      scaler.scale(now, w, h, changed.data(), w * 4);
      const Rect part = scaler.outputFrom(320, 200, w, h, {x, y, 1, 1});
      for (int oy = 0; oy < h; ++oy) {
        for (int ox = 0; ox < w; ++ox) {
          const bool inside = ox >= part.x && ox < part.x + part.w && oy >= part.y && oy < part.y + part.h;
          const std::size_t at = static_cast<std::size_t>(oy * w + ox);
          if (!inside) {
            ASSERT_EQ(changed[at], whole[at]) << w << "x" << h << " at " << ox << "," << oy;
          }
        }
      }
      std::vector<std::uint32_t> drawn(static_cast<std::size_t>(part.w * part.h));
      scaler.scale(now, w, h, drawn.data(), part.w * 4, part);
      for (int oy = 0; oy < part.h; ++oy) {
        for (int ox = 0; ox < part.w; ++ox) {
          ASSERT_EQ(drawn[static_cast<std::size_t>(oy * part.w + ox)],
                    changed[static_cast<std::size_t>((part.y + oy) * w + part.x + ox)])
              << w << "x" << h;
        }
      }
      scaler.scale(image, w, h, whole.data(), w * 4);  // back to the first picture
    }
  }
}

machine::RgbImage Blank(int w) { return {w, 200, std::vector<std::uint32_t>(static_cast<std::size_t>(w * 200), 0)}; }

// Looks at the single column x and numbers the lines from y0, the top of the cell.
std::vector<int> LitLines(const machine::RgbImage& img, int x, int y0) {
  std::vector<int> lines;
  for (int l = 0; l < 8; ++l) {
    if (img.pixels[static_cast<std::size_t>((y0 + l) * img.width + x)] != 0) lines.push_back(l);
  }
  return lines;
}

TEST(CursorMark, LightsTheCursorScanLinesOfItsCell) {
  machine::Adapter a;
  a.setCursorVisible(true);
  a.setCursor(25, 80);
  a.setCursorShape(6, 7);
  auto img = Blank(640);
  frontends::DrawCursorMark(img, a);
  // Rows and columns count from 1, so the cell starts at x = 79 * 8 = 632 and y = 24 * 8 = 192,
  // and 639 is its last column. Two lines of 8 pixels make the 16 counted below.
  EXPECT_EQ(LitLines(img, 632, 192), (std::vector<int>{6, 7}));
  EXPECT_EQ(LitLines(img, 639, 192), (std::vector<int>{6, 7}));
  EXPECT_EQ(std::count(img.pixels.begin(), img.pixels.end(), 0xAAAAAAu), 16);

  a.setColumns(40);  // 40 columns: cells of the 320-pixel image; a start below the end wraps
  a.setCursor(1, 1);
  a.setCursorShape(6, 1);
  img = Blank(320);
  frontends::DrawCursorMark(img, a);
  EXPECT_EQ(LitLines(img, 0, 0), (std::vector<int>{0, 1, 6, 7}));
}

TEST(CursorMark, NoneWhenHiddenOrInGraphics) {
  machine::Adapter a;
  a.setCursorVisible(false);
  auto img = Blank(640);
  frontends::DrawCursorMark(img, a);
  a.setCursorVisible(true);
  a.setMode(machine::ScreenMode::Graphics320);
  // Drawn on the same image with the cursor now visible, so only the graphics mode can keep the
  // mark away; the count covers both calls.
  frontends::DrawCursorMark(img, a);
  EXPECT_EQ(std::count(img.pixels.begin(), img.pixels.end(), 0u), 640 * 200);
}

// A zero sample counts as not negative, so silence adds no crossings of its own.
int ZeroCrossings(const std::vector<std::int16_t>& s) {
  int n = 0;
  for (std::size_t i = 1; i < s.size(); ++i) n += (s[i - 1] < 0) != (s[i] < 0);
  return n;
}

TEST(SquareWave, PitchCarriesOverSplitsAndRestsAreSilent) {
  std::vector<std::int16_t> s;
  double phase = 0;
  // One second of 1047 Hz written in two uneven parts: 2 x 1047 crossings, no seam.
  frontends::window::AppendSquareWave(s, 1047, 12345, 44100, phase);
  // `phase` carries the place within the wave over from the first part; starting again at 0 would
  // break the wave at sample 12345.
  frontends::window::AppendSquareWave(s, 1047, 44100 - 12345, 44100, phase);
  EXPECT_NEAR(ZeroCrossings(s), 2 * 1047, 1);
  EXPECT_EQ(s.size(), 44100u);

  std::vector<std::int16_t> rest;
  frontends::window::AppendSquareWave(rest, 0, 100, 44100, phase);
  // Half of 44100 is 22050, so 30000 Hz cannot be represented. Like the rest before it, it still
  // adds its full 100 samples, all zero.
  frontends::window::AppendSquareWave(rest, 30000, 100, 44100, phase);  // beyond what 44.1 kHz carries
  EXPECT_EQ(std::count(rest.begin(), rest.end(), 0), 200);
}

}  // namespace
