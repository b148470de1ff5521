#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "chart/chart_model.h"
#include "chart/drawing/chart_canvas.h"

extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\nleak:libltdl\nleak:libpango\n"; }

namespace {

using chart::Column;

// A made session: a run at rest, a haemorrhage at the menu, a run that falls, two live keys.
void Feed(chart::ChartModel& m, std::uint64_t steps) {
  m.take(chart::RunStarted{0, 1, "OFF", {}});
  for (std::uint64_t s = 0; s < steps; ++s) {
    if (s == 200) {
      m.take(chart::RunEnded{s, 1, chart::RunStop::StopKey});
      m.take(chart::RunStarted{s, 2, "OFF", {{"stressed volume", "10.26", "8"}}});
    }
    if (s == 320 || s == 321) m.take(chart::LiveAdjustment{s, 2, true, "VT", "stressed volume", 8, 8.4f});
    const float fall = s < 200 ? 0 : 20 * (1 - std::exp(-static_cast<float>(s - 200) / 30));
    chart::StepValues v{};
    v[chart::IndexOf(Column::SAP)] = 92.9f - fall + 3 * std::sin(static_cast<float>(s) / 5);
    v[chart::IndexOf(Column::PAP)] = 15.2f;
    v[chart::IndexOf(Column::RAP)] = 2.1f - fall / 40;
    v[chart::IndexOf(Column::PVP)] = 7.2f - fall / 10;
    v[chart::IndexOf(Column::RF)] = 91.4f - fall;
    v[chart::IndexOf(Column::LF)] = 91.4f - fall * 1.1f;
    m.take(chart::StepShown{s, s < 200 ? 1 : 2, static_cast<unsigned>(s % 299 + 1), v});
  }
}

void Save(const chart::drawing::ChartCanvas& c, const std::string& name) {
  const char* dir = std::getenv("TEST_TMPDIR");
  cairo_surface_t* s =
      cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(c.pixels())),
                                          CAIRO_FORMAT_RGB24, c.width(), c.height(), c.stride() * 4);
  cairo_surface_write_to_png(s, ((dir ? std::string(dir) : std::string("/tmp/")) + name).c_str());
  cairo_surface_destroy(s);
}

// How many pixels of the canvas are exactly `c`.
int Count(const chart::drawing::ChartCanvas& canvas, chart::Colour c) {
  const chart::Rgb rgb = chart::RgbOf(c);
  const std::uint32_t want = (std::uint32_t{rgb.r} << 16) | (std::uint32_t{rgb.g} << 8) | rgb.b;
  int n = 0;
  for (int y = 0; y < canvas.height(); ++y) {
    for (int x = 0; x < canvas.width(); ++x) n += (canvas.pixels()[y * canvas.stride() + x] & 0xFFFFFF) == want;
  }
  return n;
}

// The lines in their colours, the run start's grey line, and the current values: a new step
// changes the picture, and with nothing new nothing is drawn.
TEST(ChartCanvas, DrawsPanelsMarksAndValues) {
  chart::ChartModel model;
  Feed(model, 400);
  chart::drawing::ChartCanvas canvas(480, 1080);
  EXPECT_FALSE(canvas.draw(model).empty());
  Save(canvas, "chart_canvas.png");
  EXPECT_GT(Count(canvas, chart::Colour::Vermillion), 200);  // SAP and LF
  EXPECT_GT(Count(canvas, chart::Colour::Purple), 100);  // RAP
  EXPECT_GT(Count(canvas, chart::Colour::Mark), 300);  // run 2's start through three panels
  EXPECT_FALSE(canvas.behind(model));
  EXPECT_TRUE(canvas.draw(model).empty());

  const std::vector<std::uint32_t> before(canvas.pixels(), canvas.pixels() + canvas.stride() * canvas.height());
  chart::StepValues v{};
  v[chart::IndexOf(Column::SAP)] = 50;
  model.take(chart::StepShown{400, 2, 102, v});
  EXPECT_TRUE(canvas.behind(model));
  EXPECT_FALSE(canvas.draw(model).empty());
  int changed = 0;
  for (std::size_t i = 0; i < before.size(); ++i) changed += before[i] != canvas.pixels()[i];
  EXPECT_GT(changed, 20);

  model.toggle();  // hidden: nothing to draw
  EXPECT_TRUE(canvas.draw(model).empty());
}

}  // namespace
