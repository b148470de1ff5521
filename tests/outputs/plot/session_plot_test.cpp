#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "chart/session_event.h"
#include "core/model_state.h"
#include "machine/gcc_false_positives.h"
#include "outputs/plot/session_plot.h"
#include "tests/outputs/plot/svg_figure.h"
#include "tests/support/test_support.h"

// The font configuration that cairo's text brings in, and the driver loader of PLplot, keep
// caches for the life of the process; in the sanitizer build they are not this program's leaks.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\nleak:libltdl\n"; }

namespace {

using outputs::SessionTrace;
using outputs::plot::FormatOf;
using outputs::plot::PlotFormat;

using test_figure::Glyphs;
using test_figure::Number;
using test_figure::ReadSvg;
using test_figure::Svg;
using test_support::ReadFile;

// A run record of two runs, 20 and 10 steps, with values chosen per panel and non-numbers in
// the pressures: SAP is NaN at row 5 and +inf at row 12, PAP -inf at row 7.
std::string WriteRecord() {
  const std::string path = (test_support::ScratchDirectory("plot-record") / "record.csv").string();
  std::ofstream out(path);
  out << "run,n,SAP,SVP,PAP,PVP,RAP,VPA,VPV,VSA,VSV,VPUL,VSYS,VS,RF,LF\n";
  for (int i = 0; i < 30; ++i) {
    const int run = i < 20 ? 1 : 2, n = i < 20 ? i + 1 : i - 19;
    const std::string sap = i == 5 ? "NaN" : i == 12 ? "inf" : std::to_string(80 + i);
    const std::string pap = i == 7 ? "-inf" : std::to_string(10 + 0.5 * i);
    out << run << ',' << n << ',' << sap << ',' << 2 + 0.1 * i << ',' << pap << ",5,1,0.2,1,6," << 3 + 0.1 * i
        << ",1.2,9,10.2," << 90 + i << ',' << 95 - i << '\n';
  }
  return path;
}

// A figure's choice of runs, the rest as by default.
outputs::plot::PlotChoice Choice(std::vector<outputs::plot::RunRange> runs, bool keepStartUp = false,
                                 bool overlay = false, std::optional<outputs::plot::TimeStretch> time = {}) {
  outputs::plot::PlotChoice choice;
  choice.runs = std::move(runs);
  choice.keepStartUp = keepStartUp;
  choice.overlay = overlay;
  choice.time = time;
  return choice;
}

SessionTrace ReadRecord() {
  std::string error;
  auto trace = SessionTrace::ReadRecord(WriteRecord(), error);
  EXPECT_TRUE(trace) << error;
  return trace ? *trace : SessionTrace{};
}

TEST(SessionPlot, FormatByEnding) {
  EXPECT_EQ(FormatOf("a.png"), PlotFormat::Png);
  EXPECT_EQ(FormatOf("dir.v2/A.SVG"), PlotFormat::Svg);
  EXPECT_EQ(FormatOf("talk.Pdf"), PlotFormat::Pdf);
  for (const char* bad : {"a.jpg", "png", "a.png.txt", ""}) EXPECT_FALSE(FormatOf(bad)) << bad;
}

TEST(SessionPlot, RecordFaultsAreNamed) {
  const std::string path = ::testing::TempDir() + "plot_bad.csv";
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"", ":1: no header line (is this a run record?)"},
      {"run,n,SAP\n", ":1: the header has no column PAP (is this a run record?)"},
      {"run,n,SAP,SVP,PAP,PVP,RAP,VPA,VPV,VSA,VSV,VPUL,VSYS,VS,RF,LF\n1,1,1,1,1,1,1,1,1,1,1,1,1,1,1\n",
       ":2: 15 fields where the header has 16"},
      {"run,n,SAP,SVP,PAP,PVP,RAP,VPA,VPV,VSA,VSV,VPUL,VSYS,VS,RF,LF\n1,1,x,1,1,1,1,1,1,1,1,1,1,1,1,1\n",
       ":2: bad SAP 'x'"},
      {"run,n,SAP,SVP,PAP,PVP,RAP,VPA,VPV,VSA,VSV,VPUL,VSYS,VS,RF,LF\n1,300,1,1,1,1,1,1,1,1,1,1,1,1,1,1\n",
       ":2: bad slot '300'"},
  };
  for (const Case& c : cases) {
    std::ofstream(path) << c.text;
    std::string error;
    EXPECT_FALSE(SessionTrace::ReadRecord(path, error)) << c.text;
    EXPECT_EQ(error, path + c.error);
  }
}

// A session of three runs told by its events: run 1 climbs from the start values, run 2 after
// the arteriolar resistance was halved at the menu, run 3 after the loop was closed, with one
// live key on the venous compliance at its step 15. Run 1 wraps once at slot 299, which does not
// start a run. SAP has a NaN in run 2 and VSV goes below 0 in run 3.
outputs::SessionTrace MadeSession() {
  using chart::Column;
  outputs::SessionTrace trace;
  std::uint64_t shown = 0;
  long run = 0;
  float vsv = 3;
  auto start = [&](std::vector<chart::SettingChange> changes, const char* loop) {
    trace.take(chart::RunStarted{shown, ++run, loop, std::move(changes)});
  };
  auto step = [&](int n, float sap) {
    chart::StepValues v{};
    auto set = [&v](Column c, float x) { v[chart::IndexOf(c)] = x; };
    set(Column::SAP, sap);
    set(Column::PAP, 15);
    set(Column::RAP, 1.5f + 0.001f * static_cast<float>(n));
    set(Column::SVP, 1.5f + 0.001f * static_cast<float>(n));
    set(Column::PVP, 2.5f);
    set(Column::RF, 90);
    set(Column::LF, 90);
    set(Column::VSA, 6);
    set(Column::VSV, vsv);
    set(Column::VPA, 0.15f);
    set(Column::VPV, 0.9f);
    set(Column::VS, 10.05f);
    trace.take(chart::StepShown{shown++, run, static_cast<unsigned>(n), v});
  };
  start({}, "OFF");
  for (int n = 1; n <= 299; ++n) step(n, 50 + 0.1f * static_cast<float>(n));
  for (int n = 1; n <= 100; ++n) step(n, 80);  // the continuous wrap
  start({{"R sys art", "1", "0.5"}}, "OFF");
  for (int n = 1; n <= 200; ++n) step(n, n == 50 ? std::numeric_limits<float>::quiet_NaN() : 70.0f);
  start({{"loop", "OFF", "CLOSED"}}, "CLOSED");
  for (int n = 1; n <= 100; ++n) {
    if (n == 16) trace.take(chart::LiveAdjustment{shown, run, true, "CSV", "C sys vein", 2.142857f, 2.25f});
    if (n > 60) vsv = -3;
    step(n, 75);
  }
  return trace;
}

TEST(SessionPlot, RunsAreWhatAPersonStartedAndTheirChanges) {
  const outputs::SessionTrace trace = MadeSession();
  const auto& runs = trace.runs();
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0].steps, 399u);  // the wrap stays within run 1
  EXPECT_EQ(runs[1].changes, std::vector<std::string>{"R sys art 1 \u2192 0.5"});
  EXPECT_EQ(runs[2].changes, std::vector<std::string>{"loop OFF \u2192 CLOSED"});
  ASSERT_EQ(runs[2].adjustments.size(), 1u);
  EXPECT_EQ(runs[2].adjustments[0].step, 15u);
  EXPECT_EQ(outputs::AdjustmentSummary(runs[2].adjustments),
            std::vector<std::string>{"C sys vein 2.143 \u2192 2.25 (a key)"});
}

CIRCULUS_GCC12_MAYBE_UNINITIALIZED_BEGIN
TEST(SessionPlot, ChoosingRuns) {
  const outputs::SessionTrace trace = MadeSession();
  using outputs::plot::PlotChoice;
  struct Case {
    PlotChoice choice;
    std::vector<long> runs;
    std::vector<double> starts;
  };
  const Case cases[] = {
      {{}, {2, 3}, {0, 0.2}},  // the start-up run left out
      {Choice({}, true), {1, 2, 3}, {0, 0.399, 0.599}},
      {Choice({{1, 1}, {3, 3}}), {1, 3}, {0, 0.399}},
      {Choice({{2, LONG_MAX}}, false, true), {2, 3}, {0, 0}},  // overlaid
      // A stretch of time keeps the runs that reach into it, where they stood.
      {Choice({}, false, false, {{0.25, 0.28}}), {3}, {0.2}},
      {Choice({}, false, false, {{0.1, 0.25}}), {2, 3}, {0, 0.2}},
      {Choice({}, false, true, {{0.15, 1}}), {2}, {0}},  // overlaid, run 3 is over at 0.1
  };
  for (const Case& c : cases) {
    std::vector<outputs::plot::Placed> placed;
    std::string error;
    ASSERT_TRUE(outputs::plot::PlaceRuns(trace, c.choice, placed, error)) << error;
    ASSERT_EQ(placed.size(), c.runs.size());
    for (std::size_t i = 0; i < placed.size(); ++i) {
      EXPECT_EQ(placed[i].run->number, c.runs[i]);
      EXPECT_NEAR(placed[i].start, c.starts[i], 1e-9);
    }
  }
  std::vector<outputs::plot::Placed> placed;
  std::string error;
  EXPECT_FALSE(outputs::plot::PlaceRuns(trace, Choice({{4, 5}}), placed, error));
  EXPECT_EQ(error, "--plot-runs: the session has no run 4 (it has 3)");
  EXPECT_FALSE(outputs::plot::PlaceRuns(trace, Choice({{2, 9}}), placed, error));
  EXPECT_EQ(error, "--plot-runs: the session has no run 9 (it has 3)");
  EXPECT_FALSE(outputs::plot::PlaceRuns(trace, Choice({}, false, false, {{0.35, 1}}), placed, error));
  EXPECT_EQ(error, "--plot-time: nothing to draw in 0.35-1 min: the figure's time ends at 0.3 min");
  EXPECT_FALSE(outputs::plot::PlaceRuns(trace, Choice({}, true, false, {{2.5, INFINITY}}), placed, error));
  EXPECT_EQ(error, "--plot-time: nothing to draw in 2.5- min: the figure's time ends at 0.699 min");

  struct Text {
    const char* text;
    std::optional<std::vector<std::pair<long, long>>> ranges;
  };
  const Text texts[] = {{"2-4", {{{2, 4}}}},   {"2,4", {{{2, 2}, {4, 4}}}}, {"3-", {{{3, LONG_MAX}}}},
                        {"-2", {{{1, 2}}}},    {"", std::nullopt},          {"0", std::nullopt},
                        {"4-2", std::nullopt}, {"2,,3", std::nullopt},      {"x", std::nullopt},
                        {"-", std::nullopt}};
  for (const Text& t : texts) {
    auto parsed = outputs::plot::ParseRunChoice(t.text, error);
    ASSERT_EQ(parsed.has_value(), t.ranges.has_value()) << t.text;
    if (!parsed) continue;
    std::vector<std::pair<long, long>> got;
    for (const auto& r : *parsed) got.emplace_back(r.first, r.last);
    EXPECT_EQ(got, *t.ranges) << t.text;
  }
}

CIRCULUS_GCC12_MAYBE_UNINITIALIZED_END

// --plot-time as a person writes it: plain decimal minutes, FROM below TO, either end left open;
// anything else is refused, an empty stretch apart from a malformed one.
TEST(SessionPlot, TimeStretchTexts) {
  constexpr double End = std::numeric_limits<double>::infinity();
  struct Case {
    const char* text;
    std::optional<std::pair<double, double>> stretch;  // none: refused
    bool empty = false;  // refused as empty rather than malformed
  };
  const Case cases[] = {
      {"0.5-1.2", {{0.5, 1.2}}},
      {"0-0.25", {{0, 0.25}}},
      {"2-", {{2, End}}},
      {"-0.3", {{0, 0.3}}},
      {".5-1.", {{0.5, 1}}},
      {"1.2-1.2", {}, true},
      {"2-1", {}, true},
      {"0-0", {}, true},
      {"-0", {}, true},
      {"", {}},
      {"-", {}},
      {"1", {}},
      {"1-2-3", {}},
      {"-1-2", {}},
      {"1--2", {}},
      {" 1-2", {}},
      {"1-2 ", {}},
      {"+1-2", {}},
      {"1e1-20", {}},
      {"inf-", {}},
      {"0-nan", {}},
      {"1,5-2", {}},
      {"1.2.3-4", {}},
      {".-1", {}},
      {"0x1-2", {}},
      {"a-b", {}},
      {"1-2min", {}},
  };
  for (const Case& c : cases) {
    std::string error;
    const auto stretch = outputs::plot::ParseTimeStretch(c.text, error);
    ASSERT_EQ(stretch.has_value(), c.stretch.has_value()) << c.text;
    if (stretch) {
      EXPECT_EQ(stretch->from, c.stretch->first) << c.text;
      EXPECT_EQ(stretch->to, c.stretch->second) << c.text;
      continue;
    }
    const std::string says = c.empty ? "takes a stretch that is not empty: FROM below TO, not '"
                                     : "takes minutes of the figure's time as FROM-TO, such as 0.5-1.2, 2- or "
                                       "-0.3, not '";
    EXPECT_EQ(error, says + c.text + "'");
  }
}

// A record of one run of 299 steps: SAP climbing from 60.2 to 119.8 mmHg, RAP at 1.5 mmHg but
// swinging step by step between 1.3 and 1.7 from 0.1 to 0.2 minutes.
SessionTrace SwingingRecord() {
  const std::string path = (test_support::ScratchDirectory("plot-swinging") / "record.csv").string();
  std::ofstream out(path);
  out << "run,n,SAP,SVP,PAP,PVP,RAP,VPA,VPV,VSA,VSV,VPUL,VSYS,VS,RF,LF\n";
  for (int n = 1; n <= 299; ++n) {
    const double rap = n < 100 || n > 200 ? 1.5 : n % 2 ? 1.3 : 1.7;
    out << "1," << n << ',' << 60 + 0.2 * n << ",1.5,15,2.5," << rap << ",0.15,0.9,6,3,1,9,10,90,90\n";
  }
  out.close();
  std::string error;
  auto trace = SessionTrace::ReadRecord(path, error);
  EXPECT_TRUE(trace) << error;
  return trace ? *trace : SessionTrace{};
}

// A stretch of time looked at closely: the time axis is the stretch, each line runs from its
// left end to its right and no further, and the scale is that of the stretch's data, not from 0,
// so that a swing of a few tenths of a mmHg fills the panel.
TEST(SessionPlot, AStretchIsScaledToItsOwnData) {
  const SessionTrace trace = SwingingRecord();
  struct Case {
    outputs::Quantity quantity;
    std::optional<outputs::plot::TimeStretch> time;
    double lowest, highest;  // the range the value ticks keep within
  };
  const Case cases[] = {
      {outputs::Quantity::SAP, {}, 0, 130},
      {outputs::Quantity::SAP, {{0.1, 0.2}}, 79, 101},
      {outputs::Quantity::RAP, {}, 0, 1.8},
      {outputs::Quantity::RAP, {{0.1, 0.2}}, 1.28, 1.72},
  };
  for (const Case& c : cases) {
    outputs::plot::PlotChoice choice = Choice({}, false, false, c.time);
    choice.panels = {{c.quantity}};
    const std::string path = ::testing::TempDir() + "plot_stretch.svg";
    std::string error;
    ASSERT_TRUE(outputs::plot::WritePlot(trace, choice, path, error)) << error;
    const Svg svg = ReadSvg(ReadFile(path));
    std::vector<double> values;
    std::vector<std::pair<double, double>> times;  // value, where across the page
    for (const auto& t : svg.texts) {
      if (!Number(t.text)) continue;
      if (t.anchor == "end" && t.x < 140) values.push_back(*Number(t.text));
      if (t.anchor == "middle") times.emplace_back(*Number(t.text), t.x);
    }
    const std::string name(outputs::QuantityNames[static_cast<std::size_t>(c.quantity)]);
    ASSERT_GE(values.size(), 3u) << name;
    ASSERT_GE(times.size(), 2u) << name;
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    EXPECT_EQ(*low == 0, !c.time) << name << ": from 0 only for the whole session";
    EXPECT_GE(*low, c.lowest) << name;
    EXPECT_LE(*high, c.highest) << name;
    std::sort(times.begin(), times.end());
    EXPECT_EQ(times.front().first, c.time ? 0.1 : 0) << name;
    if (!c.time) continue;
    EXPECT_EQ(times.back().first, 0.2) << name;
    // The data's line: from the axis's left end to its right, nothing drawn beyond them.
    for (const auto& l : svg.lines) {
      if (l.width != 4 || l.colour == "#222222" || l.points.front().first > 1600 * 0.70) continue;
      EXPECT_NEAR(l.points.front().first, times.front().second, 0.5) << name;
      EXPECT_NEAR(l.points.back().first, times.back().second, 0.5) << name;
    }
  }
}

// Chosen panels are labelled as the figure's own, and their legends stay within the page (the
// record's meanings, "SAP systemic arterial", ran off it).
TEST(SessionPlot, ChosenPanelsKeepTheFiguresLabels) {
  using outputs::Quantity;
  outputs::plot::PlotChoice choice;
  choice.panels = {{Quantity::SAP, Quantity::PAP}, {Quantity::VSA, Quantity::VPA}};
  const std::string path = ::testing::TempDir() + "plot_chosen.svg";
  std::string error;
  ASSERT_TRUE(outputs::plot::WritePlot(SwingingRecord(), choice, path, error)) << error;
  std::vector<std::string> legend;
  for (const auto& t : ReadSvg(ReadFile(path)).texts) {
    if (t.x < 1600 * 0.70) continue;  // the title and the notes start at the panels' left
    legend.push_back(t.text);
    EXPECT_LE(t.x + 0.5 * 36 * static_cast<double>(Glyphs(t.text)), 1600) << t.text;
  }
  EXPECT_EQ(legend, (std::vector<std::string>{"Arterial pressures", "SAP systemic", "PAP pulmonary", "Stressed volumes",
                                              "VSA sys. arteries", "VPA pulm. artery"}));
}

// A long session keeps a bounded number of stretches, and a one-step peak survives the merging.

TEST(SessionPlot, ALongSessionStaysBoundedAndKeepsItsPeaks) {
  outputs::SessionTrace trace;
  const int steps = 1'000'000;
  trace.take(chart::RunStarted{0, 1, "OFF", {}});
  for (int i = 0; i < steps; ++i) {
    chart::StepValues v{};
    v[chart::IndexOf(chart::Column::SAP)] = i == 654'321 ? 500.0f : 90.0f;
    trace.take(chart::StepShown{static_cast<std::uint64_t>(i), 1, static_cast<unsigned>(i % 299 + 1), v});
  }
  EXPECT_LE(trace.columnCount(), outputs::SessionTrace::MaxColumns + 1);
  EXPECT_GE(trace.columnCount(), outputs::SessionTrace::MaxColumns / 2);
  ASSERT_EQ(trace.runs().size(), 1u);
  float top = 0;
  std::uint64_t counted = 0;
  for (const auto& c : trace.runs()[0].columns) {
    top = std::max(top, c.hi[0]);
    counted += c.count;
  }
  EXPECT_EQ(top, 500.0f);
  EXPECT_EQ(counted, static_cast<std::uint64_t>(steps));
}

// The figure read back from its SVG: four panels, each scaled to its data from 0 (or below, where
// the data go below), the runs' notes inside the page and apart, the live key's tick.
TEST(SessionPlot, SvgShowsPanelsNotesAndMarks) {
  const std::string path = ::testing::TempDir() + "plot_made.svg";
  std::string error;
  outputs::SessionTrace trace = MadeSession();
  trace.title = "A made session";
  ASSERT_TRUE(outputs::plot::WritePlot(trace, Choice({}, true), path, error)) << error;
  const std::string text = ReadFile(path);
  EXPECT_NE(text.find("viewBox=\"0 0 1600 1200\""), std::string::npos);
  EXPECT_EQ(text.find("&#x"), std::string::npos);  // text as text
  EXPECT_NE(text.find("stroke-dasharray=\"24,12.8\""), std::string::npos);  // dashes as one path
  const Svg svg = ReadSvg(text);

  // The panels, top to bottom, from the run-start marks, which span each.
  std::vector<std::pair<double, double>> bands;
  std::vector<double> marks;
  for (const auto& l : svg.lines) {
    if (l.colour != "#787878" || l.points.size() != 2 || l.points[0].first != l.points[1].first) continue;
    const std::pair<double, double> band{l.points[0].second, l.points[1].second};
    if (std::find(bands.begin(), bands.end(), band) == bands.end()) bands.push_back(band);
    if (std::find(marks.begin(), marks.end(), l.points[0].first) == marks.end()) marks.push_back(l.points[0].first);
  }
  ASSERT_EQ(bands.size(), 4u);
  EXPECT_EQ(marks.size(), 2u);  // runs 2 and 3; the wrap is no run
  double plotLeft = 1e9;
  for (const auto& l : svg.lines) {
    if (l.colour == "#787878") plotLeft = std::min(plotLeft, l.points[0].first);
  }
  plotLeft -= 1;  // the first mark is at the start of run 2, the frame left of it

  // Each panel's lowest tick label, and whether its data reach it: arterial and filling
  // pressures and flows from 0; the volumes below 0, where VSV went.
  const double lowest[] = {0, 0, 0, -2};
  for (std::size_t p = 0; p < 4; ++p) {
    const auto [lo, hi] = bands[p];
    std::vector<double> ticks;
    for (const auto& t : svg.texts) {
      if (t.anchor == "end" && t.x < 140 && t.y > lo - 15 && t.y < hi + 15 && Number(t.text))
        ticks.push_back(*Number(t.text));
    }
    ASSERT_GE(ticks.size(), 2u) << "panel " << p;
    EXPECT_LE(*std::min_element(ticks.begin(), ticks.end()), lowest[p] + 1e-9) << "panel " << p;
    if (p == 1) {
      // The filling pressures (1.5 to 1.8 mmHg) fill their panel: the top tick is below 3.
      EXPECT_LT(*std::max_element(ticks.begin(), ticks.end()), 3.0);
    }
  }

  // Above the panels: the run numbers at their starts, and the run key, which says what changed
  // (the notes would not fit before the next start), inside the page and apart.
  std::vector<const Svg::Text*> notes;
  std::string key;
  for (const auto& t : svg.texts) {
    if (t.y > bands[0].second + 5 && t.y < 1200 * 0.95) notes.push_back(&t);
  }
  std::sort(notes.begin(), notes.end(),
            [](const Svg::Text* a, const Svg::Text* b) { return a->x != b->x ? a->x < b->x : a->y > b->y; });
  for (const Svg::Text* t : notes) key += t->text + " ";
  for (const char* text : {"run 1: start-up from the built-in values", "run 2: R sys art 1 \u2192 0.5",
                           "run 3: loop OFF \u2192 CLOSED; ", "live: C sys vein 2.143 \u2192 2.25 (a key)"}) {
    EXPECT_NE(key.find(text), std::string::npos) << text << " not in " << key;
  }
  for (const char* number : {"1", "2", "3"}) {
    EXPECT_TRUE(std::any_of(notes.begin(), notes.end(), [&](const Svg::Text* t) { return t->text == number; }));
  }
  for (const Svg::Text* a : notes) {
    const double width = 0.5 * 36 * static_cast<double>(Glyphs(a->text));
    EXPECT_LE(a->x + width, 1600) << a->text;
    for (const Svg::Text* b : notes) {
      if (a == b || std::fabs(a->y - b->y) > 1 || a->x > b->x) continue;
      EXPECT_LE(a->x + width * 0.9, b->x) << a->text << " runs into " << b->text;
    }
  }
  // The title.
  EXPECT_TRUE(
      std::any_of(svg.texts.begin(), svg.texts.end(), [](const Svg::Text& t) { return t.text == "A made session"; }));
  // The live key: an ink triangle hanging from the top of each panel, 16 steps into run 3, its
  // point down, unlike the axis's ticks.
  const double perMinute = (marks[1] - marks[0]) / 0.2;
  const double keyAt = marks[1] + 0.016 * perMinute;
  int ticks = 0;
  for (const auto& l : svg.lines) {
    if (l.colour == "#222222" && l.filled && l.points.size() == 4 && std::fabs(l.points[2].first - keyAt) < 0.6 &&
        l.points[2].second < l.points[0].second && l.points[0].second == l.points[1].second) {
      ++ticks;
    }
  }
  EXPECT_EQ(ticks, 4);
  // SVP equals RAP throughout: the legend says so.
  EXPECT_TRUE(std::any_of(svg.texts.begin(), svg.texts.end(),
                          [](const Svg::Text& t) { return t.text == "lies on RAP (R sys vein 0)"; }));
}

// NaN and the infinities are gaps in a line: SAP's line of the record breaks at its NaN and at
// its infinity, and its infinity takes no part in the scale.
TEST(SessionPlot, NonNumbersAreGaps) {
  const std::string path = ::testing::TempDir() + "plot_gaps.svg";
  std::string error;
  ASSERT_TRUE(outputs::plot::WritePlot(ReadRecord(), Choice({}, true), path, error)) << error;
  const Svg svg = ReadSvg(ReadFile(path));
  int sapSegments = 0;
  double top = 1e9;
  for (const auto& l : svg.lines) {
    if (l.colour != "#D55E00" || l.width != 4 || l.dashed || l.points.front().first > 1600 * 0.70) continue;
    // SAP, in the top panel (the flows' dashed LF and the volumes' VSA share its colour).
    if (l.points.front().second < 1200 * 0.5) continue;
    ++sapSegments;
    for (const auto& pt : l.points) top = std::max(top == 1e9 ? pt.second : top, pt.second);
  }
  EXPECT_EQ(sapSegments, 3);
  EXPECT_LT(top, 1200);
}

// Whether the PDF's page is 720 x 540 points. cairo before 1.18 writes the page's box in the
// open; 1.18 (Debian 13) packs it into a compressed object stream, where poppler's pdfinfo
// reads it.
bool PageIsSlide(const std::string& pdf, const std::string& doc) {
  if (doc.find("/MediaBox [ 0 0 720 540 ]") != std::string::npos) return true;
  const std::string info = pdf + ".info";
  if (std::system(("pdfinfo " + pdf + " >" + info + " 2>/dev/null").c_str()) != 0) return false;
  return ReadFile(info).find(" 720 x 540 pts") != std::string::npos;
}

TEST(SessionPlot, PngAndPdfForASlide) {
  const SessionTrace trace = ReadRecord();
  std::string error;
  const std::string png = ::testing::TempDir() + "plot.png";
  ASSERT_TRUE(outputs::plot::WritePlot(trace, {}, png, error)) << error;
  const std::string bytes = ReadFile(png);
  ASSERT_GT(bytes.size(), 24u);
  EXPECT_EQ(bytes.substr(1, 3), "PNG");
  auto be32 = [&](std::size_t at) {
    return static_cast<unsigned char>(bytes[at]) << 24 | static_cast<unsigned char>(bytes[at + 1]) << 16 |
           static_cast<unsigned char>(bytes[at + 2]) << 8 | static_cast<unsigned char>(bytes[at + 3]);
  };
  EXPECT_EQ(be32(16), 1600);  // IHDR width and height
  EXPECT_EQ(be32(20), 1200);

  const std::string pdf = ::testing::TempDir() + "plot.pdf";
  ASSERT_TRUE(outputs::plot::WritePlot(trace, {}, pdf, error)) << error;
  const std::string doc = ReadFile(pdf);
  EXPECT_EQ(doc.substr(0, 5), "%PDF-");
  EXPECT_TRUE(PageIsSlide(pdf, doc));  // 25.4 x 19.05 cm
}

// A record of `runs` runs of five steps each, SAP rising run by run and VSV at `volume`.
SessionTrace RecordOfRuns(int runs, double volume = 3) {
  const std::string path = (test_support::ScratchDirectory("plot-runs") / "record.csv").string();
  std::ofstream out(path);
  out << "run,n,SAP,SVP,PAP,PVP,RAP,VPA,VPV,VSA,VSV,VPUL,VSYS,VS,RF,LF\n";
  for (int r = 1; r <= runs; ++r) {
    for (int n = 1; n <= 5; ++n) {
      out << r << ',' << n << ',' << 80 + r << ",1.5,15,2.5,1.5,0.15,0.9,6," << volume << ",1,9,10,90," << 90 + n
          << '\n';
    }
  }
  out.close();
  std::string error;
  auto trace = SessionTrace::ReadRecord(path, error);
  EXPECT_TRUE(trace) << error;
  return trace ? *trace : SessionTrace{};
}

// Many runs overlaid: each of up to twelve has a dash of its own, shown in the key; more are
// refused with a message, never drawn as a garble.
TEST(SessionPlot, OverlaidRunsEachHaveADashOfTheirOwn) {
  const SessionTrace trace = RecordOfRuns(40);
  std::vector<outputs::plot::Placed> placed;
  std::string error;
  EXPECT_FALSE(outputs::plot::PlaceRuns(trace, Choice({}, false, true), placed, error));
  EXPECT_EQ(error, "--plot-overlay tells at most 12 runs apart by their dashes, not 39: choose them with --plot-runs");
  const std::string path = ::testing::TempDir() + "plot_overlay.svg";
  EXPECT_FALSE(outputs::plot::WritePlot(trace, Choice({}, false, true), path, error));

  ASSERT_TRUE(outputs::plot::WritePlot(trace, Choice({{2, 13}}, false, true), path, error)) << error;
  const Svg svg = ReadSvg(ReadFile(path));
  std::vector<std::string> samples;  // the key's ink samples, by their dashes
  for (const auto& l : svg.lines) {
    if (l.colour == "#222222" && l.width == 4 && !l.filled) samples.push_back(l.dashes);
  }
  std::sort(samples.begin(), samples.end());
  EXPECT_EQ(samples.size(), 12u);
  EXPECT_EQ(std::unique(samples.begin(), samples.end()) - samples.begin(), 12);
  for (int r = 2; r <= 13; ++r) {
    const std::string entry = "run " + std::to_string(r);
    EXPECT_TRUE(std::any_of(svg.texts.begin(), svg.texts.end(), [&](const Svg::Text& t) { return t.text == entry; }));
  }
}

// Forty short runs side by side: every run is in the run key (or counted in its last line), its
// lines inside the page, and the panels keep their height.
TEST(SessionPlot, ManyRunsGetARunKeyAndThePanelsTheirRoom) {
  const std::string path = ::testing::TempDir() + "plot_many.svg";
  std::string error;
  ASSERT_TRUE(outputs::plot::WritePlot(RecordOfRuns(40), {}, path, error)) << error;
  const Svg svg = ReadSvg(ReadFile(path));
  int entries = 0;
  for (const auto& t : svg.texts) {
    const bool run = t.text.rfind("run ", 0) == 0, more = t.text.rfind("and ", 0) == 0;
    entries += run ? 1 : more ? std::stoi(t.text.substr(4)) : 0;
    if (run || more) {
      EXPECT_LE(t.x + 0.45 * 36 * static_cast<double>(Glyphs(t.text)), 1600) << t.text;
    }
  }
  EXPECT_EQ(entries, 39);
  // The run-start marks span each panel.
  for (const auto& l : svg.lines) {
    if (l.colour == "#787878" && l.points.size() == 2) {
      EXPECT_GE(l.points[1].second - l.points[0].second, 1200 * 0.1);
    }
  }
}

// The PDF draws its dashes as the PNG does: read back, the dashed lines (PVP and VPV, sky blue)
// are many short strokes, the solid one (RAP, purple) a few long ones.
TEST(SessionPlot, ThePdfHasItsDashes) {
  if (std::system("command -v pdftocairo >/dev/null 2>&1") != 0) GTEST_SKIP() << "no pdftocairo";
  const std::string pdf = ::testing::TempDir() + "plot_dashes.pdf", svg = ::testing::TempDir() + "plot_dashes.svg";
  std::string error;
  ASSERT_TRUE(outputs::plot::WritePlot(ReadRecord(), {}, pdf, error)) << error;
  ASSERT_EQ(std::system(("pdftocairo -svg " + pdf + " " + svg).c_str()), 0);
  const std::string text = ReadFile(svg);
  // A stroke's colour, as poppler writes it: in a style (stroke:rgb(...)) before 25, as an
  // attribute (stroke="rgb(...)") from 25 on (Debian 13).
  auto strokes = [&](const std::string& colour) {
    int n = 0;
    for (const std::string& spelt : {"stroke:rgb(" + colour, "stroke=\"rgb(" + colour}) {
      for (std::size_t at = text.find(spelt); at != std::string::npos; at = text.find(spelt, at + 1)) ++n;
    }
    return n;
  };
  EXPECT_GT(strokes("33.72"), 60);  // sky blue, dashed
  EXPECT_LT(strokes("79.99"), 10);  // purple, solid
}

// Numbers of any size keep their scale beside the axis's name, never an exponent of PLplot's
// own set on the panel above.
TEST(SessionPlot, HugeNumbersKeepTheirExponentBesideTheAxis) {
  const std::string path = ::testing::TempDir() + "plot_huge.svg";
  std::string error;
  ASSERT_TRUE(outputs::plot::WritePlot(RecordOfRuns(2, 3.3e33), {}, path, error)) << error;
  const std::string text = ReadFile(path);
  EXPECT_EQ(text.find("(x10"), std::string::npos);
  EXPECT_NE(text.find("ml/kg (\u00d710"), std::string::npos);
  for (const auto& t : ReadSvg(text).texts) {
    if (const auto v = Number(t.text)) {
      EXPECT_LT(std::fabs(*v), 1e4) << t.text;
    }
  }
}

// A session without a step, or with no finite value, still gives a figure, and a figure that
// cannot be written is an error, not an end of the program.
TEST(SessionPlot, EmptySessionsAndUnwritablePlaces) {
  std::string error;
  const std::string path = ::testing::TempDir() + "plot_empty.png";
  EXPECT_TRUE(outputs::plot::WritePlot(SessionTrace{}, {}, path, error)) << error;
  EXPECT_FALSE(outputs::plot::WritePlot(SessionTrace{}, {}, "/nonexistent-dir/p.png", error));
  EXPECT_EQ(error, "cannot write /nonexistent-dir/p.png: No such file or directory");
  EXPECT_FALSE(outputs::plot::WritePlot(SessionTrace{}, {}, ::testing::TempDir() + "p.gif", error));
}

}  // namespace
