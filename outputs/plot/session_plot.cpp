#include "outputs/plot/session_plot.h"

#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <ctime>
#include <limits>

#include "chart/chart_style.h"
#include "outputs/plot/figure_key.h"
#include "outputs/plot/figure_page.h"

namespace outputs::plot {

namespace {

constexpr double DT = 0.001;  // minutes per step, the model's fixed step
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

struct Series {
  Quantity quantity;
  std::string label;
  Colour colour;
  Dash dash;
};

struct Panel {
  std::string heading;
  std::string axis;
  std::vector<Series> series;
};

// The arterial pressures and the filling pressures apart: on one scale the filling pressures
// (a few mmHg) would be a flat band under the arterial ones.
const Panel Panels[] = {
    {"Arterial pressures",
     "mmHg",
     {{Quantity::SAP, "SAP systemic", Vermillion, Dash::Solid}, {Quantity::PAP, "PAP pulmonary", Blue, Dash::Solid}}},
    {"Filling pressures",
     "mmHg",
     {{Quantity::RAP, "RAP right atrial", Purple, Dash::Solid},
      {Quantity::SVP, "SVP systemic vein", BluishGreen, Dash::Long},
      {Quantity::PVP, "PVP pulmonary vein", SkyBlue, Dash::DashDot}}},
    {"Heart outputs",
     "ml/kg/min",
     {{Quantity::RF, "RF right heart", Blue, Dash::Solid}, {Quantity::LF, "LF left heart", Vermillion, Dash::Long}}},
    {"Stressed volumes",
     "ml/kg",
     {{Quantity::VSA, "VSA sys. arteries", Vermillion, Dash::Solid},
      {Quantity::VSV, "VSV sys. veins", BluishGreen, Dash::Short},
      {Quantity::VPA, "VPA pulm. artery", Blue, Dash::DashDot},
      {Quantity::VPV, "VPV pulm. vein", SkyBlue, Dash::Long}}},
};
// Overlaid runs are told apart by their dashes, one of its own for each.
Dash RunDash(std::size_t r) { return static_cast<Dash>(r % DashCount); }

// The figure's frame, in fractions of the page.
constexpr double Left = 0.085, Right = 0.70, LegendLeft = 0.712, PageRight = 0.992, Bottom = 0.07;
constexpr double TitleY = 0.955, PanelGap = 0.022;
constexpr double TitleScale = 1.0;  // of the key lettering
constexpr double LeastPanel = 0.11;  // the least height of a panel: notes and keys give way first
constexpr double LeastLegend = 0.65;  // of the key lettering: a legend's least
constexpr std::size_t MaxNoteLines = 6;

// One line of a panel, in figure minutes; NaN y: a break.
struct Line {
  std::vector<double> x, y;
};

std::size_t Index(Quantity q) { return static_cast<std::size_t>(q); }

// Where a placed run ends on the time axis (minutes).
double EndOf(const Placed& p) { return p.start + static_cast<double>(p.run->steps) * DT; }

// The line of a quantity over the placed runs: a point per stretch, or its lowest and highest
// value where the stretch holds several steps; a break at a value that is not a number, and
// between runs that do not follow each other.
Line LineOf(const std::vector<Placed>& runs, Quantity q, std::size_t only = SIZE_MAX) {
  Line line;
  const std::size_t k = Index(q);
  const TraceRun* previous = nullptr;
  for (std::size_t r = 0; r < runs.size(); ++r) {
    if (only != SIZE_MAX && r != only) continue;
    const TraceRun& run = *runs[r].run;
    if (previous && previous->number + 1 != run.number) {
      line.x.push_back(runs[r].start);
      line.y.push_back(NaN);
    }
    for (const TraceColumn& c : run.columns) {
      const double x = runs[r].start + (static_cast<double>(c.first) + 1 + static_cast<double>(c.count - 1) / 2) * DT;
      if (!std::isnan(c.lo[k])) {
        line.x.push_back(x);
        line.y.push_back(c.lo[k]);
        if (c.hi[k] != c.lo[k]) {
          line.x.push_back(x);
          line.y.push_back(c.hi[k]);
        }
      }
      if (c.gaps & (1u << k) || std::isnan(c.lo[k])) {
        line.x.push_back(x);
        line.y.push_back(NaN);
      }
    }
    previous = &run;
  }
  return line;
}

// The range of a panel's lines: from 0 (none of these quantities can be negative in the body)
// unless the data go below, or where `fromZero` is not asked (a stretch of time looked at
// closely) from the bottom of the data with a margin, to the top of the data with a margin; a
// flat or empty panel gets a range around its value.
void RangeOf(const std::vector<Line>& lines, bool fromZero, double& lo, double& hi) {
  double dmin = std::numeric_limits<double>::infinity(), dmax = -dmin;
  for (const Line& l : lines) {
    for (double v : l.y) {
      if (std::isnan(v)) continue;
      dmin = std::min(dmin, v);
      dmax = std::max(dmax, v);
    }
  }
  if (dmin > dmax) {
    lo = 0;
    hi = 1;
    return;
  }
  lo = fromZero ? std::min(0.0, dmin) : dmin;
  double span = dmax - lo, top = dmax;
  if (!(span > std::max(std::fabs(dmax), std::fabs(lo)) * 1e-6)) {
    const double pad = std::max(1.0, std::fabs(dmax) * 0.05);
    hi = dmax + pad;
    if (lo == dmin) lo = dmin - pad;
    return;
  }
  // A scale not from 0 spans at least a hundredth of its values, so that its numbers need no
  // more than four figures beside the axis.
  const double least = std::max(std::fabs(dmin), std::fabs(dmax)) * 1e-2;
  if (!fromZero && span < least) {
    lo = (dmin + dmax - least) / 2;
    top = lo + least;
    span = least;
  }
  hi = top + span * 0.05;
  if (lo < 0 || !fromZero) lo -= span * 0.05;
}

// The spacing of ticks set by the figure itself: 1, 2 or 5 times a power of ten, three to seven
// over the range.
double TickSpacing(double lo, double hi) {
  const double rough = (hi - lo) / 7, power = std::pow(10.0, std::floor(std::log10(rough)));
  for (double m : {1.0, 2.0, 5.0}) {
    if (m * power >= rough) return m * power;
  }
  return 10 * power;
}

// The decimals that the numbers of ticks `spacing` apart need.
int Decimals(double spacing) { return std::max(0, static_cast<int>(-std::floor(std::log10(spacing) + 1e-9))); }

// The part of a line within the time axis: a segment that crosses an end of it is cut there,
// so that the line reaches the frame and the scale counts the value where it meets it.
Line Clipped(const Line& l, const TimeStretch& axis) {
  Line out;
  auto add = [&out](double x, double y) {
    out.x.push_back(x);
    out.y.push_back(y);
  };
  for (std::size_t i = 0; i < l.x.size(); ++i) {
    const double x = l.x[i], y = l.y[i];
    if (i > 0 && !std::isnan(y) && !std::isnan(l.y[i - 1])) {
      const double px = l.x[i - 1], py = l.y[i - 1];
      for (double edge : {axis.from, axis.to}) {
        if (px < edge && x > edge) add(edge, py + (y - py) * (edge - px) / (x - px));
      }
    }
    if (x >= axis.from && x <= axis.to) add(x, y);
  }
  return out;
}

void DrawLine(plstream& pls, const Line& l) {
  std::size_t i = 0;
  while (i < l.x.size()) {
    while (i < l.x.size() && std::isnan(l.y[i])) ++i;
    std::size_t j = i;
    while (j < l.x.size() && !std::isnan(l.y[j])) ++j;
    if (j - i == 1) {
      pls.join(l.x[i], l.y[i], l.x[i], l.y[i]);
    } else if (j > i) {
      pls.line(static_cast<PLINT>(j - i), &l.x[i], &l.y[i]);
    }
    i = j;
  }
}

// True when the two quantities were equal at every step (SVP lies on RAP while the venous
// resistance is 0): the legend says so, as one line hides the other.
bool SameLine(const std::vector<Placed>& runs, Quantity a, Quantity b) {
  for (const Placed& p : runs) {
    for (const TraceColumn& c : p.run->columns) {
      const std::size_t i = Index(a), j = Index(b);
      const bool same = (c.lo[i] == c.lo[j] || (std::isnan(c.lo[i]) && std::isnan(c.lo[j]))) &&
                        (c.hi[i] == c.hi[j] || (std::isnan(c.hi[i]) && std::isnan(c.hi[j])));
      if (!same) return false;
    }
  }
  return !runs.empty();
}

// What was changed before a run, one short line each, with what the live keys changed in it.
std::vector<std::string> ChangesOf(const TraceRun& run) {
  std::vector<std::string> lines = run.changes;
  for (std::string& s : AdjustmentSummary(run.adjustments)) lines.push_back("live: " + s);
  if (run.number == 1 && lines.empty()) lines.push_back("start-up from the built-in values");
  return lines;
}

// A run in one line, for a key: "run 4, loop CLOSED: stressed volume 10.26 → 8; ...".
std::string RunLine(const TraceRun& run, bool withLoop) {
  std::string line = "run " + std::to_string(run.number);
  if (withLoop && !run.loop.empty()) line += ", loop " + run.loop;
  const std::vector<std::string> changes = ChangesOf(run);
  for (std::size_t i = 0; i < changes.size(); ++i) line += (i == 0 ? ": " : "; ") + changes[i];
  return line;
}

// A run's note above its start: its number, then what was changed, in at most `most` lines.
std::vector<std::string> NoteLines(const TraceRun& run, std::size_t most) {
  std::vector<std::string> lines = ChangesOf(run);
  lines.insert(lines.begin(), "run " + std::to_string(run.number));
  if (lines.size() > most && most >= 2) {
    const std::size_t more = lines.size() - (most - 1);
    lines.resize(most - 1);
    lines.push_back("and " + std::to_string(more) + " more");
  }
  return lines;
}

// A title in at most two lines of `room` characters, broken at a space.
std::vector<std::string> TitleLines(const std::string& title, std::size_t room) {
  if (Characters(title) <= room) return {title};
  // The last space at which the first line still fits (counted in bytes: close enough here).
  std::size_t cut = title.rfind(' ', room);
  if (cut == std::string::npos || cut == 0) return {Fit(title, room)};
  return {title.substr(0, cut), Fit(title.substr(cut + 1), room)};
}

std::string DefaultTitle() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[64];
  std::strftime(text, sizeof text, "Session of %Y-%m-%d %H:%M", &local);
  return text;
}

struct Note {
  double x;  // page fraction where its text starts
  std::vector<std::string> lines;
};

// Where a time stands across the page: a run that began before the axis does at its start.
double PageX(double minutes, const TimeStretch& axis) {
  return Left + (std::max(minutes, axis.from) - axis.from) / (axis.to - axis.from) * (Right - Left);
}

// How many runs apart the run starts can be numbered: every run, or every second, fifth,
// tenth, ... where they crowd, so that no two numbers meet.
std::size_t NumberingStep(const Page& page, const std::vector<Placed>& runs, const TimeStretch& axis) {
  const double need = TextWidth(1 + std::to_string(runs.size()).size(), page.keyScale) * 1.2;
  for (std::size_t step = 1;; step *= 10) {
    for (std::size_t every : {step, 2 * step, 5 * step}) {
      double narrowest = 1;
      for (std::size_t r = 0; r + every < runs.size(); r += every) {
        narrowest = std::min(narrowest, PageX(runs[r + every].start, axis) - PageX(runs[r].start, axis));
      }
      if (narrowest >= need || every >= runs.size()) return every;
    }
  }
}

// The notes of the run starts when every run's note fits whole before the next start and
// within `lines` lines; none when they would crowd (a run key then says what changed).
std::optional<std::vector<Note>> NotesThatFit(const Page& page, const std::vector<Placed>& runs,
                                              const TimeStretch& axis, std::size_t lines) {
  std::vector<Note> notes;
  const double charWidth = TextWidth(1, page.keyScale), pad = charWidth * 0.6;
  for (std::size_t r = 0; r < runs.size(); ++r) {
    const double x = PageX(runs[r].start, axis) + pad;
    const double next = r + 1 < runs.size() ? PageX(runs[r + 1].start, axis) : PageRight;
    Note note{x, NoteLines(*runs[r].run, lines)};
    if (note.lines.size() > lines) return std::nullopt;
    for (const std::string& l : note.lines) {
      if (x + charWidth * static_cast<double>(Characters(l)) > next - pad) return std::nullopt;
    }
    notes.push_back(std::move(note));
  }
  return notes;
}

// Only the run numbers at the starts, as many as have room.
std::vector<Note> StartNumbers(const Page& page, const std::vector<Placed>& runs, const TimeStretch& axis) {
  std::vector<Note> notes;
  const std::size_t every = NumberingStep(page, runs, axis);
  const double pad = TextWidth(1, page.keyScale) * 0.6;
  for (std::size_t r = 0; r < runs.size(); r += every) {
    notes.push_back({PageX(runs[r].start, axis) + pad, {std::to_string(runs[r].run->number)}});
  }
  return notes;
}

// The quantities beyond the record's, each as a legend beside a panel labels it and in a colour
// and dash of its own, so that the nine factors stay apart on one panel. Overlaid runs keep only
// the colours, of which there are seven: the systemic factors, which the lessons move, each have
// one of their own; the pulmonary compliances share theirs with the pulmonary and venous
// resistances, and MCFP stays apart from the filling pressures it is drawn with.
const Series MoreSeries[] = {
    {Quantity::FactorRSA, "R_SA arterioles", Vermillion, Dash::Solid},
    {Quantity::FactorRP, "R_PA pulm. resist.", Blue, Dash::Solid},
    {Quantity::FactorRV, "R_SV venous resist.", Purple, Dash::Solid},
    {Quantity::FactorCSA, "C_SA sys. arteries", SkyBlue, Dash::Long},
    {Quantity::FactorCSV, "C_SV sys. veins", BluishGreen, Dash::Long},
    {Quantity::FactorCPA, "C_PA pulm. artery", Blue, Dash::Long},
    {Quantity::FactorCPV, "C_PV pulm. vein", Purple, Dash::DashDot},
    {Quantity::FactorCONT, "contractility", Orange, Dash::Solid},
    {Quantity::FactorHR, "HR heart rate", Ink, Dash::Short},
    {Quantity::MCFP, "MCFP mean filling", Ink, Dash::DashDot},
};

// A quantity as a chosen panel draws it: the record's in its colour and dash as the live chart
// has it (whose palette and dashes are the figure's, in the same order) and labelled as in the
// figure's own panels (short enough for the legend at the key lettering); the others as above.
Series SeriesOf(Quantity q) {
  for (const Series& s : MoreSeries) {
    if (s.quantity == q) return s;
  }
  const chart::LineStyle style = chart::StyleOf(*chart::ColumnNamed(QuantityNames[Index(q)]));
  Series series{q, std::string(QuantityNames[Index(q)]), static_cast<Colour>(style.colour),
                static_cast<Dash>(style.dash)};
  for (const Panel& p : Panels) {
    for (const Series& s : p.series) {
      if (s.quantity == q) series.label = s.label;
    }
  }
  return series;
}

// A chosen panel, headed by the kind of its quantities (or their names, where they are of
// several kinds) and with their unit where they share one.
Panel PanelOf(const std::vector<Quantity>& quantities) {
  Panel panel;
  bool oneKind = true, oneUnit = true;
  for (std::size_t i = 0; i < quantities.size(); ++i) {
    const Quantity q = quantities[i];
    panel.series.push_back(SeriesOf(q));
    oneKind = oneKind && KindOf(q) == KindOf(quantities[0]);
    oneUnit = oneUnit && UnitOf(KindOf(q)) == UnitOf(KindOf(quantities[0]));
    panel.heading += (i == 0 ? "" : ", ") + std::string(QuantityNames[Index(q)]);
  }
  if (quantities.empty()) return panel;
  if (oneKind) panel.heading = HeadingOf(KindOf(quantities[0]));
  if (oneUnit) panel.axis = UnitOf(KindOf(quantities[0]));
  return panel;
}

// The figure's panels: the four above, or those chosen.
std::vector<Panel> PanelsOf(const PlotChoice& choice) {
  if (choice.panels.empty()) return {std::begin(Panels), std::end(Panels)};
  std::vector<Panel> out;
  for (const std::vector<Quantity>& quantities : choice.panels) out.push_back(PanelOf(quantities));
  return out;
}

// A quantity's label in a crowded legend: its name, the label's first word ("R_SA").
std::string ShortLabel(const Series& s) { return s.label.substr(0, s.label.find(' ')); }

bool Holds(const Panel& panel, Quantity q) {
  for (const Series& s : panel.series) {
    if (s.quantity == q) return true;
  }
  return false;
}

// Where everything of a session's figure goes: the title, the band of notes or of the run key
// under it, and the four panels below.
struct SessionLayout {
  TimeStretch axis{0, 1};  // the time axis, in minutes
  std::vector<std::string> title;
  double bandTop = 0;
  std::vector<Note> notes;  // above the run starts: what changed, or only the run numbers
  std::vector<KeyEntry> key;  // the overlay's runs, or every run where notes would crowd
  KeyLayout keyLayout;
  std::vector<Panel> panels;  // the four, or those chosen
  double panelsTop = 0, panelHeight = 0;
  int panelCount() const { return static_cast<int>(panels.size()); }
};

void LayOutBand(const Page& page, const std::vector<Placed>& runs, bool overlay, SessionLayout& l) {
  const double line = LineHeight(page.keyScale);
  const int panels = l.panelCount();
  const double room = l.bandTop - Bottom - (panels - 1) * PanelGap - panels * LeastPanel - 0.012;
  const auto lines = static_cast<std::size_t>(std::max(1.0, std::floor(room / line)));
  double bandBottom = l.bandTop;
  auto notes = overlay ? std::nullopt : NotesThatFit(page, runs, l.axis, std::min(lines, MaxNoteLines));
  if (notes) {
    std::size_t most = 1;
    for (const Note& n : *notes) most = std::max(most, n.lines.size());
    l.notes = std::move(*notes);
    bandBottom -= line * static_cast<double>(most);
  } else {
    if (!overlay) {
      l.notes = StartNumbers(page, runs, l.axis);
      bandBottom -= line;
    }
    for (std::size_t r = 0; r < runs.size(); ++r) {
      l.key.push_back({RunLine(*runs[r].run, overlay), overlay, Ink, RunDash(r)});
    }
    l.keyLayout = LayOutKey(l.key, page, Left, PageRight, bandBottom, room - (l.bandTop - bandBottom));
    bandBottom = l.keyLayout.bottom();
  }
  l.panelsTop = bandBottom - 0.012;
  l.panelHeight = (l.panelsTop - Bottom - (panels - 1) * PanelGap) / std::max(1, panels);
}

// The time axis: the whole of the shown runs, or the chosen stretch of it.
TimeStretch AxisOf(const std::vector<Placed>& runs, const PlotChoice& choice) {
  double end = 0;
  for (const Placed& p : runs) end = std::max(end, EndOf(p));
  TimeStretch axis{0, end};
  if (choice.time) axis = {choice.time->from, std::min(choice.time->to, end)};
  if (!(axis.to > axis.from)) axis.to = axis.from + 1;  // nothing to show: a frame all the same
  return axis;
}

SessionLayout LayOut(const Page& page, const SessionTrace& trace, const std::vector<Placed>& runs,
                     const PlotChoice& choice) {
  const bool overlay = choice.overlay;
  SessionLayout l;
  l.panels = PanelsOf(choice);
  l.axis = AxisOf(runs, choice);
  const double titleScale = page.keyScale * TitleScale;
  const auto titleRoom = static_cast<std::size_t>((PageRight - Left) / TextWidth(1, titleScale));
  l.title = TitleLines(trace.title.empty() ? DefaultTitle() : trace.title, titleRoom);
  l.bandTop = TitleY - LineHeight(titleScale) * (static_cast<double>(l.title.size()) - 1) - 0.03;
  LayOutBand(page, runs, overlay, l);
  return l;
}

void Text(plstream& pls, double x, double y, double just, const std::string& text) {
  pls.ptex(x, y, 1, 0, just, text.c_str());
}

// The title, and the notes or the run key of the band under it, on the whole page as world.
void DrawHead(plstream& pls, const Page& page, const SessionLayout& l) {
  pls.vpor(0, 1, 0, 1);
  pls.wind(0, 1, 0, 1);
  pls.col0(Ink);
  const double titleScale = page.keyScale * TitleScale;
  pls.schr(0, titleScale);
  for (std::size_t i = 0; i < l.title.size(); ++i) {
    Text(pls, Left, TitleY - LineHeight(titleScale) * static_cast<double>(i), 0, l.title[i]);
  }
  pls.schr(0, page.keyScale);
  const double line = LineHeight(page.keyScale);
  for (const Note& n : l.notes) {
    for (std::size_t i = 0; i < n.lines.size(); ++i) {
      Text(pls, n.x, l.bandTop - line * (static_cast<double>(i) + 0.75), 0, n.lines[i]);
    }
  }
  DrawKey(pls, page, l.key, l.keyLayout, "more (--plot-runs)");
  pls.schr(0, page.charScale);
}

// The power of ten a panel's numbers are shown in units of, so that its tick labels stay short
// and need no exponent set beside them: 0 for ordinary values.
int ExponentOf(double lo, double hi) {
  const double m = std::max(std::fabs(lo), std::fabs(hi));
  if (!std::isfinite(m) || !(m >= 1e4 || (m > 0 && m < 1e-2))) return 0;
  return static_cast<int>(std::floor(std::log10(m)));
}

// Each run's start: a thin grey line through the panel; each live key: a small ink triangle
// hanging from the panel's top where it took effect, unlike the axis's ticks.
void DrawRunMarks(plstream& pls, const Page& page, const std::vector<Placed>& runs, const TimeStretch& axis, double lo,
                  double hi, double panelHeight) {
  pls.width(page.thin);
  pls.col0(Mark);
  for (const Placed& r : runs) {
    if (r.start > axis.from && r.start < axis.to) pls.join(r.start, lo, r.start, hi);
  }
  pls.col0(Ink);
  const double halfWidth = (axis.to - axis.from) * 0.006 / (Right - Left), depth = (hi - lo) * 0.022 / panelHeight;
  for (const Placed& r : runs) {
    for (const TraceAdjustment& a : r.run->adjustments) {
      const double x = r.start + static_cast<double>(a.step + 1) * DT;
      if (x < axis.from || x > axis.to) continue;
      const double xs[] = {x - halfWidth, x + halfWidth, x}, ys[] = {hi, hi, hi - depth};
      pls.fill(3, xs, ys);
    }
  }
}

// A panel's lines: one a quantity, or overlaid, one a quantity and run, each with its dash.
struct PanelLines {
  std::vector<Line> lines;
  std::vector<std::pair<std::size_t, Dash>> drawn;  // series, dash
};
PanelLines LinesOf(const Panel& panel, const std::vector<Placed>& runs, bool overlay) {
  PanelLines out;
  for (std::size_t s = 0; s < panel.series.size(); ++s) {
    if (!overlay) {
      out.lines.push_back(LineOf(runs, panel.series[s].quantity));
      out.drawn.emplace_back(s, panel.series[s].dash);
      continue;
    }
    for (std::size_t r = 0; r < runs.size(); ++r) {
      out.lines.push_back(LineOf(runs, panel.series[s].quantity, r));
      out.drawn.emplace_back(s, RunDash(r));
    }
  }
  return out;
}

void DrawLegend(plstream& pls, const Page& page, const Panel& panel, double y0, double y1, bool overlay, bool svpOnRap);

// A panel's ticks: PLplot's own (0), or set by the figure on a stretch of time, and where the
// name of the value axis stands left of the panel, in character heights.
struct Ticks {
  double x = 0, y = 0;
  double nameAt = 4.4;
};

// Ticks set by the figure on a stretch of time, the axis's name clear of the widest number (a
// figure is about three quarters of a character height wide).
Ticks StretchTicks(const TimeStretch& axis, double lo, double hi) {
  Ticks t{TickSpacing(axis.from, axis.to), TickSpacing(lo, hi)};
  std::size_t widest = 0;
  for (double v : {std::ceil(lo / t.y) * t.y, std::floor(hi / t.y) * t.y}) {
    char text[32];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, v, std::chars_format::fixed, Decimals(t.y));
    if (ec == std::errc()) widest = std::max(widest, static_cast<std::size_t>(end - text));
  }
  t.nameAt = std::max(t.nameAt, 1.6 + 0.75 * static_cast<double>(widest));
  return t;
}

// A panel's frame, its ticks and their numbers (the times under the last panel), and the name of
// its axis. Ticks set by the figure are numbered with the decimals their spacing needs: PLplot's
// own would cut 100.012 to 100.0 on a narrow scale.
void DrawFrame(plstream& pls, const Panel& panel, bool last, int exponent, bool overlay, const Ticks& ticks) {
  // Times in plain decimals, never with an exponent apart from the numbers.
  pls.prec(ticks.x > 0, ticks.x > 0 ? Decimals(ticks.x) : 0);
  pls.box(last ? "bcfnst" : "bcst", ticks.x, 0, "", 0, 0);
  pls.prec(ticks.y > 0, ticks.y > 0 ? Decimals(ticks.y) : 0);
  pls.box("", 0, 0, "bcnstv", ticks.y, 0);
  pls.prec(0, 0);
  const std::string axis = exponent == 0 ? panel.axis : panel.axis + " (\u00d710#u" + std::to_string(exponent) + "#d)";
  pls.mtex("l", ticks.nameAt, 0.5, 0.5, axis.c_str());
  if (last) pls.mtex("b", 3.2, 0.5, 0.5, overlay ? "time from the run's start (min)" : "time (min)");
}

void DrawPanel(plstream& pls, const Page& page, const SessionLayout& l, const std::vector<Placed>& runs, int p,
               bool overlay, bool time) {
  const Panel& panel = l.panels[static_cast<std::size_t>(p)];
  PanelLines pl = LinesOf(panel, runs, overlay);
  if (time) {
    for (Line& line : pl.lines) line = Clipped(line, l.axis);
  }
  double lo, hi;
  RangeOf(pl.lines, !time, lo, hi);
  const int exponent = ExponentOf(lo, hi);
  const double unit = std::pow(10.0, -exponent);
  for (Line& line : pl.lines) {
    for (double& v : line.y) v *= unit;
  }
  lo *= unit;
  hi *= unit;
  const double y1 = l.panelsTop - p * (l.panelHeight + PanelGap), y0 = y1 - l.panelHeight;
  pls.vpor(Left, Right, y0, y1);
  pls.wind(l.axis.from, l.axis.to, lo, hi);
  pls.width(page.thin * 0.7);
  pls.col0(Grid);
  const Ticks ticks = time ? StretchTicks(l.axis, lo, hi) : Ticks{};
  pls.box("g", ticks.x, 0, "g", ticks.y, 0);
  if (!overlay) DrawRunMarks(pls, page, runs, l.axis, lo, hi, l.panelHeight);
  pls.width(page.lineWidth);
  for (std::size_t k = 0; k < pl.lines.size(); ++k) {
    SetLine(pls, page, panel.series[pl.drawn[k].first].colour, pl.drawn[k].second);
    DrawLine(pls, pl.lines[k]);
  }
  SetLine(pls, page, Ink, Dash::Solid);
  pls.width(page.thin);
  DrawFrame(pls, panel, p == l.panelCount() - 1, exponent, overlay, ticks);
  const bool svpOnRap =
      Holds(panel, Quantity::SVP) && Holds(panel, Quantity::RAP) && SameLine(runs, Quantity::SVP, Quantity::RAP);
  DrawLegend(pls, page, panel, y0, y1, overlay, svpOnRap);
}

// How a legend beside its panel is set: in one column with each quantity's label, or, where
// that would not fit the panel's height at the least lettering (the nine reflex factors), in
// two with each quantity's name alone; the lettering as large as the panel's height and the
// legend's width let it be, not below a least size.
struct LegendForm {
  int columns = 1;
  bool heading = true;
  double scale = 0;
  double rows = 0;  // lines of entries in a column
};
LegendForm FormOf(const Page& page, const Panel& panel, double height, bool svpOnRap) {
  auto fitting = [&](double lines) {
    return page.keyScale * std::min(1.0, height / (lines * LineHeight(page.keyScale)));
  };
  LegendForm f;
  const auto n = static_cast<double>(panel.series.size());
  f.rows = n + 0.2 + (svpOnRap ? 0.8 : 0);
  if (fitting(f.rows) < LeastLegend * page.keyScale && panel.series.size() > 2) {
    f.columns = 2;
    f.rows = std::ceil(n / 2) + 0.2;
  }
  // The heading gives way first, then the lettering shrinks, down to a least size.
  f.heading = fitting(f.rows + 1) >= page.charScale;
  f.scale = fitting(f.rows + (f.heading ? 1 : 0));
  if (f.columns == 2) {
    std::size_t longest = 0;
    for (const Series& s : panel.series) longest = std::max(longest, Characters(ShortLabel(s)));
    const double room = (PageRight - LegendLeft) * 0.37;  // a column's text, as a share of the page
    f.scale = std::min(fitting(f.rows), page.keyScale * room / TextWidth(longest, page.keyScale));
    // Lettering made smaller for the width may leave room for the heading.
    f.heading = (f.rows + 1) * LineHeight(f.scale) <= height;
  }
  f.scale = std::max(LeastLegend * page.keyScale, f.scale);
  return f;
}

// The legend beside its panel: the heading and each quantity's colour and dash.
void DrawLegend(plstream& pls, const Page& page, const Panel& panel, double y0, double y1, bool overlay,
                bool svpOnRap) {
  const LegendForm f = FormOf(page, panel, y1 - y0, svpOnRap);
  const double step = LineHeight(f.scale) / (y1 - y0);  // a line, in the legend's world
  const double width = 1.0 / f.columns, sample = f.columns == 1 ? 0.17 : 0.1;
  pls.vpor(LegendLeft, PageRight, y0, y1);
  pls.wind(0, 1, 0, 1);
  pls.schr(0, f.scale);
  pls.col0(Ink);
  const double top = 1 - step * (f.heading ? 0.6 : -0.4);
  // A heading of several names ("SAP, MCFP, factor_HR") is cut to the legend's width.
  const auto room = static_cast<std::size_t>((PageRight - LegendLeft) / TextWidth(1, f.scale));
  if (f.heading) pls.ptex(0.0, top, 1, 0, 0, Fit(panel.heading, room).c_str());
  const auto perColumn = static_cast<std::size_t>(std::ceil(f.rows - 0.2));
  double y = top;
  for (std::size_t i = 0; i < panel.series.size(); ++i) {
    const Series& s = panel.series[i];
    const double x = width * static_cast<double>(i / perColumn);
    if (i % perColumn == 0) y = top;
    y -= step;
    const double xs[] = {x, x + sample}, ys[] = {y, y};
    pls.width(page.lineWidth);
    SetLine(pls, page, s.colour, overlay ? Dash::Solid : s.dash);
    pls.line(2, xs, ys);
    SetLine(pls, page, Ink, Dash::Solid);
    pls.ptex(x + sample + 0.03, y, 1, 0, 0, (f.columns == 1 ? s.label : ShortLabel(s)).c_str());
    if (s.quantity == Quantity::SVP && svpOnRap) {
      // One line hides the other: the venous resistance is 0, so no pressure falls across it.
      y -= step * 0.8;
      pls.schr(0, f.scale * 0.75);
      pls.ptex(x + sample + 0.03, y + step * 0.1, 1, 0, 0, "lies on RAP (R sys vein 0)");
      pls.schr(0, f.scale);
    }
  }
  pls.width(page.thin);
  pls.schr(0, page.charScale);
}

void Draw(plstream& pls, const Page& page, const SessionTrace& trace, const std::vector<Placed>& runs,
          const PlotChoice& choice) {
  const bool overlay = choice.overlay;
  const SessionLayout l = LayOut(page, trace, runs, choice);
  DrawHead(pls, page, l);
  for (int p = 0; p < l.panelCount(); ++p) DrawPanel(pls, page, l, runs, p, overlay, choice.time.has_value());
}

}  // namespace

std::optional<PlotFormat> FormatNamed(const std::string& word) {
  if (word == "png") return PlotFormat::Png;
  if (word == "svg") return PlotFormat::Svg;
  if (word == "pdf") return PlotFormat::Pdf;
  return std::nullopt;
}

std::optional<PlotFormat> FormatOf(const std::string& path) {
  const std::size_t dot = path.rfind('.');
  if (dot == std::string::npos || path.find('/', dot) != std::string::npos) return std::nullopt;
  std::string ending = path.substr(dot + 1);
  for (char& c : ending) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return FormatNamed(ending);
}

std::optional<PlotFormat> FormatFor(const PlotChoice& choice, const std::string& path) {
  if (choice.format) return choice.format;
  if (auto f = FormatOf(path)) return f;
  // Standard output, a device or a pipe: a figure for whatever reads it, PNG unless told.
  struct stat st {};
  if (path == "-" || (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode))) {
    return PlotFormat::Png;
  }
  return std::nullopt;
}

std::optional<std::vector<RunRange>> ParseRunChoice(const std::string& text, std::string& error) {
  std::vector<RunRange> ranges;
  auto bad = [&] {
    error = "--plot-runs takes run numbers and ranges such as 2-4, 2,4 or 3-, not '" + text + "'";
    return std::nullopt;
  };
  std::size_t at = 0;
  while (at <= text.size()) {
    const std::size_t comma = std::min(text.find(',', at), text.size());
    const std::string part = text.substr(at, comma - at);
    const std::size_t dash = part.find('-');
    auto number = [](const std::string& s, long& out) {
      auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
      return !s.empty() && ec == std::errc() && end == s.data() + s.size() && out >= 1;
    };
    RunRange r{1, LONG_MAX};
    if (dash == std::string::npos) {
      if (!number(part, r.first)) return bad();
      r.last = r.first;
    } else {
      const std::string a = part.substr(0, dash), b = part.substr(dash + 1);
      if (a.empty() && b.empty()) return bad();
      if (!a.empty() && !number(a, r.first)) return bad();
      if (!b.empty() && !number(b, r.last)) return bad();
      if (r.last < r.first) return bad();
    }
    ranges.push_back(r);
    at = comma + 1;
  }
  return ranges;
}

namespace {

// Keeps the placed runs that reach into the stretch; false with `error` set when none does.
bool KeepThoseInStretch(const TimeStretch& stretch, std::vector<Placed>& placed, std::string& error) {
  double end = 0;
  for (const Placed& p : placed) end = std::max(end, EndOf(p));
  std::erase_if(placed, [&](const Placed& p) { return !(p.start < stretch.to && EndOf(p) > stretch.from); });
  if (!placed.empty()) return true;
  // The end to the step: 0.798 rather than the sum's 0.7980000000000001.
  error = "--plot-time: nothing to draw in " + StretchText(stretch) + " min: the figure's time ends at " +
          MinutesText(std::round(end / DT) / std::round(1 / DT)) + " min";
  return false;
}

}  // namespace

bool PlaceRuns(const SessionTrace& trace, const PlotChoice& choice, std::vector<Placed>& placed, std::string& error) {
  placed.clear();
  const auto& runs = trace.runs();
  auto chosen = [&](long n) {
    for (const RunRange& r : choice.runs) {
      if (n >= r.first && n <= r.last) return true;
    }
    return false;
  };
  // A run named that the session does not have is refused, at either end of a range ("3-" is to
  // the last run, whichever that is).
  for (const RunRange& r : choice.runs) {
    const long count = static_cast<long>(runs.size());
    const long missing = r.first > count ? r.first : r.last != LONG_MAX && r.last > count ? r.last : 0;
    if (missing != 0) {
      error =
          "--plot-runs: the session has no run " + std::to_string(missing) + " (it has " + std::to_string(count) + ")";
      return false;
    }
  }
  // The start-up run climbs from arbitrary start values: not a physiological event. It is left
  // out where later runs show what the lesson is about.
  const bool dropStartUp = choice.runs.empty() && !choice.keepStartUp && runs.size() > 1;
  double start = 0;
  for (const TraceRun& run : runs) {
    if (choice.runs.empty() ? (dropStartUp && run.number == 1) : !chosen(run.number)) continue;
    placed.push_back({&run, choice.overlay ? 0.0 : start});
    start += static_cast<double>(run.steps) * DT;
  }
  if (choice.time && !KeepThoseInStretch(*choice.time, placed, error)) return false;
  if (choice.overlay && placed.size() > MaxOverlaid) {
    error = "--plot-overlay tells at most " + std::to_string(MaxOverlaid) + " runs apart by their dashes, not " +
            std::to_string(placed.size()) + ": choose them with --plot-runs";
    return false;
  }
  return true;
}

bool WritePlot(const SessionTrace& trace, const PlotChoice& choice, OutputFile& out, std::string& error) {
  const auto format = FormatFor(choice, out.path());
  if (!format) {
    error = "cannot plot to " + out.path() + ": the name must end in .png, .svg or .pdf (or give --plot-format)";
    out.discard();
    return false;
  }
  std::vector<Placed> runs;
  if (!PlaceRuns(trace, choice, runs, error) || !HoldsChosen(trace, choice.panels, error)) {
    out.discard();
    return false;
  }
  return WriteFigure(
      *format, out, [&](plstream& pls, const Page& page) { Draw(pls, page, trace, runs, choice); }, error);
}

bool WritePlot(const SessionTrace& trace, const PlotChoice& choice, const std::string& path, std::string& error) {
  OutputFile out;
  if (!out.open(path, error)) return false;
  return WritePlot(trace, choice, out, error);
}

}  // namespace outputs::plot
