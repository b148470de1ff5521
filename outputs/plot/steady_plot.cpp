#include "outputs/plot/steady_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "outputs/plot/figure_labels.h"
#include "outputs/plot/figure_page.h"

namespace outputs::plot {

namespace {

constexpr double Left = 0.1, Right = 0.95, Bottom = 0.1, TitleY = 0.945;
constexpr double Pi = 3.14159265358979;
const Colour CurveColours[] = {Blue, Vermillion, BluishGreen, Purple, Orange, SkyBlue};
const Dash CurveDashes[] = {Dash::Solid, Dash::Long, Dash::DashDot, Dash::Dotted};

// The same four digits as text for labels: 72.0 gives "72", 123456 gives "1.235e+05".
std::string Shown(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4g", v);
  return text;
}

std::string Words(const std::string& column) {
  if (column == "new_VS") return "stressed volume";
  std::string w = column;
  std::replace(w.begin(), w.end(), '_', ' ');
  return w;
}

// The frame's world, a pressure across and a flow up, and where it stands on the page: the
// figure is drawn in page fractions throughout.
struct Frame {
  double xmin = 0, xmax = 1, ymin = 0, ymax = 1;
  double top = 0.86;  // the frame's top on the page, under the title and the legend
  double x(double rap) const { return Left + (rap - xmin) / (xmax - xmin) * (Right - Left); }
  double y(double flow) const { return Bottom + (flow - ymin) / (ymax - ymin) * (top - Bottom); }
};

// Both axes from 0 (a pressure and a flow, neither of which can be negative in the body) to past
// every point, the zero-flow point and the mean filling pressure included.
Frame FrameOf(const Page& page, const std::vector<SteadyCurve>& curves) {
  Frame f;
  f.top = TitleY - 0.035 - LineHeight(page.keyScale) * (static_cast<double>(curves.size()) + 0.4);
  f.xmax = f.ymax = 0;
  auto take = [&](double x, double y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    f.xmax = std::max(f.xmax, x);
    f.ymax = std::max(f.ymax, y);
    f.xmin = std::min(f.xmin, x);
    f.ymin = std::min(f.ymin, y);
  };
  for (const SteadyCurve& c : curves) {
    for (const SteadyPoint& p : c.points) {
      take(p.rap, p.output);
      take(p.oldRap.value_or(p.rap), p.oldOutput.value_or(p.output));
    }
    if (c.model && c.heartSwept()) {
      take(c.model->zeroFlowRap, 0);
      take(c.model->mcfp, 0);
    }
  }
  if (!(f.xmax > f.xmin)) f.xmax = f.xmin + 1;
  if (!(f.ymax > f.ymin)) f.ymax = f.ymin + 1;
  const double xpad = (f.xmax - f.xmin) * 0.06, ypad = (f.ymax - f.ymin) * 0.06;
  f.xmax += xpad;
  f.ymax += ypad;
  if (f.xmin < 0) f.xmin -= xpad;
  if (f.ymin < 0) f.ymin -= ypad;
  return f;
}

// A circle of `radius` (a share of the page's width) around a page point, drawn as a line:
// PLplot's own circle symbol stands off its point in the cairo drivers.
void Circle(plstream& pls, double x, double y, double radius) {
  constexpr int Sides = 48;
  double xs[Sides + 1], ys[Sides + 1];
  for (int i = 0; i <= Sides; ++i) {
    const double a = 2 * Pi * i / Sides;
    xs[i] = x + radius * std::cos(a);
    ys[i] = y + radius * 4 / 3 * std::sin(a);
  }
  pls.line(Sides + 1, xs, ys);
}

void Dot(plstream& pls, double x, double y, double radius) {
  constexpr int Sides = 24;
  double xs[Sides], ys[Sides];
  for (int i = 0; i < Sides; ++i) {
    const double a = 2 * Pi * i / Sides;
    xs[i] = x + radius * std::cos(a);
    ys[i] = y + radius * 4 / 3 * std::sin(a);
  }
  pls.fill(Sides, xs, ys);
}

// An arrow from one page point to another, its head ending `short` before the second.
void Arrow(plstream& pls, double x0, double y0, double x1, double y1, double shortOf) {
  // Directions on the page measured in its width: a height is 4/3 as long.
  const double dx = x1 - x0, dy = (y1 - y0) * 3 / 4, length = std::hypot(dx, dy);
  if (!(length > shortOf * 2)) return;
  const double ux = dx / length, uy = dy / length;
  const double tipX = x1 - ux * shortOf, tipY = y1 - uy * shortOf * 4 / 3;
  constexpr double Head = 0.022, Half = 0.008;
  const double baseX = tipX - ux * Head, baseY = tipY - uy * Head * 4 / 3;
  pls.join(x0, y0, baseX, baseY);
  const double xs[] = {tipX, baseX - uy * Half, baseX + uy * Half};
  const double ys[] = {tipY, baseY + ux * Half * 4 / 3, baseY - ux * Half * 4 / 3};
  pls.fill(3, xs, ys);
}

// A label to place, and the point it belongs to.
struct Label {
  double x, y;  // page fractions
  std::string text;
};

void DrawSweep(plstream& pls, const Page& page, const Frame& f, const SteadyCurve& c, std::size_t k,
               LabelPlacer& placer) {
  const Colour colour = CurveColours[k % std::size(CurveColours)];
  std::vector<double> xs, ys;
  for (const SteadyPoint& p : c.points) {
    if (!std::isfinite(p.rap) || !std::isfinite(p.output)) continue;
    xs.push_back(f.x(p.rap));
    ys.push_back(f.y(p.output));
  }
  pls.width(page.lineWidth);
  SetLine(pls, page, colour, CurveDashes[k % std::size(CurveDashes)]);
  if (xs.size() > 1) pls.line(static_cast<PLINT>(xs.size()), xs.data(), ys.data());
  SetLine(pls, page, colour, Dash::Solid);
  for (std::size_t i = 0; i < xs.size(); ++i) {
    Dot(pls, xs[i], ys[i], 0.0055);
    placer.avoidPoint(xs[i], ys[i], 0.007);
    if (i > 0) placer.avoidSegment(xs[i - 1], ys[i - 1], xs[i], ys[i]);
  }
}

// A venous-return curve carried on to zero flow, where the right atrial pressure is the systemic
// share of the stressed volume over the systemic compliances, with the mean filling pressure
// beside it on the axis.
void DrawZeroFlow(plstream& pls, const Page& page, const Frame& f, const SteadyCurve& c, std::size_t k,
                  LabelPlacer& placer, std::vector<Label>& labels) {
  const SteadyModel& m = *c.model;
  const SteadyPoint* lowest = nullptr;
  for (const SteadyPoint& p : c.points) {
    if (std::isfinite(p.rap) && std::isfinite(p.output) && (!lowest || p.output < lowest->output)) lowest = &p;
  }
  if (!lowest || !std::isfinite(m.zeroFlowRap)) return;
  const double x0 = f.x(lowest->rap), y0 = f.y(lowest->output), x1 = f.x(m.zeroFlowRap), y1 = f.y(0);
  pls.width(page.lineWidth * 0.7);
  SetLine(pls, page, CurveColours[k % std::size(CurveColours)], Dash::Short);
  pls.join(x0, y0, x1, y1);
  SetLine(pls, page, Ink, Dash::Solid);
  placer.avoidSegment(x0, y0, x1, y1);
  const double s = 0.008;
  const double sx[] = {x1 - s, x1 + s, x1 + s, x1 - s}, sy[] = {y1, y1, y1 + s * 8 / 3, y1 + s * 8 / 3};
  pls.fill(4, sx, sy);
  placer.avoidPoint(x1, y1 + s, s * 1.4);
  labels.push_back({x1, y1 + s, "zero flow at " + Shown(m.zeroFlowRap) + " = VS/(C_SA+C_SV)"});
  if (!std::isfinite(m.mcfp)) return;
  const double mx = f.x(m.mcfp);
  const double dx[] = {mx, mx + s, mx, mx - s, mx}, dy[] = {y1, y1 + s * 4 / 3, y1 + s * 8 / 3, y1 + s * 4 / 3, y1};
  pls.width(page.thin * 1.5);
  pls.line(5, dx, dy);
  placer.avoidPoint(mx, y1 + s, s * 1.4);
  labels.push_back({mx, y1 + s * 1.3, "mean filling pressure " + Shown(m.mcfp)});
}

// The right heart's Starling line beside a sweep of the volume: the cardiac-function curve as
// the menu's values give it, clamped between 0 and the maximum.
void DrawStarlingLine(plstream& pls, const Page& page, const Frame& f, const SteadyCurve& c, LabelPlacer& placer,
                      std::vector<Label>& labels) {
  const SteadyModel& m = *c.model;
  if (!std::isfinite(m.slope) || !std::isfinite(m.intercept)) return;
  constexpr int Points = 64;
  double xs[Points], ys[Points];
  for (int i = 0; i < Points; ++i) {
    const double rap = f.xmin + (f.xmax - f.xmin) * i / (Points - 1);
    const double flow = std::clamp(m.slope * rap + m.intercept, 0.0, std::max(0.0, m.max));
    xs[i] = f.x(rap);
    ys[i] = f.y(std::min(flow, f.ymax));
    if (i > 0) placer.avoidSegment(xs[i - 1], ys[i - 1], xs[i], ys[i]);
  }
  pls.width(page.thin * 1.5);
  SetLine(pls, page, Mark, Dash::Dotted);
  pls.line(Points, xs, ys);
  SetLine(pls, page, Ink, Dash::Solid);
  // Labelled where it leaves the frame, or at its right end.
  int at = Points - 1;
  while (at > 0 && ys[at] >= f.y(f.ymax) - 1e-9) --at;
  labels.push_back({xs[at], ys[at],
                    "right heart's line: " + Shown(m.slope) + " \u00d7 RAP + " + Shown(m.intercept) + " (items 2-4)"});
}

// One session: each run as an arrow from its OLD steady state (a circle) to its NEW one (a dot),
// labelled with what was changed before it; runs that ended in one state share a label.
void DrawSession(plstream& pls, const Page& page, const Frame& f, const SteadyCurve& c, std::size_t k,
                 LabelPlacer& placer, std::vector<Label>& labels) {
  pls.width(page.lineWidth);
  SetLine(pls, page, CurveColours[k % std::size(CurveColours)], Dash::Solid);
  std::vector<std::pair<const SteadyPoint*, std::string>> named;
  for (const SteadyPoint& p : c.points) {
    if (!std::isfinite(p.rap) || !std::isfinite(p.output)) continue;
    const double x = f.x(p.rap), y = f.y(p.output);
    if (p.oldRap && std::isfinite(*p.oldRap) && std::isfinite(*p.oldOutput)) {
      const double x0 = f.x(*p.oldRap), y0 = f.y(*p.oldOutput);
      Arrow(pls, x0, y0, x, y, 0.008);
      Circle(pls, x0, y0, 0.009);
      placer.avoidSegment(x0, y0, x, y);
      placer.avoidPoint(x0, y0, 0.011);
    }
    Dot(pls, x, y, 0.0055);
    placer.avoidPoint(x, y, 0.008);
    const std::string text = "run " + std::to_string(p.run) + (p.changes.empty() ? "" : ": " + p.changes);
    auto same = std::find_if(named.begin(), named.end(), [&](const auto& n) {
      return std::fabs(f.x(n.first->rap) - x) < 0.008 && std::fabs(f.y(n.first->output) - y) < 0.008;
    });
    if (same == named.end()) {
      named.emplace_back(&p, text);
    } else {
      same->second += "; " + text;
    }
  }
  for (const auto& [p, text] : named) labels.push_back({f.x(p->rap), f.y(p->output), text});
}

// Where a sweep's sessions stood before their change: the resting state, where the curves cross.
void DrawBefore(plstream& pls, const Page& page, const Frame& f, const std::vector<SteadyCurve>& curves,
                LabelPlacer& placer, std::vector<Label>& labels) {
  for (const SteadyCurve& c : curves) {
    if (!c.before || !std::isfinite(c.before->rap) || !std::isfinite(c.before->output)) continue;
    const double x = f.x(c.before->rap), y = f.y(c.before->output);
    pls.col0(Ink);
    pls.width(page.thin * 1.5);
    Circle(pls, x, y, 0.018);
    placer.avoidPoint(x, y, 0.02);
    labels.push_back(
        {x, y, "at rest before the change: RAP " + Shown(c.before->rap) + ", RF " + Shown(c.before->output)});
    return;
  }
}

// Each table by what it holds: what was swept and from where to where, or the lesson's runs; and
// the loop they ran with.
std::string LegendText(const SteadyCurve& c) {
  const std::string loop = c.loop.empty() ? "" : ", loop " + c.loop;
  if (!c.sweep) return (c.lesson.empty() ? c.name : "lesson " + c.lesson) + loop + ": OLD (circle) \u2192 NEW (dot)";
  std::string label = c.name;
  if (!c.swept.empty() && !c.points.empty()) {
    label += ": " + Words(c.swept) + " " + Shown(c.points.front().swept) + " to " + Shown(c.points.back().swept);
  }
  return label + loop;
}

// The legend, under the title above the frame.
void DrawLegend(plstream& pls, const Page& page, const std::vector<SteadyCurve>& curves) {
  const double line = LineHeight(page.keyScale);
  pls.schr(0, page.keyScale);
  for (std::size_t k = 0; k < curves.size(); ++k) {
    const SteadyCurve& c = curves[k];
    const std::string label = LegendText(c);
    const double y = TitleY - 0.035 - line * (static_cast<double>(k) + 0.5);
    const double xs[] = {Left + 0.015, Left + 0.075}, ys[] = {y, y};
    pls.width(page.lineWidth);
    SetLine(pls, page, CurveColours[k % std::size(CurveColours)],
            c.sweep ? CurveDashes[k % std::size(CurveDashes)] : Dash::Solid);
    pls.line(2, xs, ys);
    SetLine(pls, page, Ink, Dash::Solid);
    pls.ptex(Left + 0.085, y, 1, 0, 0, label.c_str());
  }
  pls.schr(0, page.charScale);
}

void DrawLabels(plstream& pls, const Page& page, const std::vector<Label>& labels, LabelPlacer& placer) {
  const double scale = page.keyScale * 0.85;
  pls.schr(0, scale);
  pls.col0(Ink);
  const double height = LineHeight(scale) / 1.25;
  for (const Label& l : labels) {
    const std::string text = Fit(l.text, static_cast<std::size_t>((Right - Left) * 0.95 / TextWidth(1, scale)));
    const double width = TextWidth(Characters(text), scale);
    const LabelAt at = placer.place(l.x, l.y, width, height, 0.012);
    pls.ptex(at.x, at.y, 1, 0, at.just, text.c_str());
  }
  pls.schr(0, page.charScale);
}

void DrawFrame(plstream& pls, const Page& page, const Frame& f) {
  pls.vpor(0, 1, 0, 1);
  pls.wind(0, 1, 0, 1);
  pls.col0(Ink);
  pls.schr(0, page.keyScale * 1.1);
  pls.ptex(Left, TitleY, 1, 0, 0, "Steady states: cardiac output against right atrial pressure");
  pls.schr(0, page.charScale);
  pls.vpor(Left, Right, Bottom, f.top);
  pls.wind(f.xmin, f.xmax, f.ymin, f.ymax);
  pls.width(page.thin * 0.7);
  pls.col0(Grid);
  pls.box("g", 0, 0, "g", 0, 0);
  pls.width(page.thin);
  pls.col0(Ink);
  pls.box("bcnst", 0, 0, "bcnstv", 0, 0);
  pls.mtex("b", 3.2, 0.5, 0.5, "right atrial pressure RAP (mmHg)");
  pls.mtex("l", 4.4, 0.5, 0.5, "right heart output RF (ml/kg/min)");
  // The rest is drawn in page fractions.
  pls.vpor(0, 1, 0, 1);
  pls.wind(0, 1, 0, 1);
}

void DrawSteady(plstream& pls, const Page& page, const std::vector<SteadyCurve>& curves) {
  const Frame f = FrameOf(page, curves);
  DrawFrame(pls, page, f);
  LabelPlacer placer;
  placer.setFrame(Left, Right, Bottom, f.top);
  DrawLegend(pls, page, curves);
  std::vector<Label> labels;
  for (std::size_t k = 0; k < curves.size(); ++k) {
    const SteadyCurve& c = curves[k];
    if (!c.sweep) {
      DrawSession(pls, page, f, c, k, placer, labels);
      continue;
    }
    DrawSweep(pls, page, f, c, k, placer);
    if (c.model && c.heartSwept()) DrawZeroFlow(pls, page, f, c, k, placer, labels);
    if (c.model && !c.heartSwept() && c.swept == "new_VS") DrawStarlingLine(pls, page, f, c, placer, labels);
  }
  DrawBefore(pls, page, f, curves, placer, labels);
  DrawLabels(pls, page, labels, placer);
}

}  // namespace

bool WriteSteadyPlot(const std::vector<SteadyCurve>& curves, const PlotChoice& choice, OutputFile& out,
                     std::string& error) {
  const auto format = FormatFor(choice, out.path());
  if (!format) {
    error = "cannot plot to " + out.path() + ": the name must end in .png, .svg or .pdf (or give --plot-format)";
    out.discard();
    return false;
  }
  return WriteFigure(
      *format, out, [&](plstream& pls, const Page& page) { DrawSteady(pls, page, curves); }, error);
}

}  // namespace outputs::plot
