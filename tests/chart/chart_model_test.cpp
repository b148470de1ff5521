#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "chart/chart_choice.h"
#include "chart/chart_model.h"
#include "chart/chart_room.h"
#include "chart/session_event.h"

namespace {

using chart::ChartModel;
using chart::Column;

chart::StepShown Step(std::uint64_t step, float sap, float rap = 2) {
  chart::StepValues v{};
  v[chart::IndexOf(Column::SAP)] = sap;
  v[chart::IndexOf(Column::PAP)] = 15;
  v[chart::IndexOf(Column::RAP)] = rap;
  v[chart::IndexOf(Column::RF)] = 90;
  return {step, 1, static_cast<unsigned>(step % 299 + 1), v};
}

TEST(ChartChoice, ListsReadAsPanels) {
  struct Case {
    const char* text;
    chart::PanelChoice panels;
  };
  const Case cases[] = {
      {"SAP,PAP,RAP,PVP,RF,LF", chart::DefaultChartPanels()},
      {"SAP,VSV", {{Column::SAP}, {Column::VSV}}},
      {"sap,RAP,VSV,PAP,sap", {{Column::SAP, Column::PAP}, {Column::RAP}, {Column::VSV}}},
      {"SAP,RAP/VSV", {{Column::SAP, Column::RAP}, {Column::VSV}}},
  };
  std::string error;
  for (const Case& c : cases) {
    const auto panels = chart::ParsePanelChoice(c.text, chart::AllColumns(), error);
    ASSERT_TRUE(panels) << c.text << ": " << error;
    EXPECT_EQ(*panels, c.panels) << c.text;
  }
  for (const char* bad : {"SAP,XYZ", "", "SAP,,PAP", "SAP/"}) {
    EXPECT_FALSE(chart::ParsePanelChoice(bad, chart::AllColumns(), error)) << bad;
  }
  chart::ParsePanelChoice("SAP,XYZ", chart::AllColumns(), error);
  EXPECT_EQ(error,
            "takes names of the record's columns "
            "(SAP,SVP,PAP,PVP,RAP,VPA,VPV,VSA,VSV,VPUL,VSYS,VS,RF,LF; / between panels), not 'XYZ'");
}

// The default panels hold their quantities step by step, with the current value last; the
// marks come at the events' steps with short labels.
TEST(ChartModel, SeriesAndMarksFollowTheEvents) {
  ChartModel model;
  ASSERT_EQ(model.panels().size(), 3u);
  EXPECT_EQ(model.panels()[0].heading, "Arterial pressures");
  EXPECT_EQ(model.panels()[0].unit, "mmHg");
  EXPECT_EQ(model.panels()[2].unit, "ml/kg/min");
  model.take(chart::RunStarted{0, 1, "OFF", {}});
  for (std::uint64_t s = 0; s < 30; ++s) model.take(Step(s, 90 + static_cast<float>(s)));
  model.take(chart::LiveAdjustment{30, 1, false, "VT", "stressed volume", 10.26f, 9.747f});
  model.take(chart::RunEnded{30, 1, chart::RunStop::StopKey});
  model.take(chart::RunStarted{30, 2, "CLOSED", {{"loop", "OFF", "CLOSED"}, {"stressed volume", "10.26", "8"}}});
  model.take(Step(30, 70));

  const chart::ChartSeries& sap = model.panels()[0].series[0];
  EXPECT_EQ(sap.column, Column::SAP);
  EXPECT_EQ(sap.values.size(), 31u);
  EXPECT_EQ(sap.values[29], 119.0f);
  EXPECT_EQ(sap.current(), 70.0f);
  EXPECT_EQ(model.stepsHeld(), 31u);

  ASSERT_EQ(model.marks().size(), 3u);
  EXPECT_EQ(model.marks()[0].label, "run 1");
  EXPECT_EQ(model.marks()[1].step, 30u);
  EXPECT_EQ(model.marks()[1].kind, chart::MarkKind::LiveKey);
  EXPECT_EQ(model.marks()[1].label, "VT \u2212");
  EXPECT_EQ(model.marks()[1].detail, "stressed volume 10.26 \u2192 9.747");
  EXPECT_EQ(model.marks()[2].label, "run 2: loop OFF \u2192 CLOSED +1");
  EXPECT_EQ(model.marks()[2].detail, "loop OFF \u2192 CLOSED; stressed volume 10.26 \u2192 8");
  EXPECT_EQ(model.lastEvent(), "run 2 started: loop OFF \u2192 CLOSED; stressed volume 10.26 \u2192 8");
}

// A scale grows when a value leaves it and stays put otherwise; the frame is renewed only then,
// when the window turns and when the chart is hidden or shown; nothing moves without an event.
TEST(ChartModel, ScalesGrowTheFrameStaysAndTheWindowTurns) {
  ChartModel model(chart::DefaultChartPanels(), 100);
  model.take(Step(0, 90));
  const chart::GrowingScale first = model.panels()[0].scale;
  EXPECT_EQ(first.lo(), 0.0);
  EXPECT_GE(first.hi(), 90 * 1.05);
  std::uint64_t frame = model.frameVersion();
  std::uint64_t version = model.version();
  for (std::uint64_t s = 1; s < 40; ++s) model.take(Step(s, 80 + static_cast<float>(s % 7)));
  EXPECT_EQ(model.frameVersion(), frame);  // within the scale: only new points
  EXPECT_GT(model.version(), version);
  EXPECT_EQ(model.panels()[0].scale.hi(), first.hi());

  model.take(Step(40, 400));
  EXPECT_GT(model.frameVersion(), frame);
  EXPECT_GE(model.panels()[0].scale.hi(), 400.0);
  model.take(Step(41, std::numeric_limits<float>::quiet_NaN()));  // a gap takes no part in the scale
  EXPECT_TRUE(std::isnan(model.panels()[0].series[0].current()));

  frame = model.frameVersion();
  for (std::uint64_t s = 42; s < 100; ++s) model.take(Step(s, 80));
  EXPECT_EQ(model.frameVersion(), frame);
  EXPECT_EQ(model.windowStart(), 0u);
  model.take(Step(100, 80));  // the window turns by half and forgets the peak
  EXPECT_EQ(model.windowStart(), 50u);
  EXPECT_EQ(model.stepsHeld(), 51u);
  EXPECT_EQ(model.panels()[0].series[0].values.size(), 51u);
  EXPECT_LT(model.panels()[0].scale.hi(), 400.0);
  EXPECT_GT(model.frameVersion(), frame);

  version = model.version();
  frame = model.frameVersion();
  model.toggle();
  EXPECT_FALSE(model.shown());
  EXPECT_GT(model.frameVersion(), frame);
  model.setCaption("");  // no change
  model.toggle();
  EXPECT_EQ(model.version(), version + 2);
}

}  // namespace

namespace {

TEST(ChartRoom, TheScreenKeepsItsAreaAndTheChartTakesTheRest) {
  using chart::Rect;
  struct Case {
    int w, h;
    bool shown;
    Rect screen, chart;
  };
  const Case cases[] = {
      {1920, 1080, true, {0, 0, 1440, 1080}, {1440, 0, 480, 1080}},
      {1920, 1080, false, {240, 0, 1440, 1080}, {}},
      {800, 1280, true, {0, 0, 800, 600}, {0, 600, 800, 680}},
      {1024, 768, true, {0, 0, 1024, 768}, {}},  // 4:3: no room
      {1100, 768, true, {38, 0, 1024, 768}, {}},  // too narrow a column
  };
  for (const Case& c : cases) {
    const chart::ScreenAndChart got = chart::LayOut(c.w, c.h, c.shown, 160);
    EXPECT_EQ(got.screen, c.screen) << c.w << "x" << c.h;
    EXPECT_EQ(got.chart, c.chart) << c.w << "x" << c.h;
  }
}

}  // namespace
