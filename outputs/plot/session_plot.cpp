#include "outputs/plot/session_plot.h"

#include <plplot/plstream.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>

namespace outputs::plot {

namespace {

constexpr double DT = 0.001;  // minutes per step, the model's fixed step

// Slide colours: white ground, near-black ink, light grid, and the Okabe-Ito palette, whose
// colours stay apart for the colour-blind. Indices into PLplot's colour map 0.
enum Colour { Ground = 0, Ink = 1, Grid = 2, RunMark = 3, Vermillion, Blue, SkyBlue, BluishGreen, Purple, Orange };
struct Rgb {
  int r, g, b;
};
constexpr Rgb Palette[] = {{255, 255, 255}, {34, 34, 34},   {217, 217, 217}, {120, 120, 120}, {213, 94, 0},
                           {0, 114, 178},   {86, 180, 233}, {0, 158, 115},   {204, 121, 167}, {230, 159, 0}};

struct Series {
  Quantity quantity;
  const char* label;
  Colour colour;
  bool dashed;
};

struct Panel {
  const char* axis;
  std::vector<Series> series;
};

const Panel Panels[] = {
    {"pressure (mmHg)",
     {{Quantity::SAP, "SAP systemic arterial", Vermillion, false},
      {Quantity::PAP, "PAP pulmonary arterial", Blue, false},
      {Quantity::PVP, "PVP pulmonary venous", SkyBlue, true},
      {Quantity::SVP, "SVP systemic venous", BluishGreen, false},
      {Quantity::RAP, "RAP right atrial", Purple, true}}},
    {"flow (ml/kg/min)",
     {{Quantity::RF, "RF right heart", Blue, false}, {Quantity::LF, "LF left heart", Vermillion, true}}},
    {"stressed volume (ml/kg)",
     {{Quantity::VSA, "VSA systemic arteries", Vermillion, false},
      {Quantity::VSV, "VSV systemic veins", BluishGreen, false},
      {Quantity::VPA, "VPA pulmonary artery", Blue, false},
      {Quantity::VPV, "VPV pulmonary vein", SkyBlue, true}}},
};

// Page and lettering for each format. PNG is in pixels; the vector formats in points.
struct Page {
  const char* device;
  int width, height;
  double charScale, lineWidth;
};
Page PageOf(PlotFormat f) {
  switch (f) {
    case PlotFormat::Png:
      return {"pngcairo", 1600, 1200, 0.75, 4.0};
    case PlotFormat::Svg:
      return {"svg", 1600, 1200, 0.75, 4.0};
    case PlotFormat::Pdf:
      return {"pdfcairo", 1600, 1200, 0.75, 4.0};
  }
  return {"pngcairo", 1600, 1200, 0.75, 4.0};
}

// The points of one line, thinned for the page: a line of many more steps than the plot has
// pixels keeps, per stretch, its lowest and highest value, so that no peak is lost. A
// non-number becomes a break in the line.
struct Line {
  std::vector<double> x, y;  // y NaN: a break
};

Line LineOf(const SessionTrace& trace, const Timeline& t, Quantity q) {
  const auto& pts = trace.points();
  Line line;
  const std::size_t stretch = std::max<std::size_t>(1, pts.size() / 2000);
  for (std::size_t start = 0; start < pts.size(); start += stretch) {
    const std::size_t stop = std::min(pts.size(), start + stretch);
    if (stretch == 1) {
      const float v = pts[start][q];
      line.x.push_back(t.minutes[start]);
      line.y.push_back(std::isfinite(v) ? v : std::numeric_limits<double>::quiet_NaN());
      continue;
    }
    std::size_t lo = stop, hi = stop;
    bool gap = false;
    for (std::size_t i = start; i < stop; ++i) {
      const float v = pts[i][q];
      if (!std::isfinite(v)) {
        gap = true;
        continue;
      }
      if (lo == stop || v < pts[lo][q]) lo = i;
      if (hi == stop || v > pts[hi][q]) hi = i;
    }
    if (lo != stop) {
      for (std::size_t i : {std::min(lo, hi), std::max(lo, hi)}) {
        line.x.push_back(t.minutes[i]);
        line.y.push_back(pts[i][q]);
      }
    }
    if (gap) {
      line.x.push_back(t.minutes[start]);
      line.y.push_back(std::numeric_limits<double>::quiet_NaN());
    }
  }
  return line;
}

// The finite range of a panel's lines, with a margin; a flat or empty panel gets a range
// around its value.
void RangeOf(const std::vector<Line>& lines, double& lo, double& hi) {
  lo = std::numeric_limits<double>::infinity();
  hi = -lo;
  for (const Line& l : lines) {
    for (double v : l.y) {
      if (std::isnan(v)) continue;
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
  }
  if (lo > hi) {
    lo = 0;
    hi = 1;
    return;
  }
  const double span = hi - lo;
  if (!(span > std::max(std::fabs(hi), std::fabs(lo)) * 1e-6)) {
    const double pad = std::max(1.0, std::fabs(hi) * 0.05);
    lo -= pad;
    hi += pad;
    return;
  }
  lo -= span * 0.05;
  hi += span * 0.05;
}

void DrawLine(plstream& pls, const Line& l) {
  std::size_t i = 0;
  while (i < l.x.size()) {
    while (i < l.x.size() && std::isnan(l.y[i])) ++i;
    std::size_t j = i;
    while (j < l.x.size() && !std::isnan(l.y[j])) ++j;
    if (j - i == 1) {
      pls.line(1, &l.x[i], &l.y[i]);
      pls.join(l.x[i], l.y[i], l.x[i], l.y[i]);
    } else if (j > i) {
      pls.line(static_cast<PLINT>(j - i), &l.x[i], &l.y[i]);
    }
    i = j;
  }
}

void SetDash(plstream& pls, bool dashed) {
  if (dashed) {
    PLINT mark = 9000, space = 5000;  // micrometres
    pls.styl(1, &mark, &space);
  } else {
    pls.styl(0, nullptr, nullptr);
  }
}

void Draw(plstream& pls, const SessionTrace& trace, const Timeline& t, const Page& page) {
  pls.col0(Ink);
  const double xmax = t.end > 0 ? t.end : 1.0;
  const double left = 0.085, right = 0.735, top = 0.89, bottom = 0.08, gap = 0.035;
  const double height = (top - bottom - 2 * gap) / 3;
  // At most about sixteen runs are marked, every first, second, fifth, tenth, ... of them, so
  // that the numbers stay apart however long the session.
  std::size_t markEvery = 1;
  for (std::size_t step = 1; t.runStarts.size() > 16 * markEvery; step *= 10) {
    for (std::size_t m : {step, 2 * step, 5 * step}) {
      markEvery = m;
      if (t.runStarts.size() <= 16 * markEvery) break;
    }
  }

  for (int p = 0; p < 3; ++p) {
    const Panel& panel = Panels[p];
    std::vector<Line> lines;
    for (const Series& s : panel.series) lines.push_back(LineOf(trace, t, s.quantity));
    double lo, hi;
    RangeOf(lines, lo, hi);
    const double y1 = top - p * (height + gap);
    const double y0 = y1 - height;
    pls.vpor(left, right, y0, y1);
    pls.wind(0, xmax, lo, hi);

    pls.width(1.0);
    pls.col0(Grid);
    pls.box("g", 0, 0, "g", 0, 0);
    // Each run's start: a thin grey line in all panels, its number above the top panel.
    pls.col0(RunMark);
    pls.width(1.5);
    for (std::size_t r = 0; r < t.runStarts.size(); r += markEvery) {
      const double x = t.runStarts[r].minutes;
      pls.join(x, lo, x, hi);
      if (p == 0) {
        pls.col0(Ink);
        const std::string number = std::to_string(t.runStarts[r].run);
        pls.mtex("t", 0.6, x / xmax, 0.0, (r == 0 ? "run " + number : number).c_str());
        pls.col0(RunMark);
      }
    }

    pls.width(page.lineWidth);
    for (std::size_t k = 0; k < lines.size(); ++k) {
      pls.col0(panel.series[k].colour);
      SetDash(pls, panel.series[k].dashed);
      DrawLine(pls, lines[k]);
    }
    SetDash(pls, false);

    pls.width(1.5);
    pls.col0(Ink);
    // Times in plain decimals, never with an exponent apart from the numbers.
    pls.box(p == 2 ? "bcfnst" : "bcst", 0, 0, "bcnstv", 0, 0);
    pls.mtex("l", 4.2, 0.5, 0.5, panel.axis);
    if (p == 2) pls.mtex("b", 3.2, 0.5, 0.5, "time (min)");
    if (p == 0) {
      pls.schr(0, page.charScale * 1.25);
      pls.mtex("t", 2.6, 0.0, 0.0, "The session: pressures, flows and volumes");
      pls.schr(0, page.charScale);
    }

    // The legend, beside its panel.
    pls.vpor(right + 0.012, 0.995, y0, y1);
    pls.wind(0, 1, 0, 1);
    for (std::size_t k = 0; k < panel.series.size(); ++k) {
      const double y = 0.92 - 0.17 * static_cast<double>(k);
      const double xs[] = {0.0, 0.13}, ys[] = {y, y};
      pls.width(page.lineWidth);
      pls.col0(panel.series[k].colour);
      SetDash(pls, panel.series[k].dashed);
      pls.line(2, xs, ys);
      SetDash(pls, false);
      pls.col0(Ink);
      pls.ptex(0.16, y, 1, 0, 0, panel.series[k].label);
    }
    if (p == 0) {
      const double y = 0.92 - 0.17 * static_cast<double>(panel.series.size());
      const double xs[] = {0.0, 0.13}, ys[] = {y, y};
      pls.width(1.5);
      pls.col0(RunMark);
      pls.line(2, xs, ys);
      pls.col0(Ink);
      const std::string mark = markEvery == 1 ? "start of a run" : "run start, 1 in " + std::to_string(markEvery);
      pls.ptex(0.16, y, 1, 0, 0, mark.c_str());
    }
  }
}

// PLplot ends the program on a device it does not have, so the device is looked for first.
bool HasDevice(const char* name) {
  static const char* menuTable[128];
  static const char* nameTable[128];
  const char** menus = menuTable;
  const char** names = nameTable;
  int count = 128;  // in: room in the tables; out: devices listed
  plgDevs(&menus, &names, &count);
  for (int i = 0; i < count; ++i) {
    if (std::strcmp(names[i], name) == 0) return true;
  }
  return false;
}

}  // namespace

std::optional<PlotFormat> FormatOf(const std::string& path) {
  const std::size_t dot = path.rfind('.');
  if (dot == std::string::npos) return std::nullopt;
  std::string ending = path.substr(dot + 1);
  for (char& c : ending) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (ending == "png") return PlotFormat::Png;
  if (ending == "svg") return PlotFormat::Svg;
  if (ending == "pdf") return PlotFormat::Pdf;
  return std::nullopt;
}

Timeline TimelineOf(const SessionTrace& trace) {
  Timeline t;
  double runStart = 0;
  long run = -1;
  double last = 0;
  for (const TracePoint& p : trace.points()) {
    if (p.run != run) {
      // A run starts where the one before it ended.
      runStart = last;
      run = p.run;
      t.runStarts.push_back({run, runStart});
    }
    last = runStart + p.n * DT;
    t.minutes.push_back(last);
  }
  t.end = last;
  return t;
}

bool WritePlot(const SessionTrace& trace, OutputFile& out, std::string& error) {
  const auto format = FormatOf(out.path());
  if (!format) {
    error = "cannot plot to " + out.path() + ": the name must end in .png, .svg or .pdf";
    out.discard();
    return false;
  }
  const Page page = PageOf(*format);
  if (!HasDevice(page.device)) {
    error = std::string("cannot draw ") + out.path() + ": PLplot has no " + page.device +
            " driver (install plplot-driver-cairo)";
    out.discard();
    return false;
  }
  // PLplot draws into a scratch file of its own, which it opens by name and closes at its end
  // (it ends the program on a file it cannot open, so the file is made here first); the figure
  // then goes out as a whole.
  const char* tmp = std::getenv("TMPDIR");
  std::string scratch = std::string(tmp && *tmp ? tmp : "/tmp") + "/circulus-plot-XXXXXX";
  const int fd = mkstemp(scratch.data());
  if (fd < 0) {
    error = "cannot draw " + out.path() + ": no scratch file: " + std::strerror(errno);
    out.discard();
    return false;
  }
  close(fd);
  {
    plstream pls;
    pls.sdev(page.device);
    pls.sfnam(scratch.c_str());
    pls.spage(0, 0, page.width, page.height, 0, 0);
    for (int i = 0; i < static_cast<int>(std::size(Palette)); ++i) pls.scol0(i, Palette[i].r, Palette[i].g, Palette[i].b);
    pls.init();
    pls.schr(0, page.charScale);
    pls.adv(0);
    Draw(pls, trace, TimelineOf(trace), page);
  }  // the stream ends here and finishes the figure
  std::ifstream in(scratch, std::ios::binary);
  std::ostringstream figure;
  figure << in.rdbuf();
  const bool read = static_cast<bool>(in) || in.eof();
  in.close();
  std::remove(scratch.c_str());
  if (!read || figure.str().empty()) {
    error = "cannot draw " + out.path() + ": the figure could not be read back";
    out.discard();
    return false;
  }
  out.write(figure.str());
  return out.commit(error);
}

bool WritePlot(const SessionTrace& trace, const std::string& path, std::string& error) {
  OutputFile out;
  if (!out.open(path, error)) return false;
  return WritePlot(trace, out, error);
}

}  // namespace outputs::plot
