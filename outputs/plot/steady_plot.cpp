/*
 * Turns results tables into curves of steady states and draws them together in one figure.
 * ReadSteadyCurve checks the header, splits each line with CsvFields, groups the rows into
 * sessions, and then builds either a sweep (several sessions, one point each) or the rows of a
 * single session. WriteSteadyPlot takes the finished curves, finds one pair of scales for all of
 * them, and hands WriteFigure a drawing function that lays down title, frame, curves, resting
 * state and legend in that order. A curve's place in the vector picks its colour and dash, in the
 * plot and in the legend alike.
 */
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
#include "outputs/results_table.h"

namespace outputs::plot {

namespace {

// The fields of one CSV line, quoted fields unquoted; false on an unclosed quote.
bool CsvFields(const std::string& line, std::vector<std::string>& out) {
  out.clear();
  std::string field;
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      // Inside quotes a doubled quote stands for one: "a""b" gives a"b. This is tested before the
      // closing quote, and the extra step of i passes over the second one.
      if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        field += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      out.push_back(std::move(field));
      // A moved-from string has no promised content, so it is emptied before the next field.
      field.clear();
    } else {
      field += c;
    }
  }
  // No comma follows the last field, so it is added here; "a," gives two fields, the second empty.
  out.push_back(std::move(field));
  return !quoted;
}

// True only when the whole text is a number: "12x" fails because strtod stops before the end.
// Empty text is refused first, since there the start and the end coincide and it would pass as 0.
// "nan" and "inf" pass, which is why the drawing code tests isfinite.
bool Number(const std::string& text, double& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  out = std::strtod(text.c_str(), &end);
  return end == text.c_str() + text.size();
}

// The columns a sweep varies: the parameters of the menu and the stressed volume.
const char* const SweepColumns[] = {"right_slope",
                                    "right_intercept",
                                    "right_max",
                                    "left_slope",
                                    "left_intercept",
                                    "left_max",
                                    "C_PA",
                                    "C_PV",
                                    "C_SA",
                                    "C_SV",
                                    "R_SA",
                                    "R_PA",
                                    "R_SV",
                                    "new_VS",
                                    "HR"};

// A value to four significant digits, so that sessions that differ only in the last bits of a
// volume carried through a run count as one value.
double Rounded(double v) {
  // For example 5012.9 and 5013.2 both become 5013 and so compare equal.
  char text[32];
  std::snprintf(text, sizeof text, "%.4g", v);
  return std::strtod(text, nullptr);
}

// The same four digits as text for labels: 72.0 gives "72", 123456 gives "1.235e+05".
std::string Shown(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4g", v);
  return text;
}

// For example "out/hr_sweep.csv" gives "hr sweep". Only the last ending goes, and a name that
// merely begins with a dot is kept whole.
std::string NameOf(const std::string& path) {
  std::string name = path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
  const std::size_t dot = name.rfind('.');
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  std::replace(name.begin(), name.end(), '_', ' ');
  return name;
}

std::string Words(const std::string& column) {
  if (column == "new_VS") return "stressed volume";
  std::string w = column;
  std::replace(w.begin(), w.end(), '_', ' ');
  return w;
}

// The frame's edges as shares of the page. Title, frame, legend and the scaling in Circle all use
// them, so they move together.
constexpr double Left = 0.1, Right = 0.95, Bottom = 0.1, Top = 0.86;

// A circle of `radius` (a share of the page's width) around a point, drawn as a line: PLplot's
// own circle symbol stands off its point in the cairo drivers.
void Circle(plstream& pls, double x, double y, double radius, double xspan, double yspan) {
  constexpr int Sides = 48;
  double xs[Sides + 1], ys[Sides + 1];
  // Converts the page share into data units, separately for each axis. With an xspan of 8.5,
  // radius 0.009 gives 0.009 / 0.85 * 8.5 = 0.09. The factor 4/3 makes the outline round on a page
  // four wide by three high.
  const double rx = radius / (Right - Left) * xspan, ry = radius * 4 / 3 / (Top - Bottom) * yspan;
  // The end is included, so that the last point falls on the first and closes the outline.
  for (int i = 0; i <= Sides; ++i) {
    const double a = 2 * 3.14159265358979 * i / Sides;
    xs[i] = x + rx * std::cos(a);
    ys[i] = y + ry * std::sin(a);
  }
  pls.line(Sides + 1, xs, ys);
}
// Six colours and four dashes cycle independently, so a pair of the two comes again only after
// twelve curves.
const Colour CurveColours[] = {Blue, Vermillion, BluishGreen, Purple, Orange, SkyBlue};
const Dash CurveDashes[] = {Dash::Solid, Dash::Long, Dash::DashDot, Dash::Dotted};

}  // namespace

std::optional<SteadyCurve> ReadSteadyCurve(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read " + path + ": " + std::strerror(errno);
    return std::nullopt;
  }
  // Gives back nullopt, so a caller can set the error and leave in one return statement.
  auto fault = [&](std::size_t line, const std::string& what) {
    error = path + ":" + std::to_string(line) + ": " + what;
    return std::nullopt;
  };
  std::string line;
  if (!std::getline(in, line)) return fault(1, "no header line (is this a results table?)");
  // The file is opened as binary, so a table with CRLF line ends still carries the CR here, and it
  // would spoil the header comparison.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line != ResultsTable::Header) return fault(1, "the header is not that of a results table of this version");
  std::vector<std::string> header;
  CsvFields(line, header);
  // An unknown name gives header.size(), which the lookups below do not test; each name asked for,
  // those in SweepColumns included, must therefore stand in ResultsTable::Header.
  auto column = [&](const std::string& name) {
    return static_cast<std::size_t>(std::find(header.begin(), header.end(), name) - header.begin());
  };
  const std::size_t session = column("session"), rap = column("new_RAP"), rf = column("new_RF");
  const std::size_t oldRap = column("old_RAP"), oldRf = column("old_RF"), run = column("run");

  struct Row {
    std::vector<std::string> f;
  };
  // Sessions by their stamp; one whose first run comes again under the same stamp (two sessions
  // on different hosts in one instant) is another session.
  std::vector<std::string> order;  // sessions as they first appear
  std::map<std::string, std::vector<Row>> rows;  // each session's rows
  std::map<std::string, int> repeats;
  std::vector<std::string> f;
  for (std::size_t lineNo = 2; std::getline(in, line); ++lineNo) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line == ResultsTable::Header) continue;  // tables gathered from several outputs
    if (!CsvFields(line, f)) return fault(lineNo, "a quote is not closed");
    // From here on any column index is valid for the row.
    if (f.size() != header.size()) {
      return fault(lineNo, std::to_string(f.size()) + " fields where the header has " + std::to_string(header.size()));
    }
    double v;
    for (std::size_t c : {rap, rf}) {
      if (!Number(f[c], v)) return fault(lineNo, "bad " + header[c] + " '" + f[c] + "'");
    }
    // The key is the stamp and a repeat number. Rows of stamp S go to "S#0" until a second run 1
    // arrives; that row opens "S#1", and the later rows of S follow it there.
    std::string key = f[session] + "#" + std::to_string(repeats[f[session]]);
    if (f[run] == "1" && rows.count(key)) key = f[session] + "#" + std::to_string(++repeats[f[session]]);
    // The map sorts by key, so the order of appearance is kept apart.
    if (!rows.count(key)) order.push_back(key);
    rows[key].push_back({f});
  }
  // The loop ends alike at the end of the file and on a read error; without this test a table cut
  // short would pass as complete.
  if (in.bad()) {
    error = "cannot read " + path + ": " + std::strerror(errno);
    return std::nullopt;
  }

  SteadyCurve curve;
  curve.name = NameOf(path);
  // A table with only a header has no sessions: it is no sweep and gives a curve without points,
  // not a fault.
  curve.sweep = order.size() > 1;
  auto pointOf = [&](const std::vector<std::string>& r) {
    SteadyPoint p{
        std::strtod(r[rap].c_str(), nullptr),    std::strtod(r[rf].c_str(), nullptr), std::nullopt, std::nullopt, 0,
        std::strtol(r[run].c_str(), nullptr, 10)};
    double a, b;
    // The OLD pair is set only when both fields are numbers, so a point has both or neither; the
    // drawing code relies on this when it tests oldRap alone.
    if (Number(r[oldRap], a) && Number(r[oldRf], b)) {
      p.oldRap = a;
      p.oldOutput = b;
    }
    return p;
  };
  if (!curve.sweep) {
    for (const std::string& s : order) {
      for (const Row& r : rows[s]) curve.points.push_back(pointOf(r.f));
    }
    return curve;
  }
  // The first session speaks for all. With a single row, that row is already the session's point
  // on the curve, and no earlier state is known.
  if (rows[order.front()].size() > 1) {
    curve.before = pointOf(rows[order.front()].front().f);
    curve.before->oldRap.reset();
    curve.before->oldOutput.reset();
  }
  // A sweep: each session's last row, in the order of the column the sessions differ in most.
  std::size_t best = header.size(), most = 1;
  // Since `most` starts at 1, a column needs at least two distinct values to be chosen, and on a
  // tie the earlier one in SweepColumns wins. If no column varies, `best` stays at header.size(),
  // `swept` stays empty and the points keep the order of the file.
  for (const char* name : SweepColumns) {
    const std::size_t c = column(name);
    std::vector<double> values;
    for (const std::string& s : order) {
      double v;
      if (Number(rows[s].back().f[c], v) && std::find(values.begin(), values.end(), Rounded(v)) == values.end()) {
        values.push_back(Rounded(v));
      }
    }
    if (values.size() > most) {
      most = values.size();
      best = c;
    }
  }
  for (const std::string& s : order) {
    SteadyPoint p = pointOf(rows[s].back().f);
    p.oldRap.reset();
    p.oldOutput.reset();
    if (best < header.size()) p.swept = std::strtod(rows[s].back().f[best].c_str(), nullptr);
    curve.points.push_back(p);
  }
  if (best < header.size()) {
    curve.swept = header[best];
    // The curve is drawn by joining neighbours, and the legend takes the first and last points as
    // the range, so both need this order. Equal values keep the order of the file.
    std::stable_sort(curve.points.begin(), curve.points.end(),
                     [](const SteadyPoint& a, const SteadyPoint& b) { return a.swept < b.swept; });
  }
  return curve;
}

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
        // Looks at the NEW and the OLD state of each point; where there is no OLD one, the NEW is
        // simply looked at twice.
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
    // With no finite points, or all of them at 0, the axis would have no length; it then runs from
    // 0 to 1 before padding.
    if (!(xmax > xmin)) xmax = xmin + 1;
    if (!(ymax > ymin)) ymax = ymin + 1;
    const double xpad = (xmax - xmin) * 0.06, ypad = (ymax - ymin) * 0.06;
    xmax += xpad;
    ymax += ypad;
    // The lower end is padded only when data go below 0, so otherwise the axis starts exactly at
    // 0. Data from 0 to 10 give 0 to 10.6; data from -2 to 10 give -2.72 to 10.72.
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
    // The grid goes down first, so that frame and curves lie over it.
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
          // A point that is not finite is dropped, and the line then joins its neighbours
          // directly.
          if (!std::isfinite(p.rap) || !std::isfinite(p.output)) continue;
          xs.push_back(p.rap);
          ys.push_back(p.output);
        }
        SetLine(pls, page, colour, CurveDashes[k % std::size(CurveDashes)]);
        // A single point has no line and shows as a dot alone.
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
            // Near means within a hundredth of the axis span in both directions, measured from the
            // first point that opened the label.
            if (std::fabs(at->rap - p.rap) < (xmax - xmin) * 0.01 &&
                std::fabs(at->output - p.output) < (ymax - ymin) * 0.01) {
              // "run 2" joined by run 4 becomes "runs 2, 4"; the word is changed only once.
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
          // On an axis from 0 to 10, a point at 9 lies beyond 8, so its text ends at 8.88; one at
          // 5 has its text begin at 5.12.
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
      // Only the first usable resting state is marked, as one mark serves for all sweeps.
      break;
    }
    // The legend, top right inside the frame: each table by its name and what it swept.
    pls.vpor(0, 1, 0, 1);
    // Back to page units, so that the legend's place does not depend on the data.
    pls.wind(0, 1, 0, 1);
    for (std::size_t k = 0; k < curves.size(); ++k) {
      const SteadyCurve& c = curves[k];
      std::string label = c.name;
      if (c.sweep && !c.swept.empty() && !c.points.empty()) {
        label += ": " + Words(c.swept) + " " + Shown(c.points.front().swept) + " to " + Shown(c.points.back().swept);
      } else if (!c.sweep) {
        label += ": OLD (circle) to NEW (dot)";
      }
      // Entries go downwards: 0.825 for the first, 0.785 for the second.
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
  // The drawing function holds references to `curves` and to locals here, so it must not be kept
  // beyond this call.
  return WriteFigure(*format, out, draw, error);
}

}  // namespace outputs::plot
