#include "frontends/terminal/chart_cells.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace frontends::terminal {

namespace {

std::uint32_t Rgb(chart::Colour c) {
  const chart::Rgb rgb = chart::RgbOf(c);
  return static_cast<std::uint32_t>(rgb.r) << 16 | static_cast<std::uint32_t>(rgb.g) << 8 | rgb.b;
}

// The next character of UTF-8 text at `at`, which moves past it.
char32_t NextCharacter(const std::string& s, std::size_t& at) {
  const auto c = static_cast<unsigned char>(s[at++]);
  if (c < 0x80) return c;
  const int more = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : 1;
  char32_t ch = c & (0x3F >> more);
  for (int i = 0; i < more && at < s.size(); ++i) ch = ch << 6 | (static_cast<unsigned char>(s[at++]) & 0x3F);
  return ch;
}

// The cells UTF-8 text takes (in ASCII, an arrow takes two).
int Length(const std::string& s, bool ascii) {
  int n = 0;
  for (const char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  for (std::size_t at = s.find("\u2192"); ascii && at != std::string::npos; at = s.find("\u2192", at + 1)) ++n;
  return n;
}

// A scale's number in at most four characters.
std::string Short(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.4g", v);
  std::string s = buffer;
  if (s.size() > 4) {
    std::snprintf(buffer, sizeof buffer, "%.0f", v);
    s = buffer;
  }
  return s;
}

// A current value as the readouts write it, to one decimal.
std::string Reading(float v) {
  if (!std::isfinite(v)) return "--";
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.1f", static_cast<double>(v));
  return buffer;
}

// The most rows at the top of the first panel that the marks' labels take.
constexpr int MostLabelRows = 3;

// The row (of `rows`) where a label of its mark's column `line` fits whole: right of its line,
// else ending at it, else across it to the right edge, on the first row where it meets no
// other label (`free`: each row's first column not yet written); `column` is set to where it
// starts. -1 where it fits nowhere.
int Place(const std::string& label, int line, const int free[], int rows, int columns, bool ascii, int& column) {
  const int length = Length(label, ascii);
  for (int r = 0; r < rows; ++r) {
    for (const int c : {line + 1, line - length, columns - length}) {
      if (c >= free[r] && c >= 0 && c + length <= columns) {
        column = c;
        return r;
      }
    }
  }
  return -1;
}

}  // namespace

// Dots over cells, each cell's dots in one colour (the last drawn there).
struct ChartCells::Grid {
  int columns, rows, across, down;
  std::vector<std::uint8_t> mask;
  std::vector<std::uint32_t> ink;

  Grid(int c, int r, bool ascii)
      : columns(c),
        rows(r),
        across(ascii ? 1 : 2),
        down(ascii ? 3 : 4),
        mask(static_cast<std::size_t>(c * r)),
        ink(mask.size()) {}
  int width() const { return columns * across; }
  int height() const { return rows * down; }
  void set(int x, int y, std::uint32_t colour) {
    if (x < 0 || y < 0 || x >= width() || y >= height()) return;
    const auto cell = static_cast<std::size_t>(y / down * columns + x / across);
    // Braille's dots, column by column: 1 2 3 7 down the left, 4 5 6 8 down the right.
    static constexpr std::uint8_t Braille[2][4] = {{0x01, 0x02, 0x04, 0x40}, {0x08, 0x10, 0x20, 0x80}};
    mask[cell] |= across == 2 ? Braille[x % 2][y % 4] : static_cast<std::uint8_t>(1 << (y % 3));
    ink[cell] = colour;
  }
  // A vertical run of dots from y0 to y1 (either way round).
  void run(int x, int y0, int y1, std::uint32_t colour) {
    for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y) set(x, y, colour);
  }
  char32_t symbol(std::size_t cell) const {
    const std::uint8_t m = mask[cell];
    if (m == 0) return U' ';
    if (across == 2) return static_cast<char32_t>(0x2800 + m);
    static constexpr char Marks[8] = {' ', '\'', '-', '"', '.', ':', '=', '|'};
    return static_cast<unsigned char>(Marks[m & 7]);
  }
};

int ChartCells::text(CellFrame& frame, int row, int column, int width, const std::string& s, std::uint32_t rgb) const {
  const std::uint32_t fg = colour(rgb), bg = colour(Rgb(chart::Colour::Ground));
  int used = 0;
  for (std::size_t at = 0; at < s.size() && used < width;) {
    char32_t ch = NextCharacter(s, at);
    if (ascii_ && ch >= 0x80) {
      // Without UTF-8, the arrow of a change and the minus of a key in ASCII.
      if (ch == U'\u2192' && used + 2 <= width) {
        frame.at(row, column + used++) = Cell{U'-', fg, bg};
        ch = U'>';
      } else {
        ch = ch == U'\u2212' ? U'-' : U'?';
      }
    }
    if (ch < 0x20) ch = U' ';
    frame.at(row, column + used++) = Cell{ch, fg, bg};
  }
  return used;
}

void ChartCells::marks(const chart::ChartModel& model, Grid& grid) const {
  const std::uint32_t grey = colour(Rgb(chart::Colour::Mark));
  for (const chart::ChartMark& m : model.marks()) {
    const std::uint64_t at = m.kind == chart::MarkKind::RunStart ? m.step : m.step + 1;
    if (at < model.windowStart() || at > model.windowStart() + model.windowSteps()) continue;
    const int x =
        static_cast<int>((at - model.windowStart()) * static_cast<std::uint64_t>(grid.width()) / model.windowSteps());
    // A run start through the whole panel; a live key as a tick from its top.
    grid.run(x, 0, m.kind == chart::MarkKind::RunStart ? grid.height() - 1 : grid.down - 1, grey);
  }
}

void ChartCells::labels(const chart::ChartModel& model, const CellArea& plot, CellFrame& frame) const {
  // Each mark's label on one of the top rows of the first panel (two, three where the panel is
  // tall): right of its line where it fits there, else ending at it, on the first row where it
  // meets no other label.
  const int width = plot.columns * (ascii_ ? 1 : 2);
  const int rows = std::min(plot.rows, plot.rows >= 12 ? MostLabelRows : 2);
  int free[MostLabelRows] = {0, 0, 0};  // each row's first column not yet written
  for (const chart::ChartMark& m : model.marks()) {
    const std::uint64_t at = m.kind == chart::MarkKind::RunStart ? m.step : m.step + 1;
    if (at < model.windowStart() || at > model.windowStart() + model.windowSteps()) continue;
    const int x =
        static_cast<int>((at - model.windowStart()) * static_cast<std::uint64_t>(width) / model.windowSteps());
    const int line = x / (ascii_ ? 1 : 2);
    // The whole label; else what changed without the run's number ("loop OFF → CLOSED").
    std::string label = m.label;
    int column = 0;
    int row = Place(label, line, free, rows, plot.columns, ascii_, column);
    const std::size_t colon = m.label.find(": ");
    if (row < 0 && colon != std::string::npos) {
      label = m.label.substr(colon + 2);
      row = Place(label, line, free, rows, plot.columns, ascii_, column);
    }
    if (row < 0) {
      // Nowhere whole: cut at the edge, on the row with the most room.
      row = static_cast<int>(std::min_element(free, free + rows) - free);
      column = std::max(free[row], line + 1);
      if (column >= plot.columns) continue;
    }
    free[row] =
        column +
        text(frame, plot.row + row, plot.column + column, plot.columns - column, label, Rgb(chart::Colour::Ink)) + 1;
  }
}

void ChartCells::panel(const chart::ChartModel& model, const chart::ChartPanel& p, const CellArea& area,
                       CellFrame& frame) {
  const std::uint32_t ink = Rgb(chart::Colour::Ink);
  // The heading, and under it the current values at the right in their lines' colours.
  text(frame, area.row, area.column, area.columns, p.heading + (p.unit.empty() ? "" : ", " + std::string(p.unit)), ink);
  int right = area.columns;
  for (auto s = p.series.rbegin(); s != p.series.rend(); ++s) {
    const std::string value = std::string(chart::NameOf(s->column)) + " " + Reading(s->current());
    const int at = right - static_cast<int>(value.size());
    if (at < 0) break;
    text(frame, area.row + 1, area.column + at, static_cast<int>(value.size()), value, Rgb(s->style.colour));
    right = at - 2;
  }
  if (area.rows < 4) return;
  // The scale at the left, the lines in the rest.
  constexpr int Margin = 5;
  const CellArea plot{area.row + 2, area.column + Margin, area.rows - 2, area.columns - Margin};
  text(frame, plot.row, area.column, Margin - 1, Short(p.scale.hi()), ink);
  text(frame, plot.row + plot.rows - 1, area.column, Margin - 1, Short(p.scale.lo()), ink);
  Grid grid(plot.columns, plot.rows, ascii_);
  marks(model, grid);
  for (const chart::ChartSeries& s : p.series) line(model, p.scale, s, grid);
  const std::uint32_t bg = colour(Rgb(chart::Colour::Ground));
  for (int r = 0; r < plot.rows; ++r) {
    for (int col = 0; col < plot.columns; ++col) {
      const auto cell = static_cast<std::size_t>(r * plot.columns + col);
      frame.at(plot.row + r, plot.column + col) = Cell{grid.symbol(cell), grid.ink[cell], bg};
    }
  }
}

void ChartCells::line(const chart::ChartModel& model, const chart::GrowingScale& scale, const chart::ChartSeries& s,
                      Grid& grid) const {
  const double lo = scale.lo(), span = std::max(scale.hi() - lo, 1e-9);
  const std::uint32_t c = colour(Rgb(s.style.colour));
  int lastY = -1;
  for (std::size_t i = 0; i < s.values.size(); ++i) {
    const float v = s.values[i];
    if (!std::isfinite(v)) {
      lastY = -1;  // a gap in the line
      continue;
    }
    const int x = static_cast<int>(i * static_cast<std::size_t>(grid.width()) / model.windowSteps());
    const double at = (std::clamp(static_cast<double>(v), lo, lo + span) - lo) / span;
    const int y = grid.height() - 1 - static_cast<int>(std::lround(at * (grid.height() - 1)));
    // From the last point to this one, so that a steep stretch stays one line.
    grid.run(x, lastY >= 0 ? lastY : y, y, c);
    lastY = y;
  }
}

bool ChartCells::draw(const chart::ChartModel& model, const CellArea& area, CellFrame& frame) {
  if (drawn_ && area == area_ && model.version() == version_) return false;
  drawn_ = true;
  area_ = area;
  version_ = model.version();
  const Cell ground{U' ', colour(Rgb(chart::Colour::Ink)), colour(Rgb(chart::Colour::Ground))};
  for (int r = 0; r < area.rows; ++r) {
    for (int c = 0; c < area.columns; ++c) frame.at(area.row + r, area.column + c) = ground;
  }
  // A column of the ground on either side, the panels between, down to the screen's foot (a
  // lesson's caption has its own rows under the screen and the chart, the whole width across).
  const CellArea inner{area.row, area.column + 1, area.rows, area.columns - 2};
  const auto count = static_cast<int>(model.panels().size());
  if (count == 0 || inner.rows < 2 * count || inner.columns < 10) return true;
  const int each = inner.rows / count;
  for (int i = 0; i < count; ++i) {
    const CellArea p{inner.row + i * each, inner.column, each - 1, inner.columns};
    panel(model, model.panels()[static_cast<std::size_t>(i)], p, frame);
    if (i == 0 && p.rows >= 4) labels(model, CellArea{p.row + 2, p.column + 5, p.rows - 2, p.columns - 5}, frame);
  }
  return true;
}

}  // namespace frontends::terminal
