#include "outputs/plot/steady_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <map>

#include "outputs/plot/figure_page.h"

namespace outputs::plot {

namespace {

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

constexpr double Left = 0.1, Right = 0.95, Bottom = 0.1, Top = 0.86;

// A circle of `radius` (a share of the page's width) around a point, drawn as a line: PLplot's
// own circle symbol stands off its point in the cairo drivers.
void Circle(plstream& pls, double x, double y, double radius, double xspan, double yspan) {
  constexpr int Sides = 48;
  double xs[Sides + 1], ys[Sides + 1];
  const double rx = radius / (Right - Left) * xspan, ry = radius * 4 / 3 / (Top - Bottom) * yspan;
  for (int i = 0; i <= Sides; ++i) {
    const double a = 2 * 3.14159265358979 * i / Sides;
    xs[i] = x + rx * std::cos(a);
    ys[i] = y + ry * std::sin(a);
  }
  pls.line(Sides + 1, xs, ys);
}
const Colour CurveColours[] = {Blue, Vermillion, BluishGreen, Purple, Orange, SkyBlue};
const Dash CurveDashes[] = {Dash::Solid, Dash::Long, Dash::DashDot, Dash::Dotted};

}  // namespace

bool WriteSteadyPlot(const std::vector<SteadyCurve>& curves, const PlotChoice& choice, OutputFile& out,
                     std::string& error) {
  const auto format = FormatFor(choice, out.path());
  if (!format) {
    error = "cannot plot to " + out.path() + ": the name must end in .png, .svg or .pdf (or give --plot-format)";
    out.discard();
    return false;
  }
  auto draw = [&](plstream& pls, const Page& page) {
    // Both axes from 0: a pressure and a flow, neither of which can be negative in the body.
    double xmax = 0, ymax = 0, xmin = 0, ymin = 0;
    for (const SteadyCurve& c : curves) {
      for (const SteadyPoint& p : c.points) {
        for (auto [x, y] :
             {std::pair{p.rap, p.output}, std::pair{p.oldRap.value_or(p.rap), p.oldOutput.value_or(p.output)}}) {
          if (!std::isfinite(x) || !std::isfinite(y)) continue;
          xmax = std::max(xmax, x);
          ymax = std::max(ymax, y);
          xmin = std::min(xmin, x);
          ymin = std::min(ymin, y);
        }
      }
    }
    if (!(xmax > xmin)) xmax = xmin + 1;
    if (!(ymax > ymin)) ymax = ymin + 1;
    const double xpad = (xmax - xmin) * 0.06, ypad = (ymax - ymin) * 0.06;
    xmax += xpad;
    ymax += ypad;
    if (xmin < 0) xmin -= xpad;
    if (ymin < 0) ymin -= ypad;

    pls.vpor(0, 1, 0, 1);
    pls.wind(0, 1, 0, 1);
    pls.col0(Ink);
    pls.schr(0, page.charScale * 1.1);
    pls.ptex(Left, 0.955, 1, 0, 0, "Steady states: cardiac output against right atrial pressure");
    pls.schr(0, page.charScale);

    pls.vpor(Left, Right, Bottom, Top);
    pls.wind(xmin, xmax, ymin, ymax);
    pls.width(page.thin * 0.7);
    pls.col0(Grid);
    pls.box("g", 0, 0, "g", 0, 0);
    pls.width(page.thin);
    pls.col0(Ink);
    pls.box("bcnst", 0, 0, "bcnstv", 0, 0);
    pls.mtex("b", 3.2, 0.5, 0.5, "right atrial pressure RAP (mmHg)");
    pls.mtex("l", 4.4, 0.5, 0.5, "right heart output RF (ml/kg/min)");

    for (std::size_t k = 0; k < curves.size(); ++k) {
      const SteadyCurve& c = curves[k];
      const Colour colour = CurveColours[k % std::size(CurveColours)];
      pls.width(page.lineWidth);
      std::vector<double> xs, ys;
      if (c.sweep) {
        for (const SteadyPoint& p : c.points) {
          if (!std::isfinite(p.rap) || !std::isfinite(p.output)) continue;
          xs.push_back(p.rap);
          ys.push_back(p.output);
        }
        SetLine(pls, page, colour, CurveDashes[k % std::size(CurveDashes)]);
        if (xs.size() > 1) pls.line(static_cast<PLINT>(xs.size()), xs.data(), ys.data());
        SetLine(pls, page, colour, Dash::Solid);
        pls.ssym(0, 1.6);
        if (!xs.empty()) pls.poin(static_cast<PLINT>(xs.size()), xs.data(), ys.data(), 17);  // filled dots
      } else {
        // One session: each change from its OLD steady state (open circle) to its NEW (dot); runs
        // that ended in one state share one label.
        std::vector<std::pair<const SteadyPoint*, std::string>> labels;
        for (const SteadyPoint& p : c.points) {
          bool joined = false;
          for (auto& [at, text] : labels) {
            if (std::fabs(at->rap - p.rap) < (xmax - xmin) * 0.01 &&
                std::fabs(at->output - p.output) < (ymax - ymin) * 0.01) {
              if (text.rfind("runs ", 0) != 0) text.replace(0, 4, "runs ");
              text += ", " + std::to_string(p.run);
              joined = true;
            }
          }
          if (!joined) labels.emplace_back(&p, "run " + std::to_string(p.run));
        }
        for (const SteadyPoint& p : c.points) {
          SetLine(pls, page, colour, Dash::Solid);
          if (p.oldRap && std::isfinite(*p.oldRap) && std::isfinite(*p.oldOutput)) {
            pls.join(*p.oldRap, *p.oldOutput, p.rap, p.output);
            Circle(pls, *p.oldRap, *p.oldOutput, 0.009, xmax - xmin, ymax - ymin);
          }
          const double nx[] = {p.rap}, ny[] = {p.output};
          pls.ssym(0, 1.6);
          pls.poin(1, nx, ny, 17);
        }
        pls.col0(Ink);
        pls.schr(0, page.charScale * 0.8);
        for (const auto& [at, text] : labels) {
          // Right of its point, or left of it near the frame's right edge, inside the frame.
          const bool left = at->rap > xmin + (xmax - xmin) * 0.8;
          pls.ptex(at->rap + (xmax - xmin) * (left ? -0.012 : 0.012), at->output - (ymax - ymin) * 0.03, 1, 0,
                   left ? 1 : 0, text.c_str());
        }
        pls.schr(0, page.charScale);
      }
    }
    // Where the sweeps' sessions stood before their change: the resting state, where the
    // curves cross.
    for (const SteadyCurve& c : curves) {
      if (!c.before || !std::isfinite(c.before->rap) || !std::isfinite(c.before->output)) continue;
      const double x[] = {c.before->rap}, y[] = {c.before->output};
      pls.col0(Ink);
      pls.width(page.thin * 1.5);
      Circle(pls, x[0], y[0], 0.018, xmax - xmin, ymax - ymin);
      pls.schr(0, page.charScale * 0.8);
      const std::string label = "before the change: RAP " + Shown(c.before->rap) + ", RF " + Shown(c.before->output);
      pls.ptex(x[0] + (xmax - xmin) * 0.02, y[0] - (ymax - ymin) * 0.035, 1, 0, 0, label.c_str());
      pls.schr(0, page.charScale);
      break;
    }
    // The legend, top right inside the frame: each table by its name and what it swept.
    pls.vpor(0, 1, 0, 1);
    pls.wind(0, 1, 0, 1);
    for (std::size_t k = 0; k < curves.size(); ++k) {
      const SteadyCurve& c = curves[k];
      std::string label = c.name;
      if (c.sweep && !c.swept.empty() && !c.points.empty()) {
        label += ": " + Words(c.swept) + " " + Shown(c.points.front().swept) + " to " + Shown(c.points.back().swept);
      } else if (!c.sweep) {
        label += ": OLD (circle) to NEW (dot)";
      }
      const double y = Top - 0.035 - 0.04 * static_cast<double>(k);
      const double xs[] = {Left + 0.02, Left + 0.08}, ys[] = {y, y};
      pls.width(page.lineWidth);
      SetLine(pls, page, CurveColours[k % std::size(CurveColours)],
              c.sweep ? CurveDashes[k % std::size(CurveDashes)] : Dash::Solid);
      pls.line(2, xs, ys);
      SetLine(pls, page, Ink, Dash::Solid);
      pls.ptex(Left + 0.09, y, 1, 0, 0, label.c_str());
    }
  };
  return WriteFigure(*format, out, draw, error);
}

}  // namespace outputs::plot
