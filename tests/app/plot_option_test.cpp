#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/outputs/plot/svg_figure.h"
#include "tests/support/test_support.h"

namespace {

using test_support::ReadFile;

// The exit status of the program with `args`, its standard output and its errors in files.
int RunCirculus(const std::string& args, const std::string& out, const std::string& err) {
  const int status = std::system((std::string(CIRCULUS_BINARY) + " " + args + " >" + out + " 2>" + err).c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

const std::string Lesson = std::string(CIRCULUS_SOURCE_DIR) + "/examples/haemorrhage.keys";

// The program draws figures through libraries that keep caches (fonts, PLplot's driver loader)
// for the life of the process; a sanitizer build is told they are not the program's leaks.
class PlotOption : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string leaks = std::string(CIRCULUS_SOURCE_DIR) + "/tests/app/third_party_leaks.supp";
    setenv("LSAN_OPTIONS", ("suppressions=" + leaks + ":print_suppressions=0").c_str(), 1);
  }
  void TearDown() override { unsetenv("LSAN_OPTIONS"); }
};

// A figure to standard output, a pipe or a name without an ending: the format from
// --plot-format, PNG by default where the name gives none.
TEST_F(PlotOption, StandardOutputAndTheFormatOption) {
  const std::string dir = ::testing::TempDir();
  const std::string out = dir + "plot_stdout", err = dir + "plot_stderr";
  struct Case {
    std::string args;
    int status;
    std::string starts;  // the figure's first bytes, or the error's words
  };
  const Case cases[] = {
      {"--headless --keys-file " + Lesson + " --plot -", 0, "\x89PNG"},
      {"--headless --keys-file " + Lesson + " --plot - --plot-format svg", 0, "<?xml"},
      {"--headless --keys-file " + Lesson + " --plot - --plot-format pdf", 0, "%PDF-"},
      {"--headless --keys-file " + Lesson + " --plot " + dir + "figure.dat --plot-format svg", 0, ""},
      {"--headless --plot " + dir + "figure.dat", 2, "--plot needs a file ending in .png, .svg or .pdf"},
      {"--headless --plot - --plot-format gif", 2, "--plot-format takes png, svg or pdf, not 'gif'"},
      {"--headless --plot-runs 2", 2, "shape the figure of --plot FILE"},
      {"--headless --plot - --plot-runs 4-2", 2, "--plot-runs takes run numbers and ranges"},
      // A run the session does not have: the session runs, the figure is refused at the end.
      {"--headless --keys-file " + Lesson + " --plot " + dir + "r.png --plot-runs 7", 1,
       "--plot-runs: the session has no run 7 (it has 4)"},
      {"--headless --keys-file " + Lesson + " --plot - --plot-time 0.25-0.4", 0, "\x89PNG"},
      {"--headless --plot - --plot-time 0.4-0.25", 2,
       "--plot-time takes a stretch that is not empty: FROM below TO, not '0.4-0.25'"},
      {"--headless --plot - --plot-time 0.25", 2, "--plot-time takes minutes of the figure's time as FROM-TO"},
      {"--headless --plot-time 0-1", 2, "shape the figure of --plot FILE"},
      // So is a stretch after the session's end.
      {"--headless --keys-file " + Lesson + " --plot " + dir + "r.png --plot-time 5-", 1,
       "--plot-time: nothing to draw in 5- min: the figure's time ends at 0.873 min"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RunCirculus(c.args, out, err), c.status) << c.args;
    const std::string text = c.status == 0 ? ReadFile(out) : ReadFile(err);
    if (c.status == 0) {
      EXPECT_EQ(text.substr(0, c.starts.size()), c.starts) << c.args;
    } else {
      EXPECT_NE(text.find(c.starts), std::string::npos) << c.args << ": " << text;
    }
  }
  EXPECT_EQ(ReadFile(dir + "figure.dat").substr(0, 5), "<?xml");
}

// A record's figure whose runs cannot be drawn as chosen (more overlaid than have a dash each,
// a run it does not hold) is refused as a fault of what was given: status 2, nothing drawn.
TEST_F(PlotOption, ARecordsFigureThatCannotBeDrawnIsRefused) {
  const std::string dir = ::testing::TempDir();
  const std::string record = dir + "forty_runs.csv", figure = dir + "forty.png", err = dir + "forty_err";
  std::ofstream out(record);
  out << "run,n,SAP,SVP,PAP,PVP,RAP,VPA,VPV,VSA,VSV,VPUL,VSYS,VS,RF,LF\n";
  for (int r = 1; r <= 40; ++r) {
    for (int n = 1; n <= 5; ++n) out << r << ',' << n << ",90,1.5,15,2.5,1.5,0.15,0.9,6,3,1,9,10,90,90\n";
  }
  out.close();
  std::remove(figure.c_str());
  const std::string plot = "--plot-record " + record + " --plot " + figure;
  EXPECT_EQ(RunCirculus(plot + " --plot-overlay", "/dev/null", err), 2);
  EXPECT_NE(ReadFile(err).find("--plot-overlay tells at most 12 runs apart"), std::string::npos) << ReadFile(err);
  EXPECT_EQ(RunCirculus(plot + " --plot-runs 41", "/dev/null", err), 2);
  EXPECT_EQ(RunCirculus(plot + " --plot-time 1-2", "/dev/null", err), 2);
  EXPECT_NE(ReadFile(err).find("--plot-time: nothing to draw in 1-2 min: the figure's time ends at 0.195 min"),
            std::string::npos)
      << ReadFile(err);
  EXPECT_FALSE(std::ifstream(figure).good());
  EXPECT_EQ(RunCirculus(plot + " --plot-overlay --plot-runs 29-", "/dev/null", err), 0) << ReadFile(err);
  EXPECT_EQ(RunCirculus(plot, "/dev/null", err), 0) << ReadFile(err);
  EXPECT_EQ(ReadFile(err), "");  // no word of PLplot's
}

// The lesson's figure: its title is the lesson's first comment line, the start-up run is left out
// and each run says what changed; --plot-runs and --plot-start-up choose the runs.
TEST_F(PlotOption, TheLessonFigureSaysWhatChanged) {
  const std::string dir = ::testing::TempDir();
  const std::string svg = dir + "lesson.svg", err = dir + "lesson_err";
  auto notes = [&](const std::string& more) {
    EXPECT_EQ(RunCirculus("--headless --keys-file " + Lesson + " --plot " + svg + " " + more, "/dev/null", err), 0)
        << more;
    return ReadFile(svg);
  };
  const std::string all = notes("");
  EXPECT_NE(all.find(">Haemorrhage, with the baroreceptor reflex off and then with the "), std::string::npos);
  // The notes would crowd the short runs at a size a class can read: a run key says what changed.
  EXPECT_EQ(all.find(">run 1: "), std::string::npos);
  for (const char* text : {">2<", ">run 2: stressed volume 10.26 \u2192 8<", ">run 3: loop OFF \u2192 CLOSED; ",
                           "CSP set point 125 \u2192 93; ", ">4<", ">run 4: stressed volume 10.26 \u2192 8<"}) {
    EXPECT_NE(all.find(text), std::string::npos) << text;
  }
  EXPECT_LT(all.size(), 300u * 1024);  // a lesson's SVG stays small enough to mail

  const std::string some = notes("--plot-runs 2,4");
  EXPECT_NE(some.find(">run 4: "), std::string::npos);
  EXPECT_EQ(some.find(">run 3: "), std::string::npos);
  EXPECT_NE(notes("--plot-start-up").find(">run 1: start-up from the built-in values<"), std::string::npos);
  const std::string overlaid = notes("--plot-runs 2,4 --plot-overlay");
  EXPECT_NE(overlaid.find(">run 2, loop OFF: stressed volume 10.26 \u2192 8<"), std::string::npos);
  EXPECT_NE(overlaid.find(">run 4, loop CLOSED: stressed volume 10.26 \u2192 8<"), std::string::npos);
  EXPECT_NE(overlaid.find(">time from the run's start (min)<"), std::string::npos);
}

// What a figure shows of its data, read back from its SVG: the run-start marks across the page,
// the panels' legend entries (their headings give way in a shorter panel) and scales, and the
// data's lines, each point's height a share of its panel's (the panels stand lower under a
// longer head of notes).
struct FigureData {
  std::vector<double> marks;
  std::vector<std::pair<double, double>> panels;  // bottom and top
  std::vector<std::string> legend, numbers;
  struct Line {
    std::string colour, dashes;
    std::vector<std::pair<double, double>> points;
  };
  std::vector<Line> lines;
};

FigureData DataOf(const test_figure::Svg& svg) {
  FigureData d;
  for (const auto& l : svg.lines) {
    if (l.colour != "#787878" || l.points.size() != 2) continue;  // a run's start, through a panel
    if (std::find(d.marks.begin(), d.marks.end(), l.points[0].first) == d.marks.end()) {
      d.marks.push_back(l.points[0].first);
    }
    const std::pair<double, double> band{l.points[0].second, l.points[1].second};
    if (std::find(d.panels.begin(), d.panels.end(), band) == d.panels.end()) d.panels.push_back(band);
  }
  if (d.panels.empty()) return d;
  for (const auto& t : svg.texts) {
    if (t.y > d.panels.front().second + 10) continue;  // the head
    if (test_figure::Number(t.text)) {
      d.numbers.push_back(t.text);
    } else if (t.x > 1600 * 0.70 && t.text.find(' ') != std::string::npos &&
               std::all_of(t.text.begin(), t.text.begin() + static_cast<long>(t.text.find(' ')),
                           [](char c) { return std::isupper(static_cast<unsigned char>(c)); })) {
      d.legend.push_back(t.text);  // "SAP systemic"
    }
  }
  for (const auto& l : svg.lines) {
    if (l.width != 4 || l.colour == "#222222" || l.points.front().first > 1600 * 0.70) continue;
    const double y = l.points.front().second;
    const auto panel = std::find_if(d.panels.begin(), d.panels.end(),
                                    [&](const auto& p) { return y >= p.first - 2 && y <= p.second + 2; });
    if (panel == d.panels.end()) continue;
    FigureData::Line line{l.colour, l.dashes, {}};
    for (const auto& [px, py] : l.points)
      line.points.emplace_back(px, (py - panel->first) / (panel->second - panel->first));
    d.lines.push_back(std::move(line));
  }
  return d;
}

// A record's figure is the session's figure without what only the session knew: the same
// panels, scales, runs and lines of the same values, but titled by the record's name and without
// the notes of what was changed before each run.
TEST_F(PlotOption, ARecordsFigureDrawsTheSessionsData) {
  const std::string dir = ::testing::TempDir();
  const std::string record = dir + "session_record.csv", err = dir + "record_err";
  const std::string session = dir + "session_figure.svg", replayed = dir + "record_figure.svg";
  ASSERT_EQ(RunCirculus("--headless --keys-file " + Lesson + " --record " + record + " --plot " + session, "/dev/null",
                        err),
            0)
      << ReadFile(err);
  ASSERT_EQ(RunCirculus("--plot-record " + record + " --plot " + replayed, "/dev/null", err), 0) << ReadFile(err);
  const test_figure::Svg a = test_figure::ReadSvg(ReadFile(session)), b = test_figure::ReadSvg(ReadFile(replayed));
  const FigureData sd = DataOf(a), rd = DataOf(b);
  ASSERT_EQ(sd.panels.size(), 4u);
  EXPECT_EQ(rd.panels.size(), 4u);
  EXPECT_EQ(sd.marks.size(), 2u);  // runs 2 to 4, the start-up run left out
  EXPECT_EQ(rd.marks, sd.marks);
  EXPECT_EQ(rd.legend, sd.legend);
  EXPECT_EQ(rd.numbers, sd.numbers);  // the same scales, to the tick
  ASSERT_EQ(rd.lines.size(), sd.lines.size());
  ASSERT_GT(sd.lines.size(), 10u);
  for (std::size_t i = 0; i < sd.lines.size(); ++i) {
    EXPECT_EQ(rd.lines[i].colour, sd.lines[i].colour) << "line " << i;
    EXPECT_EQ(rd.lines[i].dashes, sd.lines[i].dashes) << "line " << i;
    ASSERT_EQ(rd.lines[i].points.size(), sd.lines[i].points.size()) << "line " << i;
    for (std::size_t k = 0; k < sd.lines[i].points.size(); ++k) {
      EXPECT_NEAR(rd.lines[i].points[k].first, sd.lines[i].points[k].first, 0.011) << "line " << i << " point " << k;
      EXPECT_NEAR(rd.lines[i].points[k].second, sd.lines[i].points[k].second, 1e-3) << "line " << i << " point " << k;
    }
  }
  // What the record does not hold.
  auto says = [](const test_figure::Svg& svg, const std::string& text) {
    return std::any_of(svg.texts.begin(), svg.texts.end(),
                       [&](const test_figure::Svg::Text& t) { return t.text.find(text) != std::string::npos; });
  };
  EXPECT_TRUE(says(a, "Haemorrhage, with the baroreceptor reflex off"));
  EXPECT_TRUE(says(a, "stressed volume 10.26 \u2192 8"));
  EXPECT_TRUE(says(b, "Run record session_record.csv"));
  EXPECT_FALSE(says(b, "Haemorrhage"));
  EXPECT_FALSE(says(b, "stressed volume"));
}

// The value a point of a line stands for, in a panel whose scale starts at 0 at its bottom: the
// scale from two of the panel's numbers (which stand a fixed way off their ticks).
double ValueAt(const test_figure::Svg& svg, const std::pair<double, double>& band, double y) {
  std::vector<std::pair<double, double>> ticks;  // value, height
  for (const auto& t : svg.texts) {
    if (t.anchor == "end" && t.x < 140 && t.y >= band.first - 15 && t.y <= band.second + 15 &&
        test_figure::Number(t.text))
      ticks.emplace_back(*test_figure::Number(t.text), t.y);
  }
  if (ticks.size() < 2) return NAN;
  std::sort(ticks.begin(), ticks.end());
  const double perUnit = (ticks.back().second - ticks.front().second) / (ticks.back().first - ticks.front().first);
  return (y - band.first) / perUnit;
}

// The reflex factors and the mean filling pressure drawn from the session: labelled, on a scale
// of their own, each run's last step at the value its results screen showed; from a run record,
// which has no column for them, refused in one line.
TEST_F(PlotOption, ReflexFactorsAndTheFillingPressure) {
  const std::string dir = ::testing::TempDir();
  const std::string svg = dir + "factors.svg", table = dir + "factors.csv", record = dir + "factors_record.csv";
  const std::string err = dir + "factors_err";
  std::remove(table.c_str());
  ASSERT_EQ(RunCirculus("--headless --keys-file " + Lesson + " --results " + table + " --record " + record +
                            " --plot " + svg + " --plot-vars factor_R_SA,factor_contractility,MCFP",
                        "/dev/null", err),
            0)
      << ReadFile(err);
  const test_figure::Svg figure = test_figure::ReadSvg(ReadFile(svg));
  const FigureData d = DataOf(figure);
  ASSERT_EQ(d.panels.size(), 2u);  // the factors, then the filling pressures
  std::vector<std::string> legend;
  for (const auto& t : figure.texts) {
    if (t.x > 1600 * 0.70) legend.push_back(t.text);
  }
  EXPECT_EQ(legend, (std::vector<std::string>{"Reflex factors", "R_SA arterioles", "contractility", "Filling pressures",
                                              "MCFP mean filling"}));
  const std::string text = ReadFile(svg);
  EXPECT_NE(text.find(">factor (no unit)<"), std::string::npos);
  EXPECT_NE(text.find(">mmHg<"), std::string::npos);

  // The last row of the results table: run 4, the haemorrhage with the loop closed.
  std::istringstream rows(ReadFile(table));
  std::string header, row, last;
  std::getline(rows, header);
  while (std::getline(rows, row)) last = row;
  auto field = [&](const std::string& name) {
    std::istringstream names(header), values(last);
    std::string n, v;
    while (std::getline(names, n, ',') && std::getline(values, v, ',')) {
      if (n == name) return std::stod(v);
    }
    return std::nan("");
  };
  struct Drawn {
    std::string colour;
    std::size_t panel;
    std::string column;
  };
  const Drawn drawn[] = {{"#D55E00", 0, "factor_R_SA"},
                         {"#E69F00", 0, "factor_contractility"},
                         {"#222222", 1, "new_MCFP"}};
  for (const Drawn& w : drawn) {
    const auto& band = d.panels[w.panel];
    // The line's last piece (PLplot writes a long line in pieces), whose end is the last step.
    const test_figure::Svg::Polyline* line = nullptr;
    for (const auto& l : figure.lines) {
      if (l.width == 4 && l.colour == w.colour && l.points.front().first < 1600 * 0.70 &&
          l.points.front().second >= band.first - 2 && l.points.front().second <= band.second + 2 &&
          (!line || l.points.back().first > line->points.back().first))
        line = &l;
    }
    ASSERT_NE(line, nullptr) << w.column;
    const double expected = field(w.column);
    ASSERT_GT(expected, 1.05) << w.column;  // the reflex acted; the filling pressure is above 3
    EXPECT_NEAR(ValueAt(figure, band, line->points.back().second), expected, 0.012 * expected) << w.column;
  }

  // The record draws its own quantities, and refuses the others.
  EXPECT_EQ(RunCirculus("--plot-record " + record + " --plot " + svg + " --plot-vars SAP,RAP", "/dev/null", err), 0)
      << ReadFile(err);
  std::remove(svg.c_str());
  EXPECT_EQ(RunCirculus("--plot-record " + record + " --plot " + svg + " --plot-vars SAP/MCFP", "/dev/null", err), 2);
  EXPECT_EQ(ReadFile(err),
            "circulus: --plot-vars MCFP: the run record has no such column (a record keeps a step's pressures, flows "
            "and volumes, not the reflex factors or MCFP: --plot of the session itself draws those)\n");
  EXPECT_FALSE(std::ifstream(svg).good());
}

// Guyton's curves by a small sweep: each table holds its sessions' rows, and the venous-return
// curve (a stronger right heart: lower right atrial pressure, more output) crosses the
// cardiac-function curve (more volume: both higher) where the sessions started, at rest.
TEST_F(PlotOption, GuytonCurvesBySweep) {
  const std::string dir = ::testing::TempDir() + "guyton";
  const std::string script = std::string(CIRCULUS_SOURCE_DIR) + "/examples/guyton_curves.sh -n 3 -o " + dir + " -p " +
                             CIRCULUS_BINARY + " -- -j 3";
  ASSERT_EQ(std::system((script + " >/dev/null").c_str()), 0);
  EXPECT_EQ(ReadFile(dir + "/guyton.png").substr(1, 3), "PNG");
  struct Point {
    double rap, rf;
  };
  auto lastRows = [&](const std::string& table) {
    std::ifstream in(dir + "/" + table);
    std::vector<std::vector<std::string>> rows;
    for (std::string line; std::getline(in, line);) {
      std::vector<std::string> f;
      std::stringstream s(line);
      for (std::string x; std::getline(s, x, ',');) f.push_back(x);
      rows.push_back(f);
    }
    EXPECT_EQ(rows.size(), 7u) << table;  // the header, two rows a session
    std::vector<Point> out;
    Point rest{0, 0};
    for (std::size_t r = 1; r < rows.size(); ++r) {
      const Point p{std::stod(rows[r][25]), std::stod(rows[r][23])};  // new_RAP, new_RF
      if (rows[r][2] == "2") out.push_back(p);
      if (rows[r][2] == "1") rest = p;
    }
    out.push_back(rest);
    return out;
  };
  const auto venous = lastRows("venous_return.csv");  // slopes 20, 70, 120; then rest
  const auto cardiac = lastRows("cardiac_function.csv");  // volumes 6, 10, 14; then rest
  ASSERT_EQ(venous.size(), 4u);
  ASSERT_EQ(cardiac.size(), 4u);
  EXPECT_GT(venous[0].rap, venous[1].rap);
  EXPECT_GT(venous[1].rap, venous[2].rap);
  EXPECT_LT(venous[0].rf, venous[2].rf);
  EXPECT_LT(cardiac[0].rap, cardiac[2].rap);
  EXPECT_LT(cardiac[0].rf, cardiac[2].rf);
  const Point rest = venous[3];
  EXPECT_NEAR(rest.rap, 1.49, 0.01);
  EXPECT_NEAR(rest.rf, 91.4, 0.1);
  // The rest lies between the ends of both curves: they cross there.
  EXPECT_TRUE(venous[0].rap > rest.rap && rest.rap > venous[2].rap);
  EXPECT_TRUE(cardiac[0].rap < rest.rap && rest.rap < cardiac[2].rap);
}

}  // namespace
