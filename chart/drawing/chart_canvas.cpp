#include "chart/drawing/chart_canvas.h"

#include <cairo.h>
#include <plplot/plstream.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace chart::drawing {

namespace {

constexpr std::uint64_t Never = ~std::uint64_t{0};
constexpr std::size_t LabelRows = 3;  // the marks' labels, staggered so that neighbours stay apart
constexpr double CharWidth = 0.6;  // of the lettering's height, an average for its proportional font

// PLplot's dash patterns of the figure, in micrometres of its page.
struct Pattern {
  PLINT count;
  PLINT mark[2], space[2];
};
constexpr Pattern Patterns[] = {{0, {0, 0}, {0, 0}},
                                {1, {9000, 0}, {5000, 0}},
                                {1, {1500, 0}, {4000, 0}},
                                {2, {9000, 1500}, {4000, 4000}}};

// A value as the column beside the panels writes it: as many decimals as a reading needs.
std::string ValueText(float v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
  char text[32];
  const double a = std::fabs(static_cast<double>(v));
  std::snprintf(text, sizeof text, a >= 100 ? "%.0f" : a >= 10 ? "%.1f" : "%.2f", static_cast<double>(v));
  return text;
}

// Characters of a UTF-8 text (an arrow is one).
std::size_t Characters(const std::string& text) {
  std::size_t n = 0;
  for (unsigned char c : text) n += (c & 0xC0) != 0x80;
  return n;
}

// The first `chars` characters of a UTF-8 text.
std::string Cut(const std::string& text, std::size_t chars) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && n++ == chars) return text.substr(0, i);
  }
  return text;
}

// The smallest rectangle holding both (an empty one holds nothing).
Rect Union(const Rect& a, const Rect& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

// Where things go, in pixels from the top left.
struct Geometry {
  double charPx = 14;  // the lettering's height
  Rect labels;  // the band of the marks' labels, above the panels
  std::vector<Rect> boxes;  // each panel's plot
  std::vector<Rect> values;  // beside each, its current values
};

struct ChartCanvas::Drawing {
  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;
  plstream* pls = nullptr;
  Geometry g;
  std::uint64_t version = Never, frameVersion = Never;
  std::uint64_t pointsDrawn = 0;  // of every series, from the window's start
  std::size_t marksDrawn = 0;
  std::vector<double> labelEnds = std::vector<double>(LabelRows, -1e9);  // each row's last label's right end
  std::vector<std::string> valueTexts;  // as the column beside the panels shows them
  std::vector<Rect> areas;  // what the last drawing changed
  bool wasShown = false;

  ~Drawing() {
    delete pls;
    if (cr) cairo_destroy(cr);
    if (surface) cairo_surface_destroy(surface);
  }

  // PLplot's viewport over a rectangle of pixels, in world units lo..hi across and down.
  void over(const Rect& r, double x0, double x1, double y0, double y1) {
    const double W = cairo_image_surface_get_width(surface), H = cairo_image_surface_get_height(surface);
    pls->vpor(r.x / W, (r.x + r.w) / W, 1 - (r.y + r.h) / H, 1 - r.y / H);
    pls->wind(x0, x1, y0, y1);
  }
  // Paints a rectangle of pixels with the ground, whatever transformation PLplot has left.
  void fill(const Rect& r) {
    const Rgb c = RgbOf(Colour::Ground);
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_reset_clip(cr);
    cairo_set_source_rgb(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0);
    cairo_rectangle(cr, r.x, r.y, r.w, r.h);
    cairo_fill(cr);
    cairo_restore(cr);
  }
  void style(LineStyle s, double width) {
    pls->col0(static_cast<PLINT>(s.colour));
    const Pattern& p = Patterns[static_cast<int>(s.dash)];
    if (p.count == 0) {
      pls->lsty(1);
    } else {
      pls->styl(p.count, p.mark, p.space);
    }
    pls->width(width);
  }

  void layOut(const ChartModel& m, int width, int height);
  void frame(const ChartModel& m);
  void panelFrame(const ChartModel& m, std::size_t p);
  // The pixels it drew over.
  Rect lines(const ChartModel& m, std::uint64_t from);
  void marks(const ChartModel& m, std::size_t from);
  // Adds the pixels it drew over to `areas`.
  void values(const ChartModel& m);
  double xOf(const ChartModel& m, std::uint64_t step) const;
};

ChartCanvas::ChartCanvas(int width, int height)
    : width_(std::max(width, 1)), height_(std::max(height, 1)), d_(std::make_unique<Drawing>()) {
  d_->surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width_, height_);
  d_->cr = cairo_create(d_->surface);
  d_->pls = new plstream();
  d_->pls->sdev("extcairo");
  d_->pls->spage(0, 0, width_, height_, 0, 0);
  std::vector<PLINT> r, g, b;
  for (int c = 0; c < ColourCount; ++c) {
    const Rgb rgb = RgbOf(static_cast<Colour>(c));
    r.push_back(rgb.r);
    g.push_back(rgb.g);
    b.push_back(rgb.b);
  }
  d_->pls->scmap0(r.data(), g.data(), b.data(), ColourCount);
  d_->pls->init();
  d_->pls->cmd(PLESC_DEVINIT, d_->cr);
  d_->pls->adv(0);
  d_->fill({0, 0, width_, height_});
}

ChartCanvas::~ChartCanvas() = default;

const std::uint32_t* ChartCanvas::pixels() const {
  cairo_surface_flush(d_->surface);
  return reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(d_->surface));
}

int ChartCanvas::stride() const { return cairo_image_surface_get_stride(d_->surface) / 4; }

bool ChartCanvas::behind(const ChartModel& model) const {
  return model.version() != d_->version || model.shown() != d_->wasShown;
}

Rect ChartCanvas::draw(const ChartModel& model) {
  Drawing& d = *d_;
  d.areas.clear();
  if (!behind(model)) return {};
  d.version = model.version();
  d.wasShown = model.shown();
  if (!model.shown()) return {};
  const Rect all{0, 0, width_, height_};
  if (model.frameVersion() != d.frameVersion || d.g.boxes.size() != model.panels().size()) {
    d.frameVersion = model.frameVersion();
    d.layOut(model, width_, height_);
    d.frame(model);
    d.areas = {all};
    return all;
  }
  d.areas.push_back(d.lines(model, d.pointsDrawn));
  d.values(model);
  if (d.marksDrawn != model.marks().size()) {
    d.marks(model, d.marksDrawn);
    d.areas = {all};  // a line through the panels, a label above them
  }
  cairo_surface_flush(d.surface);
  std::erase_if(d.areas, [](const Rect& r) { return r.empty(); });
  Rect changed;
  for (const Rect& r : d.areas) changed = Union(changed, r);
  return changed;
}

const std::vector<Rect>& ChartCanvas::changedAreas() const { return d_->areas; }

// The lettering follows the room's size; the panels share what the labels and the time axis
// leave.
void ChartCanvas::Drawing::layOut(const ChartModel& m, int width, int height) {
  g = Geometry{};
  g.charPx = std::clamp(std::min(height / 45.0, width / 30.0), 9.0, 18.0);
  const double c = g.charPx;
  const int left = static_cast<int>(c * 3.6), right = static_cast<int>(c * 7.2);
  const int labelBand = static_cast<int>(c * (0.6 + 1.35 * LabelRows));
  const int axis = static_cast<int>(c * 2.6), heading = static_cast<int>(c * 1.7), gap = static_cast<int>(c * 0.5);
  g.labels = {left, 0, width - left - right, labelBand};
  const int n = static_cast<int>(std::max<std::size_t>(m.panels().size(), 1));
  const int room = height - labelBand - axis - n * (heading + gap);
  const int each = std::max(room / n, 1);
  int y = labelBand;
  for (int p = 0; p < n; ++p) {
    y += heading;
    g.boxes.push_back({left, y, width - left - right, each});
    g.values.push_back({width - right, y - heading, right, each + heading});
    y += each + gap;
  }
  // PLplot's character height is in millimetres of a 72 dpi page.
  pls->schr(c / 72.0 * 25.4 * 0.6, 1.0);
}

double ChartCanvas::Drawing::xOf(const ChartModel& m, std::uint64_t step) const {
  return ChartModel::MinutesAt(step) - ChartModel::MinutesAt(m.windowStart());
}

void ChartCanvas::Drawing::frame(const ChartModel& m) {
  fill({0, 0, cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface)});
  for (std::size_t p = 0; p < m.panels().size(); ++p) panelFrame(m, p);
  labelEnds.assign(LabelRows, -1e9);
  valueTexts.clear();
  marks(m, 0);
  lines(m, 0);
  values(m);
  cairo_surface_flush(surface);
}

// A panel's box with its grid, scale, heading and unit; the time axis under the last.
void ChartCanvas::Drawing::panelFrame(const ChartModel& m, std::size_t p) {
  const ChartPanel& panel = m.panels()[p];
  const bool last = p + 1 == m.panels().size();
  const double span = ChartModel::MinutesAt(m.windowSteps());
  over(g.boxes[p], 0, span, panel.scale.lo(), panel.scale.hi());
  style({Colour::Grid, Dash::Solid}, 1);
  pls->box("g", 0, 0, "g", panel.scale.tick(), 0);
  style({Colour::Ink, Dash::Solid}, 1);
  pls->box(last ? "bcnst" : "bcst", 0, 0, "bcnstv", panel.scale.tick(), 0);
  const std::string heading = panel.unit.empty() ? panel.heading : panel.heading + " (" + std::string(panel.unit) + ")";
  pls->mtex("t", 0.8, 0.0, 0.0, heading.c_str());
  if (last) {
    char axis[64];
    std::snprintf(axis, sizeof axis, "time (min) from %.2f", ChartModel::MinutesAt(m.windowStart()));
    pls->mtex("b", 2.6, 0.5, 0.5, axis);
  }
}

// The lines from point `from` on (one back, to join what was drawn), broken where a value is
// not a number.
Rect ChartCanvas::Drawing::lines(const ChartModel& m, std::uint64_t from) {
  const std::uint64_t held = m.stepsHeld();
  const std::uint64_t first = from > 0 ? from - 1 : 0;
  const double span = ChartModel::MinutesAt(m.windowSteps());
  std::vector<double> xs, ys;
  for (std::size_t p = 0; p < m.panels().size(); ++p) {
    const ChartPanel& panel = m.panels()[p];
    over(g.boxes[p], 0, span, panel.scale.lo(), panel.scale.hi());
    for (const ChartSeries& s : panel.series) {
      style(s.style, 2);
      xs.clear();
      ys.clear();
      for (std::uint64_t i = first; i <= held && i < s.values.size() + 1; ++i) {
        const bool end = i == held || i == s.values.size();
        const float v = end ? NAN : s.values[static_cast<std::size_t>(i)];
        if (std::isfinite(v)) {
          xs.push_back(xOf(m, m.windowStart() + i + 1));
          ys.push_back(v);
          continue;
        }
        if (xs.size() > 1) pls->line(static_cast<PLINT>(xs.size()), xs.data(), ys.data());
        if (xs.size() == 1) pls->join(xs[0], ys[0], xs[0], ys[0]);
        xs.clear();
        ys.clear();
      }
    }
  }
  pls->lsty(1);
  pointsDrawn = held;
  // Across the panels, from the first point drawn to the last, a line's width either side.
  if (g.boxes.empty()) return {};
  const Rect& top = g.boxes.front();
  const double x0 = top.x + xOf(m, m.windowStart() + first + 1) / span * top.w;
  const double x1 = top.x + xOf(m, m.windowStart() + std::max(held, first + 1)) / span * top.w;
  const int margin = 4;
  const int left = std::max(0, static_cast<int>(x0) - margin);
  const int right = std::min(cairo_image_surface_get_width(surface), static_cast<int>(x1) + margin + 1);
  const int y0 = std::max(0, top.y - margin);
  const int y1 = std::min(cairo_image_surface_get_height(surface), g.boxes.back().y + g.boxes.back().h + margin);
  return {left, y0, right - left, y1 - y0};
}

// The marks from `from` on: a run's start a grey line through every panel, a live key a short
// tick from each panel's top, as the figure has them; each labelled in the band above, in the
// first of the staggered rows where it does not run into its neighbour.
void ChartCanvas::Drawing::marks(const ChartModel& m, std::size_t from) {
  const double span = ChartModel::MinutesAt(m.windowSteps());
  for (std::size_t k = from; k < m.marks().size(); ++k) {
    const ChartMark& mark = m.marks()[k];
    const bool start = mark.kind == MarkKind::RunStart;
    const double x = xOf(m, mark.step + (start ? 0 : 1));
    for (std::size_t p = 0; p < m.panels().size(); ++p) {
      const GrowingScale& s = m.panels()[p].scale;
      over(g.boxes[p], 0, span, s.lo(), s.hi());
      style({start ? Colour::Mark : Colour::Ink, Dash::Solid}, start ? 1.5 : 1.5);
      pls->join(x, s.hi(), x, start ? s.lo() : s.hi() - (s.hi() - s.lo()) * 0.09);
    }
    const double px = g.labels.x + x / span * g.labels.w;
    // A run of the same key makes one label.
    const bool repeated = k > 0 && m.marks()[k - 1].label == mark.label &&
                          (x - xOf(m, m.marks()[k - 1].step + 1)) / span * g.labels.w < g.charPx * 3;
    if (repeated) continue;
    // The first row with room at the mark, else the row that ends first, the label moved on
    // past its neighbour.
    std::size_t row = 0;
    while (row < LabelRows && labelEnds[row] > px) ++row;
    if (row == LabelRows)
      row = static_cast<std::size_t>(std::min_element(labelEnds.begin(), labelEnds.end()) - labelEnds.begin());
    const double at = std::max(px, labelEnds[row]);
    const double room = g.labels.x + g.labels.w + g.values.front().w - at;
    const std::size_t chars = static_cast<std::size_t>(std::max(0.0, room / (g.charPx * CharWidth)));
    const std::string label = Cut(mark.label, chars);
    labelEnds[row] = at + static_cast<double>(Characters(label)) * g.charPx * CharWidth + g.charPx * 0.8;
    over({0, 0, cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface)}, 0,
         cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface), 0);
    style({start ? Colour::Ink : Colour::Mark, Dash::Solid}, 1);
    pls->ptex(at + 2, g.charPx * (1.35 * static_cast<double>(row) + 1.3), 1, 0, 0, label.c_str());
  }
  marksDrawn = m.marks().size();
}

// Beside each panel, its quantities' names in their colours and dashes, with their current
// values: the reading a class is pointed at. Written again only when a reading changed.
void ChartCanvas::Drawing::values(const ChartModel& m) {
  std::vector<std::string> texts;
  for (const ChartPanel& panel : m.panels()) {
    for (const ChartSeries& s : panel.series)
      texts.push_back(std::string(NameOf(s.column)) + " " + ValueText(s.current()));
  }
  if (texts == valueTexts) return;
  valueTexts = texts;
  const int W = cairo_image_surface_get_width(surface), H = cairo_image_surface_get_height(surface);
  std::size_t k = 0;
  for (std::size_t p = 0; p < m.panels().size(); ++p) {
    const Rect& r = g.values[p];
    // The lines of text only, the rest of the column left as it is.
    const int used = static_cast<int>(g.charPx * (0.6 + 1.35 * static_cast<double>(m.panels()[p].series.size())));
    const Rect text{r.x, g.boxes[p].y, r.w, std::min(used, r.y + r.h - g.boxes[p].y)};
    fill(text);
    areas.push_back(text);
    over({0, 0, W, H}, 0, W, H, 0);
    double y = g.boxes[p].y + g.charPx * 0.2;
    for (const ChartSeries& s : m.panels()[p].series) {
      const double x0 = r.x + g.charPx * 0.5, x1 = x0 + g.charPx * 1.6;
      style(s.style, 2);
      pls->join(x0, y + g.charPx * 0.55, x1, y + g.charPx * 0.55);
      pls->lsty(1);
      style({Colour::Ink, Dash::Solid}, 1);
      pls->ptex(x1 + g.charPx * 0.3, y + g.charPx * 0.95, 1, 0, 0, texts[k++].c_str());
      y += g.charPx * 1.35;
    }
  }
}

}  // namespace chart::drawing
