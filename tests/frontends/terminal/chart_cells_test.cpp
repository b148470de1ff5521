#include "frontends/terminal/chart_cells.h"

#include <gtest/gtest.h>

#include <string>

#include "chart/chart_model.h"
#include "frontends/terminal/screen_painter.h"
#include "tests/frontends/terminal/picture_fixture.h"
#include "tests/frontends/terminal/vterm_screen.h"

namespace {

using namespace frontends::terminal;

// A session of two runs: the first with the reflex off, the arterial pressure falling from 100,
// a live key at step 300; the second with the loop closed from step 600.
chart::ChartModel Session() {
  chart::ChartModel model;
  model.take(chart::RunStarted{0, 1, "OFF", {}});
  for (std::uint64_t step = 0; step < 1000; ++step) {
    if (step == 300) model.take(chart::LiveAdjustment{300, 1, false, "VT", "stressed volume", 10.0f, 9.5f});
    if (step == 600) {
      model.take(chart::RunEnded{600, 1, chart::RunStop::StopKey});
      model.take(chart::RunStarted{600, 2, "CLOSED", {chart::SettingChange{"loop", "OFF", "CLOSED"}}});
    }
    chart::StepValues v{};
    v[chart::IndexOf(chart::Column::SAP)] = 100.0f - static_cast<float>(step) / 50.0f;
    v[chart::IndexOf(chart::Column::PAP)] = 15.0f;
    v[chart::IndexOf(chart::Column::RAP)] = 2.0f;
    v[chart::IndexOf(chart::Column::PVP)] = 5.0f;
    v[chart::IndexOf(chart::Column::RF)] = 90.0f;
    v[chart::IndexOf(chart::Column::LF)] = 91.0f;
    model.take(chart::StepShown{step, step < 600 ? 1 : 2, static_cast<unsigned>(step % 299 + 1), v});
  }
  return model;
}

// The rows of the screen's columns from `column` on, as text ('?' for what is not ASCII).
std::string Columns(const VtermScreen& vt, int rows, int column) {
  std::string all;
  for (int r = 0; r < rows; ++r) all += vt.text(r).substr(std::min<std::size_t>(column, vt.text(r).size())) + "\n";
  return all;
}

int BrailleCells(const VtermScreen& vt, int rows, int columns, int from, std::uint32_t fg) {
  int count = 0;
  for (int r = 0; r < rows; ++r) {
    for (int c = from; c < columns; ++c) count += vt.ch(r, c) >= 0x2801 && vt.ch(r, c) <= 0x28FF && vt.fg(r, c) == fg;
  }
  return count;
}

// At 200 x 60 the picture takes 160 columns at the left and the chart the 40 beside it: its
// three panels with their headings, the current values, the lines in their colours, the marks'
// labels; the results screen keeps it beside; hidden, the picture is centred again.
TEST(ChartCells, ThePanelsBesideThePictureWithTheirValuesAndMarks) {
  chart::ChartModel model = Session();
  ScreenPainter p(ColourDepth::Full, PixelMode::Off);
  p.useChart(&model);
  p.resize(200, 60);
  EXPECT_EQ(p.chartArea(), (CellArea{0, 160, 60, 40}));
  VtermScreen vt(200, 60);
  vt.feed(p.paint(PictureScreen()));
  const std::string chart = Columns(vt, 60, 160);
  for (const char* text : {"Arterial pressures, mmHg", "Filling pressures, mmHg", "SAP 80.0", "PAP 15.0", "RAP 2.0",
                           "LF 91.0", "run 2: loop OFF ? CLOSED", "VT ?"}) {
    EXPECT_NE(chart.find(text), std::string::npos) << text << " in\n" << chart;
  }
  EXPECT_GT(BrailleCells(vt, 60, 200, 160, 0xD55E00), 10) << "SAP's line in vermillion";
  EXPECT_GT(BrailleCells(vt, 60, 200, 160, 0x787878), 5) << "the marks in grey";
  EXPECT_EQ(p.paint(PictureScreen()), "") << "nothing changed, nothing written";

  machine::Adapter results;
  results.setCells(23, 1, "Input number of parameter to change ");
  vt.feed(p.paint(results));
  EXPECT_EQ(vt.text(17 + 22).substr(40, 35), "Input number of parameter to change")
      << "centred in the picture's columns";
  EXPECT_NE(Columns(vt, 60, 160).find("SAP 80.0"), std::string::npos) << "the last run's chart beside the results";

  model.toggle();
  p.invalidate();
  EXPECT_EQ(p.chartArea().columns, 0);
  vt.feed(p.paint(PictureScreen()));
  EXPECT_EQ(BrailleCells(vt, 60, 200, 0, 0xD55E00), 0);
  EXPECT_EQ(p.pictureArea().column, 20) << "centred again";
}

// Too narrow beside the picture, no chart; without UTF-8 it is drawn in ASCII.
TEST(ChartCells, OnlyWhereThereIsRoomAndInASCIIWithoutUtf8) {
  chart::ChartModel model = Session();
  ScreenPainter narrow(ColourDepth::Full, PixelMode::Off);
  narrow.useChart(&model);
  narrow.resize(120, 40);
  EXPECT_EQ(narrow.chartArea().columns, 0);
  ScreenPainter ascii(ColourDepth::Colours256, PixelMode::Off, SymbolSet::Ascii);
  ascii.useChart(&model);
  ascii.resize(200, 60);
  const std::string out = ascii.paint(PictureScreen());
  for (const char c : out) ASSERT_LT(static_cast<unsigned char>(c), 0x80);
  VtermScreen vt(200, 60);
  vt.feed(out);
  EXPECT_NE(Columns(vt, 60, 160).find("run 2: loop OFF -> CLOSED"), std::string::npos) << Columns(vt, 60, 160);
}

// The four runs of a haemorrhage lesson, each about 290 steps: every run start is labelled, in
// full or by what changed, however close the marks stand at 200 x 60.
TEST(ChartCells, EveryRunStartOfALessonIsLabelled) {
  chart::ChartModel model;
  const std::vector<std::vector<chart::SettingChange>> changes = {{},
                                                                  {{"stressed volume", "10.26", "8"}},
                                                                  {{"loop", "OFF", "CLOSED"},
                                                                   {"stressed volume", "8", "10.26"},
                                                                   {"RCSP", "125", "93"}},
                                                                  {{"stressed volume", "10.26", "8"}}};
  std::uint64_t step = 0;
  for (std::size_t run = 0; run < changes.size(); ++run) {
    model.take(chart::RunStarted{step, static_cast<long>(run + 1), run < 2 ? "OFF" : "CLOSED", changes[run]});
    for (int i = 0; i < 291; ++i, ++step) {
      chart::StepValues v{};
      v[chart::IndexOf(chart::Column::SAP)] = 90.0f;
      model.take(chart::StepShown{step, static_cast<long>(run + 1), static_cast<unsigned>(i + 1), v});
    }
    model.take(chart::RunEnded{step, static_cast<long>(run + 1), chart::RunStop::SteadyState});
  }
  ScreenPainter p(ColourDepth::Full, PixelMode::Off);
  p.useChart(&model);
  p.resize(200, 57);
  VtermScreen vt(200, 57);
  vt.feed(p.paint(PictureScreen()));
  const std::string chart = Columns(vt, 57, 160);
  EXPECT_NE(chart.find("run 1"), std::string::npos) << chart;
  EXPECT_NE(chart.find("run 2: stressed volume 10.26 ? 8"), std::string::npos) << chart;
  EXPECT_NE(chart.find("loop OFF ? CLOSED +2"), std::string::npos) << chart;
  const std::size_t second = chart.find("stressed volume 10.26 ? 8");
  EXPECT_NE(chart.find("stressed volume 10.26 ? 8", second + 1), std::string::npos) << "run 4's label\n" << chart;
}

}  // namespace
