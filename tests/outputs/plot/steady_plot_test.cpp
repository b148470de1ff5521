#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "core/model_state.h"
#include "outputs/plot/steady_plot.h"
#include "outputs/results_format.h"
#include "outputs/results_table.h"

namespace {

using outputs::ReadSteadyCurve;

// A results row of a model whose last slot has this right atrial pressure and output.
void Row(outputs::ResultsTable& table, core::Model& m, float rap, float rf) {
  m.N = 1;
  m.s.RAP[1] = rap;
  m.s.RF[1] = rf;
  m.s.VS[1] = 10.2572f;
  ASSERT_TRUE(table.add(m, core::MenuState{}, core::RunEnding::StopKey));
}

// A sweep of the right slope, its sessions appended out of order, two of them under one stamp
// (started within a millisecond), and the header again where tables were gathered: one curve,
// a point a session (its last row), in the order of the slope.
TEST(SteadyPlot, ASweepIsOneCurveInTheOrderOfItsParameter) {
  const std::string path = ::testing::TempDir() + "venous_return.csv";
  std::remove(path.c_str());
  const struct {
    float slope, rap, rf;
    const char* stamp;
  } sessions[] = {{60, 1.49f, 91.4f, "t1"}, {20, 2.71f, 56.2f, "t2"}, {120, 0.89f, 109.0f, "t2"}};
  for (const auto& s : sessions) {
    core::Model m;
    core::MenuState menu;
    core::InitialiseModel(m, menu);
    outputs::ResultsTable table;
    std::string error;
    ASSERT_TRUE(table.open(path, error)) << error;
    table.setSession({s.stamp, "a, \"quoted\" lesson.keys"});
    Row(table, m, 1.49f, 91.4f);  // at rest first
    m.p.SlopeR = s.slope;
    Row(table, m, s.rap, s.rf);
    ASSERT_TRUE(table.close(error));
  }
  { std::ofstream(path, std::ios::app) << outputs::ResultsHeader() << "\n"; }

  std::string error;
  const auto curve = ReadSteadyCurve(path, error);
  ASSERT_TRUE(curve) << error;
  EXPECT_EQ(curve->name, "venous return");
  EXPECT_TRUE(curve->sweep);
  EXPECT_EQ(curve->swept, "right_slope");
  ASSERT_EQ(curve->points.size(), 3u);
  const double slopes[] = {20, 60, 120}, raps[] = {2.71, 1.49, 0.89};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(curve->points[i].swept, slopes[i]);
    EXPECT_NEAR(curve->points[i].rap, raps[i], 1e-6);
  }
  ASSERT_TRUE(curve->before);
  EXPECT_NEAR(curve->before->output, 91.4, 1e-5);

  // Drawn: the curve's line through its three points, the legend naming the sweep.
  const std::string svg = ::testing::TempDir() + "steady.svg";
  outputs::OutputFile out;
  ASSERT_TRUE(out.open(svg, error)) << error;
  ASSERT_TRUE(outputs::plot::WriteSteadyPlot({*curve}, {}, out, error)) << error;
  std::ifstream in(svg);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find(">venous return: right slope 20 to 120, loop OFF<"), std::string::npos);
  EXPECT_NE(text.str().find(">right atrial pressure RAP (mmHg)<"), std::string::npos);
  // A sweep of the heart: the venous-return line carried on to zero flow, where the stressed
  // volume stands in the systemic compliances alone, and the mean filling pressure beside it.
  EXPECT_NEAR(curve->model->zeroFlowRap, 10.2572 / (0.0643 + 2.1429), 1e-5);
  EXPECT_NE(text.str().find(">zero flow at 4.647 = VS/(C_SA+C_SV)<"), std::string::npos);
  EXPECT_NE(text.str().find(">mean filling pressure 3.983<"), std::string::npos);
}

// One session's table: each row from its OLD to its NEW state; the first has no OLD.
TEST(SteadyPlot, OneSessionGoesFromOldToNew) {
  const std::string path = ::testing::TempDir() + "one_session.csv";
  std::remove(path.c_str());
  core::Model m;
  core::MenuState menu;
  core::InitialiseModel(m, menu);
  outputs::ResultsTable table;
  std::string error;
  ASSERT_TRUE(table.open(path, error)) << error;
  table.setSession({"t", ""});
  Row(table, m, 1.5f, 90);
  m.old.RAP = 1.5f;
  m.old.RF = 90;
  m.p.SlopeL = 15;
  Row(table, m, 1.2f, 70);
  ASSERT_TRUE(table.close(error));
  const auto curve = ReadSteadyCurve(path, error);
  ASSERT_TRUE(curve) << error;
  EXPECT_FALSE(curve->sweep);
  ASSERT_EQ(curve->points.size(), 2u);
  EXPECT_FALSE(curve->points[0].oldRap);
  ASSERT_TRUE(curve->points[1].oldRap);
  EXPECT_NEAR(*curve->points[1].oldRap, 1.5, 1e-6);
  EXPECT_EQ(curve->points[1].run, 2);
  EXPECT_EQ(curve->points[1].changes, "left slope 35 \u2192 15");

  const std::string svg = ::testing::TempDir() + "one_session.svg";
  outputs::OutputFile out;
  ASSERT_TRUE(out.open(svg, error)) << error;
  ASSERT_TRUE(outputs::plot::WriteSteadyPlot({*curve}, {}, out, error)) << error;
  std::ifstream in(svg);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find(">run 2: left slope 35 \u2192 15<"), std::string::npos);
  EXPECT_NE(text.str().find(">one session, loop OFF: OLD (circle) \u2192 NEW (dot)<"), std::string::npos);
  // The arrow's head: a filled triangle whose tip stands at the NEW dot, not at the OLD circle.
  std::vector<std::vector<std::pair<double, double>>> filled;  // the curve's filled shapes
  static const std::regex shape(R"re(<polyline[^>]*?fill="#0072B2"[^>]*?points="([^"]*)")re");
  const std::string t = text.str();
  for (std::sregex_iterator it(t.begin(), t.end(), shape), end; it != end; ++it) {
    std::istringstream pts((*it)[1]);
    std::vector<std::pair<double, double>> points;
    double x, y;
    char comma;
    while (pts >> x >> comma >> y) points.emplace_back(x, y);
    filled.push_back(points);
  }
  auto centre = [](const std::vector<std::pair<double, double>>& p) {
    double x = 0, y = 0;
    for (const auto& q : p) x += q.first / static_cast<double>(p.size()), y += q.second / static_cast<double>(p.size());
    return std::pair{x, y};
  };
  std::vector<std::pair<double, double>> dots, tips;
  for (const auto& f : filled) (f.size() == 4 ? tips : dots).push_back(f.size() == 4 ? f[0] : centre(f));
  ASSERT_EQ(dots.size(), 2u);  // the NEW dots of runs 1 and 2, run 2's lower (less output)
  ASSERT_EQ(tips.size(), 1u);
  const auto newDot = dots[0].second < dots[1].second ? dots[0] : dots[1];
  EXPECT_LT(std::hypot(tips[0].first - newDot.first, tips[0].second - newDot.second), 0.012 * 1600);
}

TEST(SteadyPlot, FaultsAreNamed) {
  const std::string path = ::testing::TempDir() + "steady_bad.csv";
  const std::string header = outputs::ResultsHeader();
  const std::string fields(static_cast<std::size_t>(std::count(header.begin(), header.end(), ',')), ',');
  struct Case {
    std::string text, error;
  };
  const Case cases[] = {
      {"", ":1: no header line (is this a results table?)"},
      {"run,n,SAP\n", ":1: the header is not that of a results table of this version"},
      {header + "\n" + fields + ",1\n", ":2: " + std::to_string(fields.size() + 2) + " fields where the header has " +
                                            std::to_string(fields.size() + 1)},
      {header + "\n\"open" + fields + "\n", ":2: a quote is not closed"},
      {header + "\n" + fields + "\n", ":2: bad new_RAP ''"},
  };
  for (const Case& c : cases) {
    std::ofstream(path) << c.text;
    std::string error;
    EXPECT_FALSE(ReadSteadyCurve(path, error)) << c.text;
    EXPECT_EQ(error, path + c.error);
  }
}

// A table of an earlier version, whose header ends at the run's modes, is read: the columns it
// lacks are empty.
TEST(SteadyPlot, ATableOfAnEarlierVersionIsRead) {
  const std::string path = ::testing::TempDir() + "steady_older.csv";
  const auto columns = outputs::ResultsColumns();
  const std::size_t width = outputs::CsvColumnIndex(columns, "display") + 1;
  std::string header, row;
  for (std::size_t i = 0; i < width; ++i) {
    header += (i ? "," : "") + std::string(columns[i].name);
    const std::string name(columns[i].name);
    row += (i ? "," : "") + std::string(name == "run" ? "1" : name == "new_RAP" ? "1.5" : name == "new_RF" ? "90" : "");
  }
  std::ofstream(path) << header << "\n" << row << "\n";
  std::string error;
  const auto curve = ReadSteadyCurve(path, error);
  ASSERT_TRUE(curve) << error;
  ASSERT_EQ(curve->points.size(), 1u);
  EXPECT_EQ(curve->points[0].output, 90);
}

}  // namespace
