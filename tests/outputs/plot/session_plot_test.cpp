#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <limits>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "outputs/plot/session_plot.h"
#include "tests/support/test_support.h"

// The font configuration that cairo's text brings in, and the driver loader of PLplot, keep
// caches for the life of the process; in the sanitizer build they are not this program's leaks.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\nleak:libltdl\n"; }

namespace {

using outputs::SessionTrace;
using outputs::plot::FormatOf;
using outputs::plot::PlotFormat;

using test_support::ReadFile;

// A run record of two runs, 20 and 10 steps, with values chosen per panel and non-numbers in
// the pressures: SAP is NaN at row 5 and +inf at row 12, PAP -inf at row 7.
std::string WriteRecord() {
  const std::string path = ::testing::TempDir() + "plot_record.csv";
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

// The finite range of each panel's quantities in that record.
const double DataRange[3][2] = {{1, 109}, {66, 119}, {0.2, 5.9}};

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

TEST(SessionPlot, RunsAreLaidEndToEnd) {
  const auto t = outputs::plot::TimelineOf(ReadRecord());
  ASSERT_EQ(t.minutes.size(), 30u);
  EXPECT_DOUBLE_EQ(t.minutes[0], 0.001);
  EXPECT_DOUBLE_EQ(t.minutes[19], 0.020);
  EXPECT_DOUBLE_EQ(t.minutes[20], 0.021);  // run 2's first step, one step after run 1's last
  EXPECT_DOUBLE_EQ(t.end, 0.030);
  ASSERT_EQ(t.runStarts.size(), 2u);
  EXPECT_EQ(t.runStarts[1].run, 2);
  EXPECT_DOUBLE_EQ(t.runStarts[1].minutes, 0.020);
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

// The SVG read back: the lines and labels PLplot wrote, in the page's own coordinates (y up).
struct Svg {
  struct Polyline {
    double width;
    std::string colour;
    std::vector<std::pair<double, double>> points;
  };
  struct Text {
    double x, y;
    std::string anchor, text;
  };
  std::vector<Polyline> lines;
  std::vector<Text> texts;
};

std::string DecodeEntities(const std::string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s.compare(i, 3, "&#x") == 0) {
      const std::size_t semi = s.find(';', i);
      out += static_cast<char>(std::stoi(s.substr(i + 3, semi - i - 3), nullptr, 16));
      i = semi;
    } else {
      out += s[i];
    }
  }
  return out;
}

// A label that is a number (tick labels), or nothing.
std::optional<double> Number(const std::string& text) {
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  if (text.empty() || end != text.c_str() + text.size()) return std::nullopt;
  return v;
}

Svg ReadSvg(const std::string& text) {
  Svg svg;
  static const std::regex line(R"re(<polyline\s+stroke-width="([^"]+)"\s+stroke="([^"]+)"[^>]*?points="([^"]*)")re");
  for (std::sregex_iterator it(text.begin(), text.end(), line), end; it != end; ++it) {
    Svg::Polyline p{std::stod((*it)[1]), (*it)[2], {}};
    std::istringstream pts((*it)[3]);
    double x, y;
    char comma;
    while (pts >> x >> comma >> y) p.points.emplace_back(x, y);
    svg.lines.push_back(p);
  }
  static const std::regex label(
      R"re(<text[^>]*?transform="matrix\([^ ]+ [^ ]+ [^ ]+ [^ ]+ ([^ ]+) ([^ )]+)\)"\s+text-anchor="([a-z]+)"[^>]*>\s*<tspan[^>]*>([^<]*)</tspan>)re");
  for (std::sregex_iterator it(text.begin(), text.end(), label), end; it != end; ++it) {
    svg.texts.push_back({std::stod((*it)[1]), std::stod((*it)[2]), (*it)[3], DecodeEntities((*it)[4])});
  }
  return svg;
}

TEST(SessionPlot, SvgScalesFitTheFiniteDataAndNonNumbersAreGaps) {
  const std::string path = ::testing::TempDir() + "plot.svg";
  std::string error;
  ASSERT_TRUE(outputs::plot::WritePlot(ReadRecord(), path, error)) << error;
  const std::string text = ReadFile(path);
  EXPECT_NE(text.find("viewBox=\"0 0 1600 1200\""), std::string::npos);
  const Svg svg = ReadSvg(text);

  // Each panel's window, top to bottom, from the vertical run-start marks, which span it.
  std::vector<std::pair<double, double>> bands;
  for (const auto& l : svg.lines) {
    if (l.colour != "#787878" || l.points.size() != 2 || l.points[0].first != l.points[1].first) continue;
    const std::pair<double, double> band{l.points[0].second, l.points[1].second};
    if (std::find(bands.begin(), bands.end(), band) == bands.end()) bands.push_back(band);
  }
  ASSERT_EQ(bands.size(), 3u);
  double plotLeft = 1e9;
  for (const auto& l : svg.lines) {
    if (l.colour == "#787878") plotLeft = std::min(plotLeft, l.points[0].first);
  }

  for (int p = 0; p < 3; ++p) {
    const auto [lo, hi] = bands[static_cast<std::size_t>(p)];
    double dmin = 1e9, dmax = -1e9;
    int sapSegments = 0;
    for (const auto& l : svg.lines) {
      if (l.width != 4 || l.points.front().first > 1600 * 0.735) continue;  // the legend's samples
      if (l.points.front().second < lo - 1 || l.points.front().second > hi + 1) continue;
      for (const auto& [x, y] : l.points) {
        dmin = std::min(dmin, y);
        dmax = std::max(dmax, y);
      }
      if (l.colour == "#D55E00") ++sapSegments;
    }
    // The finite data fill the window but for a margin of 5 % of their span at each end.
    const double margin = 0.05 / 1.1;
    EXPECT_NEAR((dmin - lo) / (hi - lo), margin, 0.01) << "panel " << p;
    EXPECT_NEAR((hi - dmax) / (hi - lo), margin, 0.01) << "panel " << p;
    // SAP's line breaks at its NaN and at its infinity.
    if (p == 0) {
      EXPECT_EQ(sapSegments, 3);
    }

    // The y axis numbers lie within the data's range, widened by the margins.
    std::vector<double> ticks;
    for (const auto& t : svg.texts) {
      if (t.anchor == "end" && t.x < plotLeft && t.y > lo - 15 && t.y < hi + 15 && Number(t.text)) {
        ticks.push_back(*Number(t.text));
      }
    }
    ASSERT_GE(ticks.size(), 2u) << "panel " << p;
    const double span = DataRange[p][1] - DataRange[p][0];
    EXPECT_GE(*std::min_element(ticks.begin(), ticks.end()), DataRange[p][0] - 0.06 * span) << "panel " << p;
    EXPECT_LE(*std::max_element(ticks.begin(), ticks.end()), DataRange[p][1] + 0.06 * span) << "panel " << p;
  }
  // The runs are numbered; the time axis ends with the last step, 0.030 min.
  int numbered = 0;
  double lastTime = 0;
  for (const auto& t : svg.texts) {
    if (t.anchor == "start" && t.y > bands[0].second && (t.text == "run 1" || t.text == "2")) ++numbered;
    if (t.anchor == "middle" && t.y < bands[2].first && Number(t.text)) lastTime = std::max(lastTime, *Number(t.text));
  }
  EXPECT_EQ(numbered, 2);
  EXPECT_GT(lastTime, 0.02);
  EXPECT_LE(lastTime, 0.030);
}

TEST(SessionPlot, PngAndPdfForASlide) {
  const SessionTrace trace = ReadRecord();
  std::string error;
  const std::string png = ::testing::TempDir() + "plot.png";
  ASSERT_TRUE(outputs::plot::WritePlot(trace, png, error)) << error;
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
  ASSERT_TRUE(outputs::plot::WritePlot(trace, pdf, error)) << error;
  const std::string doc = ReadFile(pdf);
  EXPECT_EQ(doc.substr(0, 5), "%PDF-");
  EXPECT_NE(doc.find("/MediaBox [ 0 0 1600 1200 ]"), std::string::npos);
}

// A session without a step, or with no finite value, still gives a figure, and a figure that
// cannot be written is an error, not an end of the program.
TEST(SessionPlot, EmptySessionsAndUnwritablePlaces) {
  std::string error;
  const std::string path = ::testing::TempDir() + "plot_empty.png";
  EXPECT_TRUE(outputs::plot::WritePlot(SessionTrace{}, path, error)) << error;
  EXPECT_FALSE(outputs::plot::WritePlot(SessionTrace{}, "/nonexistent-dir/p.png", error));
  EXPECT_EQ(error, "cannot write /nonexistent-dir/p.png: No such file or directory");
  EXPECT_FALSE(outputs::plot::WritePlot(SessionTrace{}, ::testing::TempDir() + "p.gif", error));
}

}  // namespace
