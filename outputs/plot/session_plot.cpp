#include "outputs/plot/session_plot.h"

#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <ctime>
#include <limits>

#include "chart/chart_style.h"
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
     {{Quantity::SAP, "SAP systemic arterial", Vermillion, Dash::Solid},
      {Quantity::PAP, "PAP pulmonary arterial", Blue, Dash::Solid}}},
    {"Filling pressures",
     "mmHg",
     {{Quantity::RAP, "RAP right atrial", Purple, Dash::Solid},
      {Quantity::SVP, "SVP systemic venous", BluishGreen, Dash::Long},
      {Quantity::PVP, "PVP pulmonary venous", SkyBlue, Dash::DashDot}}},
    {"Heart outputs",
     "ml/kg/min",
     {{Quantity::RF, "RF right heart", Blue, Dash::Solid}, {Quantity::LF, "LF left heart", Vermillion, Dash::Long}}},
    {"Stressed volumes",
     "ml/kg",
     {{Quantity::VSA, "VSA systemic arteries", Vermillion, Dash::Solid},
      {Quantity::VSV, "VSV systemic veins", BluishGreen, Dash::Solid},
      {Quantity::VPA, "VPA pulmonary artery", Blue, Dash::Solid},
      {Quantity::VPV, "VPV pulmonary vein", SkyBlue, Dash::Long}}},
};
// Overlaid runs are told apart by their dashes, in this order.
const Dash RunDashes[] = {Dash::Solid, Dash::Long, Dash::Dotted, Dash::DashDot};

// The figure's frame, in fractions of the page.
constexpr double Left = 0.085, Right = 0.735, LegendLeft = 0.747, PageRight = 0.992, Bottom = 0.07;
constexpr double TitleY = 0.962, TitleLine = 0.034, PanelGap = 0.022;
constexpr double NoteScale = 0.6;  // lettering of the run annotations
constexpr double NoteLine = 0.0215;  // their line height
constexpr std::size_t MaxNoteLines = 6;

// One line of a panel, in figure minutes; NaN y: a break.
struct Line {
  std::vector<double> x, y;
};

std::size_t Index(Quantity q) { return static_cast<std::size_t>(q); }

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
// unless the data go below, to the top of the data with a margin; a flat or empty panel gets a
// range around its value.
void RangeOf(const std::vector<Line>& lines, double& lo, double& hi) {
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
  lo = std::min(0.0, dmin);
  const double span = dmax - lo;
  if (!(span > std::max(std::fabs(dmax), std::fabs(lo)) * 1e-6)) {
    const double pad = std::max(1.0, std::fabs(dmax) * 0.05);
    hi = dmax + pad;
    if (lo == dmin) lo = dmin - pad;
    return;
  }
  hi = dmax + span * 0.05;
  if (lo < 0) lo -= span * 0.05;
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

// A text cut to `chars` characters, with an ellipsis where it was cut.
std::string Fit(const std::string& text, std::size_t chars) {
  if (Characters(text) <= chars) return text;
  std::string out;
  std::size_t n = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool starts = (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
    if (starts && ++n > chars - 1) break;
    out += text[i];
  }
  return out + "\u2026";
}

// What a run start says: its number, what was changed before it, what the live keys changed.
std::vector<std::string> NoteOf(const TraceRun& run, bool overlaid) {
  std::vector<std::string> lines = run.changes;
  for (std::string& s : AdjustmentSummary(run.adjustments)) lines.push_back("live: " + s);
  if (run.number == 1 && lines.empty()) lines.push_back("start-up from the built-in values");
  if (overlaid) {
    // Overlaid runs are compared: each says the loop it ran with as well.
    std::string joined = "run " + std::to_string(run.number) + (run.loop.empty() ? "" : ", loop " + run.loop);
    for (std::size_t i = 0; i < lines.size(); ++i) joined += (i == 0 ? ": " : "; ") + lines[i];
    return {joined};
  }
  lines.insert(lines.begin(), "run " + std::to_string(run.number));
  if (lines.size() > MaxNoteLines) {
    const std::size_t more = lines.size() - (MaxNoteLines - 1);
    lines.resize(MaxNoteLines - 1);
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

// The notes of the run starts, each kept within the page and clear of the next: a note is cut
// to the room before the next run's start, and where runs crowd, only every second, fifth,
// tenth, ... run is noted.
std::vector<Note> PlaceNotes(const Page& page, const std::vector<Placed>& runs, double xmax) {
  std::vector<Note> notes;
  const double charWidth = TextWidth(1, page.charScale * NoteScale);
  const double pad = charWidth * 0.6;
  std::size_t every = 1;
  for (std::size_t step = 1;; step *= 10) {
    bool fits = false;
    for (std::size_t m : {step, 2 * step, 5 * step}) {
      every = m;
      // The narrowest room between two noted starts must take a number.
      double narrowest = 1;
      for (std::size_t r = 0; r + every < runs.size(); r += every) {
        narrowest = std::min(narrowest, (runs[r + every].start - runs[r].start) / xmax * (Right - Left));
      }
      if (narrowest >= TextWidth(4 + std::to_string(runs.size()).size(), page.charScale * NoteScale) + pad) {
        fits = true;
        break;
      }
    }
    if (fits || step > runs.size()) break;
  }
  for (std::size_t r = 0; r < runs.size(); r += every) {
    const double x = Left + runs[r].start / xmax * (Right - Left) + pad;
    const double next = r + every < runs.size() ? Left + runs[r + every].start / xmax * (Right - Left) : PageRight;
    const auto room = static_cast<std::size_t>(std::max(0.0, (next - x - pad) / charWidth));
    Note note{x, {}};
    for (const std::string& line : NoteOf(*runs[r].run, false)) {
      if (room >= 3) note.lines.push_back(Fit(line, room));
    }
    if (note.lines.empty()) note.lines.push_back(std::to_string(runs[r].run->number));
    notes.push_back(std::move(note));
  }
  return notes;
}

void Text(plstream& pls, double x, double y, double just, const std::string& text) {
  pls.ptex(x, y, 1, 0, just, text.c_str());
}

// A chosen panel: each quantity in its colour and dash as the live chart has it (whose palette
// and dashes are the figure's, in the same order), headed by the kind of its quantities.
Panel PanelOf(const std::vector<Quantity>& quantities) {
  Panel panel;
  std::vector<chart::Column> columns;
  for (Quantity q : quantities) columns.push_back(*chart::ColumnNamed(QuantityNames[Index(q)]));
  bool oneFamily = true, oneUnit = true;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const chart::Column c = columns[i];
    const chart::LineStyle style = chart::StyleOf(c);
    panel.series.push_back({quantities[i], std::string(chart::NameOf(c)) + " " + std::string(chart::MeaningOf(c)),
                            static_cast<Colour>(style.colour), static_cast<Dash>(style.dash)});
    oneFamily = oneFamily && chart::FamilyOf(c) == chart::FamilyOf(columns[0]);
    oneUnit = oneUnit && chart::UnitOf(chart::FamilyOf(c)) == chart::UnitOf(chart::FamilyOf(columns[0]));
    panel.heading += (i == 0 ? "" : ", ") + std::string(chart::NameOf(c));
  }
  if (columns.empty()) return panel;
  if (oneFamily) panel.heading = chart::HeadingOf(chart::FamilyOf(columns[0]));
  if (oneUnit) panel.axis = chart::UnitOf(chart::FamilyOf(columns[0]));
  return panel;
}

// The figure's panels: the four above, or those chosen.
std::vector<Panel> PanelsOf(const PlotChoice& choice) {
  if (choice.panels.empty()) return {std::begin(Panels), std::end(Panels)};
  std::vector<Panel> out;
  for (const std::vector<Quantity>& quantities : choice.panels) out.push_back(PanelOf(quantities));
  return out;
}

}  // namespace

std::span<const chart::Column> PlottedColumns() {
  static const std::vector<chart::Column> columns = [] {
    std::vector<chart::Column> c;
    for (std::string_view name : QuantityNames) c.push_back(*chart::ColumnNamed(name));
    return c;
  }();
  return columns;
}

std::vector<std::vector<Quantity>> PlottedPanels(const chart::PanelChoice& choice) {
  std::vector<std::vector<Quantity>> out;
  for (const std::vector<chart::Column>& panel : choice) {
    std::vector<Quantity> quantities;
    for (chart::Column c : panel) {
      for (std::size_t q = 0; q < QuantityCount; ++q) {
        if (QuantityNames[q] == chart::NameOf(c)) quantities.push_back(static_cast<Quantity>(q));
      }
    }
    out.push_back(std::move(quantities));
  }
  return out;
}

namespace {

bool Holds(const Panel& panel, Quantity q) {
  for (const Series& s : panel.series) {
    if (s.quantity == q) return true;
  }
  return false;
}

void Draw(plstream& pls, const Page& page, const SessionTrace& trace, const std::vector<Placed>& runs,
          const PlotChoice& choice) {
  const bool overlay = choice.overlay;
  const std::vector<Panel> panels = PanelsOf(choice);
  const int PanelCount = static_cast<int>(panels.size());
  double xmax = 0;
  for (const Placed& p : runs) xmax = std::max(xmax, p.start + static_cast<double>(p.run->steps) * DT);
  if (!(xmax > 0)) xmax = 1;

  // The whole page as a canvas for the title and the notes.
  pls.vpor(0, 1, 0, 1);
  pls.wind(0, 1, 0, 1);
  pls.col0(Ink);
  constexpr double TitleScale = 1.1;
  pls.schr(0, page.charScale * TitleScale);
  const auto titleRoom = static_cast<std::size_t>((PageRight - Left) / TextWidth(1, page.charScale * TitleScale));
  const std::vector<std::string> title = TitleLines(trace.title.empty() ? DefaultTitle() : trace.title, titleRoom);
  for (std::size_t i = 0; i < title.size(); ++i)
    Text(pls, Left, TitleY - TitleLine * static_cast<double>(i), 0, title[i]);
  const double bandTop = TitleY - TitleLine * (static_cast<double>(title.size()) - 1) - 0.034;
  pls.schr(0, page.charScale * NoteScale);
  std::size_t bandLines = 1;
  pls.width(page.lineWidth * 0.6);
  if (overlay) {
    // One line a run: its dash and what was changed before it.
    const double room = (PageRight - Left - 0.06) / TextWidth(1, page.charScale * NoteScale);
    for (std::size_t r = 0; r < runs.size(); ++r) {
      const double y = bandTop - NoteLine * (static_cast<double>(r) + 0.7);
      SetLine(pls, page, Ink, RunDashes[r % 4]);
      const double xs[] = {Left, Left + 0.045}, ys[] = {y + NoteLine * 0.3, y + NoteLine * 0.3};
      pls.line(2, xs, ys);
      SetLine(pls, page, Ink, Dash::Solid);
      Text(pls, Left + 0.055, y, 0, Fit(NoteOf(*runs[r].run, true)[0], static_cast<std::size_t>(room)));
    }
    bandLines = std::max<std::size_t>(1, runs.size());
  } else {
    const std::vector<Note> notes = PlaceNotes(page, runs, xmax);
    for (const Note& n : notes) bandLines = std::max(bandLines, n.lines.size());
    pls.col0(Ink);
    for (const Note& n : notes) {
      for (std::size_t i = 0; i < n.lines.size(); ++i) {
        Text(pls, n.x, bandTop - NoteLine * (static_cast<double>(i) + 0.7), 0, n.lines[i]);
      }
    }
  }
  pls.schr(0, page.charScale);
  const double panelsTop = bandTop - NoteLine * static_cast<double>(bandLines) - 0.012;
  const double height = (panelsTop - Bottom - (PanelCount - 1) * PanelGap) / PanelCount;

  for (int p = 0; p < PanelCount; ++p) {
    const Panel& panel = panels[static_cast<std::size_t>(p)];
    // Overlaid, each run's line of a quantity is its own, in the run's dash.
    std::vector<Line> lines;
    std::vector<std::pair<std::size_t, Dash>> drawn;  // series, dash
    for (std::size_t s = 0; s < panel.series.size(); ++s) {
      if (overlay) {
        for (std::size_t r = 0; r < runs.size(); ++r) {
          lines.push_back(LineOf(runs, panel.series[s].quantity, r));
          drawn.emplace_back(s, RunDashes[r % 4]);
        }
      } else {
        lines.push_back(LineOf(runs, panel.series[s].quantity));
        drawn.emplace_back(s, panel.series[s].dash);
      }
    }
    double lo, hi;
    RangeOf(lines, lo, hi);
    const double y1 = panelsTop - p * (height + PanelGap);
    const double y0 = y1 - height;
    pls.vpor(Left, Right, y0, y1);
    pls.wind(0, xmax, lo, hi);

    pls.width(page.thin * 0.7);
    pls.col0(Grid);
    pls.box("g", 0, 0, "g", 0, 0);
    // Each run's start: a thin grey line through all panels (the notes above say which).
    if (!overlay) {
      pls.width(page.thin);
      pls.col0(Mark);
      for (const Placed& r : runs) {
        if (r.start > 0) pls.join(r.start, lo, r.start, hi);
      }
      // The live adjustments: short ticks from the top of each panel where they happened.
      pls.col0(Ink);
      for (const Placed& r : runs) {
        for (const TraceAdjustment& a : r.run->adjustments) {
          const double x = r.start + static_cast<double>(a.step + 1) * DT;
          pls.join(x, hi, x, hi - (hi - lo) * 0.09);
        }
      }
    }

    pls.width(page.lineWidth);
    for (std::size_t k = 0; k < lines.size(); ++k) {
      SetLine(pls, page, panel.series[drawn[k].first].colour, drawn[k].second);
      DrawLine(pls, lines[k]);
    }
    SetLine(pls, page, Ink, Dash::Solid);

    pls.width(page.thin);
    pls.col0(Ink);
    // Times in plain decimals, never with an exponent apart from the numbers.
    pls.box(p == PanelCount - 1 ? "bcfnst" : "bcst", 0, 0, "bcnstv", 0, 0);
    pls.mtex("l", 4.4, 0.5, 0.5, panel.axis.c_str());
    if (p == PanelCount - 1) pls.mtex("b", 3.2, 0.5, 0.5, overlay ? "time from the run's start (min)" : "time (min)");

    // The legend, beside its panel.
    pls.vpor(LegendLeft, PageRight, y0, y1);
    pls.wind(0, 1, 0, 1);
    const bool svpOnRap =
        Holds(panel, Quantity::SVP) && Holds(panel, Quantity::RAP) && SameLine(runs, Quantity::SVP, Quantity::RAP);
    const double spacing =
        std::min(0.2, 0.95 / (static_cast<double>(panel.series.size()) + 1.5 + (svpOnRap ? 0.75 : 0)));
    pls.col0(Ink);
    pls.ptex(0.0, 0.9, 1, 0, 0, panel.heading.c_str());
    double y = 0.9 - spacing * 0.15;
    for (std::size_t k = 0; k < panel.series.size(); ++k) {
      const Series& s = panel.series[k];
      y -= spacing;
      const double xs[] = {0.0, 0.13}, ys[] = {y, y};
      pls.width(page.lineWidth);
      SetLine(pls, page, s.colour, overlay ? Dash::Solid : s.dash);
      pls.line(2, xs, ys);
      SetLine(pls, page, Ink, Dash::Solid);
      pls.ptex(0.16, y, 1, 0, 0, s.label.c_str());
      if (s.quantity == Quantity::SVP && svpOnRap) {
        // One line hides the other: the venous resistance is 0, so no pressure falls across it.
        y -= spacing * 0.75;
        pls.schr(0, page.charScale * NoteScale);
        pls.ptex(0.16, y + spacing * 0.05, 1, 0, 0, "lies on RAP (R sys vein 0)");
        pls.schr(0, page.charScale);
      }
    }
  }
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

bool PlaceRuns(const SessionTrace& trace, const PlotChoice& choice, std::vector<Placed>& placed, std::string& error) {
  placed.clear();
  const auto& runs = trace.runs();
  auto chosen = [&](long n) {
    for (const RunRange& r : choice.runs) {
      if (n >= r.first && n <= r.last) return true;
    }
    return false;
  };
  for (const RunRange& r : choice.runs) {
    if (r.first > static_cast<long>(runs.size())) {
      error = "--plot-runs: the session has no run " + std::to_string(r.first) + " (it has " +
              std::to_string(runs.size()) + ")";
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
  if (!PlaceRuns(trace, choice, runs, error)) {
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
