/*
 * Checks the arithmetic behind the window's picture and sound on plain values and buffers, with no
 * window or audio device opened. The layout cases fix the viewport and the whole-number
 * enlargement, and the scaler case shows how an image is fitted to a size that is no whole
 * multiple. The cursor cases draw into a blank image and look for lit pixels, and the sound case
 * counts sign changes in generated samples.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "frontends/shared/cursor_mark.h"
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
