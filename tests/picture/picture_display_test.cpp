#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "console/text_console.h"
#include "core/menu_state.h"
#include "core/model_state.h"
#include "machine/pc.h"
#include "picture/graphics_screen.h"
#include "picture/picture_display.h"
#include "tests/picture/picture_pixels.h"

namespace {

using core::ModelState;
using core::Real;
using picture::Gauge;
using picture::Gauges;

constexpr int SAP = 0, SVP = 1, PAP = 2, PVP = 3;

// A picture run on the virtual PC, with the start values of the model; the picture file is
// the one beside the program.
class PictureRun : public ::testing::Test {
 protected:
  void SetUp() override { core::InitialiseModel(m, menu); }

  int pixel(int x, int y) const { return pc.adapter.pixel(x, y); }
  ModelState::History& history(int gauge) { return m.s.*Gauges[static_cast<std::size_t>(gauge)].value; }
  std::string cells(int row, int column, int count) const {
    std::string s;
    for (int c = column; c < column + count; ++c) s += static_cast<char>(pc.adapter.cell(row, c));
    return s;
  }
  // The gauge's colour on each screen row, read in a column of its own (the systemic venous
  // gauge shares its first column with the pulmonary arterial one).
  std::vector<int> column(int gauge) const {
    const Gauge& g = Gauges[static_cast<std::size_t>(gauge)];
    std::vector<int> rows;
    for (int y = 0; y < 200; ++y) rows.push_back(pixel(gauge == SVP ? g.x2 : g.x1, y));
    return rows;
  }
  std::vector<std::vector<int>> spot() const {
    return picture_test::Rect([&](int x, int y) { return pixel(x, y); }, picture::BeatX, picture::BeatY, 54, 60);
  }
  // The background picture as the program loads it.
  static const machine::Adapter& picture() {
    static machine::Pc loaded;
    static bool done = false;
    if (!done) {
      console::TextConsole c(loaded);
      picture::EnterPictureScreen(c);
      picture::LoadScreenImage(loaded.adapter, "DISP4.BAS");
      done = true;
    }
    return loaded.adapter;
  }
  // What a frame looks like at the spot: the frame's corner of the picture, 0 beyond its width.
  static std::vector<std::vector<int>> frame(const picture::PixelRect& r) {
    return picture_test::Rect([&](int x, int y) { return x <= r.x2 ? picture().pixel(x, y) : 0; }, r.x1, r.y1, 54, 60);
  }

  machine::Pc pc;
  console::TextConsole con{pc};
  core::Model m;
  core::MenuState menu;
  picture::PictureDisplayState d;
};

TEST_F(PictureRun, SetUpShowsFrameAClearsTheCornersAndWritesTheLabels) {
  picture::SetUpPictureDisplay(con, pc.adapter, m, d);

  EXPECT_EQ(spot(), frame(picture::FrameARect));
  // The corners are background apart from the cells of the labels written into them.
  for (const picture::PixelRect& r : {picture::FrameARect, picture::FrameBRect}) {
    for (int y = r.y1; y <= r.y2; ++y) {
      for (int x = r.x1; x <= r.x2; ++x) {
        if (pc.adapter.cell(y / 8 + 1, x / 8 + 1) == ' ') {
          ASSERT_EQ(pixel(x, y), 0) << x << ", " << y;
        }
      }
    }
  }
  EXPECT_EQ(cells(3, 1, 10), "FUNCTION  ");
  EXPECT_EQ(cells(4, 1, 10), "Rs,Cp,In,V");
  EXPECT_EQ(cells(21, 1, 3) + cells(22, 1, 3) + cells(23, 1, 2), "SAPVSALF");
  EXPECT_EQ(cells(10, 13, 3) + cells(12, 13, 3) + cells(10, 25, 3) + cells(12, 25, 3), "RAPRVPLAPLVP");
  EXPECT_EQ(cells(21, 13, 3) + cells(22, 13, 3), "VT USV");
  EXPECT_EQ(cells(3, 32, 3) + cells(4, 32, 3) + cells(5, 32, 3) + cells(6, 32, 3) + cells(7, 32, 2), "PAPVPAPVPVPVRF");
  EXPECT_EQ(cells(21, 32, 3) + cells(22, 32, 3), "CVPVSV");
  EXPECT_EQ(pc.adapter.cursorRow(), 23);
  EXPECT_EQ(pc.adapter.cursorColumn(), 3);
  EXPECT_FALSE(pc.adapter.cursorVisible());
}

TEST_F(PictureRun, SetUpDrawsEachGaugeFromSlotZero) {
  // A value v of -1 or more covers rows b down to b - 1 - floor(v).
  struct Case {
    int gauge;
    Real v;
    int top;  // highest row drawn; b + 1 for none
  };
  const Case cases[] = {
      {SAP, 4.0f, 184},  // the start value
      {SVP, -0.5f, 189},  // only the bottom row
      {PAP, 300.0f, 0},  // beyond the screen: up to its top row
      {PVP, -1.5f, 57},  // nothing
  };
  for (const Case& c : cases) history(c.gauge)[0] = c.v;
  picture::SetUpPictureDisplay(con, pc.adapter, m, d);
  for (const Case& c : cases) {
    const Gauge& g = Gauges[static_cast<std::size_t>(c.gauge)];
    const auto rows = column(c.gauge);
    const int x = c.gauge == SVP ? g.x2 : g.x1;
    for (int y = 0; y <= g.bottom + 1; ++y) {
      const bool drawn = y >= c.top && y <= g.bottom;
      EXPECT_EQ(rows[static_cast<std::size_t>(y)], drawn ? g.colour : picture().pixel(x, y))
          << "gauge " << c.gauge << " row " << y;
    }
    for (int x = g.x1; x <= g.x2; ++x) EXPECT_EQ(pixel(x, g.bottom), c.top <= g.bottom ? g.colour : 0);
  }
}

TEST_F(PictureRun, AStepChangesOnlyTheRowsBetweenTheOldAndTheNewWholeValue) {
  struct Case {
    int gauge;
    Real p, v;
    int row1, row2;  // rows that change, -1 for none
    int colour;  // 0: erased, back to the picture under the gauge
  };
  const Real huge = 1.0e30f;
  const Case cases[] = {
      {SAP, 92.4f, 92.9f, -1, -1, 0},  // within one unit: nothing
      {SAP, 92.9f, 93.1f, 95, 95, 2},  // adds row b - 1 - 93
      {SAP, 93.1f, 92.9f, 95, 95, 0},  // and takes it away again
      {PVP, 40.0f, 60.0f, 0, 14, 2},  // above the screen: drawn on row 0
      {PVP, 60.0f, 40.0f, 0, 14, 0},  // and erased there
      {PAP, 40.0f, huge, 0, 14, 1},  // a pressure no counter could count up to
      {PAP, huge, 40.0f, 0, 14, 0},
      {SVP, 0.5f, -2.5f, 188, 190, 0},  // below 0: rows b, b + 1 are erased, to the foot
      {SVP, -2.5f, 0.5f, 188, 190, 1},  // and drawn again
      {SAP, 5.0f, -30.0f, 183, 199, 0},  // down to the bottom of the screen, across the artery
      {SAP, 50.0f, std::numeric_limits<Real>::quiet_NaN(), -1, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("gauge " + std::to_string(c.gauge) + " from " + std::to_string(c.p) + " to " + std::to_string(c.v));
    core::InitialiseModel(m, menu);
    for (int g = 0; g < 4; ++g) history(g)[1] = history(g)[0];
    history(c.gauge)[0] = c.p;
    history(c.gauge)[1] = c.v;
    picture::SetUpPictureDisplay(con, pc.adapter, m, d);
    const auto before = column(c.gauge);
    picture::ShowPictureStep(con, pc.adapter, m, d, 1.0f);
    const auto after = column(c.gauge);
    const Gauge& g = Gauges[static_cast<std::size_t>(c.gauge)];
    const int x = c.gauge == SVP ? g.x2 : g.x1;
    for (int y = 0; y < 200; ++y) {
      if (pc.adapter.cell(y / 8 + 1, x / 8 + 1) != ' ') continue;  // a readout's cell
      const bool changes = y >= c.row1 && y <= c.row2;
      const int changed = c.colour == 0 ? picture().pixel(x, y) : c.colour;
      EXPECT_EQ(after[static_cast<std::size_t>(y)], changes ? changed : before[static_cast<std::size_t>(y)])
          << "row " << y;
    }
  }
}

// A falling gauge gives each row back to the picture under it. Back where it started, after a
// dip into the blood of its foot, it leaves its columns as the set-up drew them; falling over
// its whole travel, from beyond the top of the screen to beyond its bottom, it leaves the
// vessels, the glass and the scales that it stood over whole.
TEST_F(PictureRun, AFallingGaugeGivesThePictureBackOverItsWholeTravel) {
  for (int gauge = 0; gauge < 4; ++gauge) {
    SCOPED_TRACE("gauge " + std::to_string(gauge));
    core::InitialiseModel(m, menu);
    const Real start = history(gauge)[0];
    picture::SetUpPictureDisplay(con, pc.adapter, m, d);
    const Gauge& g = Gauges[static_cast<std::size_t>(gauge)];
    auto expectColumns = [&](const std::function<int(int, int)>& expected, const char* when) {
      for (int y = 0; y < 200; ++y) {
        for (int x = g.x1; x <= g.x2; ++x) {
          if (pc.adapter.cell(y / 8 + 1, x / 8 + 1) != ' ') continue;  // a text cell, rewritten
          ASSERT_EQ(pixel(x, y), expected(x, y)) << when << ": (" << x << ", " << y << ")";
        }
      }
    };
    std::vector<std::vector<int>> drawn(200, std::vector<int>(320));
    for (int y = 0; y < 200; ++y) {
      for (int x = g.x1; x <= g.x2; ++x) drawn[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = pixel(x, y);
    }
    for (int i = 0; i < 4; ++i) history(i)[1] = history(i)[0];
    Real previous = start;
    auto step = [&](Real v) {
      history(gauge)[0] = previous;
      history(gauge)[1] = v;
      picture::ShowPictureStep(con, pc.adapter, m, d, 1.0f);
      previous = v;
    };
    // A lesson in pulmonary hypertension and its relief, and a dip into the foot.
    for (Real v : {55.2f, 14.3f, -2.5f, start}) step(v);
    expectColumns([&](int x, int y) { return drawn[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)]; },
                  "back at the start");
    step(300.0f);
    step(-300.0f);
    expectColumns([&](int x, int y) { return picture().pixel(x, y); }, "fallen from the top to the bottom");
  }
}

TEST_F(PictureRun, FramesAlternateAndTheToggleOutlivesTheSetUp) {
  const auto a = frame(picture::FrameARect);
  const auto b = frame(picture::FrameBRect);
  ASSERT_NE(a, b);
  picture::SetUpPictureDisplay(con, pc.adapter, m, d);
  picture::ShowPictureStep(con, pc.adapter, m, d, 1.0f);
  EXPECT_EQ(spot(), b);
  EXPECT_EQ(d.FrameToggle, 1);
  picture::ShowPictureStep(con, pc.adapter, m, d, 1.0f);
  EXPECT_EQ(spot(), a) << "two steps bring the frame back";

  picture::ShowPictureStep(con, pc.adapter, m, d, 1.0f);
  ASSERT_EQ(d.FrameToggle, 1);
  // A new run with the toggle at 1: the set-up shows FrameA, the first swap FrameB.
  picture::SetUpPictureDisplay(con, pc.adapter, m, d);
  EXPECT_EQ(spot(), a);
  picture::ShowPictureStep(con, pc.adapter, m, d, 1.0f);
  EXPECT_EQ(spot(), b);
  EXPECT_EQ(d.FrameToggle, 0);
}

TEST_F(PictureRun, ReadoutsEndBehindTheOutputOfTheLeftHeart) {
  picture::SetUpPictureDisplay(con, pc.adapter, m, d);
  m.s.LF[1] = 91.44f;
  m.s.SVP[1] = 1.49f;
  picture::ShowPictureStep(con, pc.adapter, m, d, 1.0f);
  EXPECT_EQ(cells(23, 1, 9), "LF   91.4");
  EXPECT_EQ(cells(11, 13, 4), " 1.5") << "the right atrium shows the systemic venous pressure";
  EXPECT_EQ(pc.adapter.cursorRow(), 23);
  EXPECT_EQ(pc.adapter.cursorColumn(), 10);
}

}  // namespace
