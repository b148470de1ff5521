#include "frontends/terminal/picture_cells.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <optional>

#include "frontends/terminal/glyph_match.h"
#include "machine/screen_render.h"

namespace frontends::terminal {

namespace {

using machine::Adapter;

bool Wide(const Adapter& a) { return a.mode() == machine::ScreenMode::Graphics640; }
int TextColumns(const Adapter& a) { return Wide(a) ? 80 : 40; }
int ScreenWidth(const Adapter& a) { return Wide(a) ? 640 : 320; }

int PixelOf(const Adapter::Video& v, bool wide, int x, int y) {
  if (wide) return v[Adapter::rowByte(y, x / 8)] >> (7 - x % 8) & 1;
  return v[Adapter::rowByte(y, x / 4)] >> (6 - 2 * (x % 4)) & 3;
}

// A text cell changed when enough of them change at once that the background was drawn anew.
constexpr int ManyChanged = 200;

// Calls `f(row, column)` for each text cell that holds part of the figure.
template <class F>
void EachTextCell(const SmallFigure& figure, F f) {
  for (int r = figure.y / 8; r <= (figure.y + 4) / 8; ++r) {
    for (int c = figure.x / 8; c <= (figure.x + 2) / 8; ++c)
      f(static_cast<std::size_t>(r), static_cast<std::size_t>(c));
  }
}

}  // namespace

void PictureCells::readTextCell(const Adapter& a, int textRow, int textColumn) {
  TextGlyph& g = glyphs_[static_cast<std::size_t>(textRow)][static_cast<std::size_t>(textColumn)];
  g = TextGlyph{};
  const bool wide = Wide(a);
  // Which pixel values the cell holds, and the pattern of each.
  std::array<std::uint64_t, 4> pattern{};
  for (int y = 0; y < 8; ++y) {
    // The cell's pixel row: one byte of the video buffer at 640 across, two at 320.
    const std::size_t at = Adapter::rowByte(8 * textRow + y, wide ? textColumn : 2 * textColumn);
    const unsigned row = wide ? a.video()[at] : static_cast<unsigned>(a.video()[at]) << 8 | a.video()[at + 1];
    for (int x = 0; x < 8; ++x) {
      const unsigned v = wide ? row >> (7 - x) & 1 : row >> (14 - 2 * x) & 3;
      pattern[v] |= std::uint64_t{1} << (63 - (8 * y + x));
    }
  }
  int first = -1, second = -1, count = 0;
  for (int v = 0; v < 4; ++v) {
    if (pattern[static_cast<std::size_t>(v)] == 0) continue;
    ++count;
    (first < 0 ? first : second) = v;
  }
  if (count != 2) return;
  const unsigned char likely = a.cell(textRow + 1, textColumn + 1);
  // The text's own colour is the one whose pattern is a glyph; the character written there
  // decides first, then the one of fewer pixels.
  int ink = first, paper = second;
  const std::uint64_t pf = pattern[static_cast<std::size_t>(first)];
  const std::uint64_t ps = pattern[static_cast<std::size_t>(second)];
  if (GlyphPattern(likely) == ps || (GlyphPattern(likely) != pf && std::popcount(ps) < std::popcount(pf))) {
    std::swap(ink, paper);
  }
  std::optional<unsigned char> ch = MatchGlyph(pattern[static_cast<std::size_t>(ink)], likely);
  if (!ch) {
    std::swap(ink, paper);
    ch = MatchGlyph(pattern[static_cast<std::size_t>(ink)], likely);
  }
  if (ch) g = TextGlyph{*ch, static_cast<std::uint8_t>(ink), static_cast<std::uint8_t>(paper)};
}

int PictureCells::sample(const Adapter& a, int x, int y) const {
  const TextGlyph& g = glyphs_[static_cast<std::size_t>(y / 8)][static_cast<std::size_t>(x / 8)];
  // The pixels of a character shown as one are read as its background, so that the cells
  // around it do not show bits of it.
  if (g.ch != 0) return g.paper;
  if (!figureCells_[static_cast<std::size_t>(y / 8)][static_cast<std::size_t>(x / 8)])
    return PixelOf(a.video(), Wide(a), x, y);
  for (const SmallFigure& f : figures_) {
    if (x >= f.x && x < f.x + 3 && y >= f.y && y < f.y + 5) return f.paper;
  }
  return PixelOf(a.video(), Wide(a), x, y);
}

Cell PictureCells::cellAt(const Adapter& a, int row, int column) {
  const auto colour = [&](int v) { return terminalColours_[static_cast<std::size_t>(v)]; };
  const int figure = figureAt_[static_cast<std::size_t>(row * area_.columns + column)];
  if (figure >= 0) {
    const SmallFigure& f = figures_[static_cast<std::size_t>(figure)];
    return Cell{static_cast<char32_t>(f.ch), colour(f.ink), colour(f.paper)};
  }
  const int textRow = down_.ownText[static_cast<std::size_t>(row)];
  const int textColumn = across_.ownText[static_cast<std::size_t>(column)];
  const TextGlyph& g = glyphs_[static_cast<std::size_t>(textRow)][static_cast<std::size_t>(textColumn)];
  if (g.ch != 0) {
    if (down_.middleOf[static_cast<std::size_t>(textRow)] == row &&
        across_.middleOf[static_cast<std::size_t>(textColumn)] == column) {
      return Cell{g.ch, colour(g.ink), colour(g.paper)};
    }
    return Cell{U' ', colour(g.paper), colour(g.paper)};
  }
  if (ascii_ && besideCharacter(row, column)) {
    return Cell{U' ', colour(0), colour(0)};
  }
  // A piece of the picture: chafa chooses the cell from its pixels, keyed by them.
  const bool wide = Wide(a);
  const int w = across_.samples, h = down_.samples;
  const int bits = wide ? 1 : 2;
  std::array<int, 64> values{};
  std::uint64_t key = 0;
  bool one = true;
  if (row < exactRows_ && !figureCells_[static_cast<std::size_t>(textRow)][static_cast<std::size_t>(textColumn)]) {
    // Each terminal cell is one byte of the video buffer a pixel row: the key is those bytes,
    // as the samples would make it.
    const int byteColumn = wide ? textColumn : 2 * textColumn + column % 2;
    for (int v = 0; v < h; ++v) key = key << 8 | a.video()[Adapter::rowByte(8 * textRow + v, byteColumn)];
    if (const Cell* known = symbols_.find(key)) return *known;
  }
  for (int v = 0; v < h; ++v) {
    const int y = down_.at[static_cast<std::size_t>(row * h + v)];
    for (int u = 0; u < w; ++u) {
      const int value = sample(a, across_.at[static_cast<std::size_t>(column * w + u)], y);
      values[static_cast<std::size_t>(v * w + u)] = value;
      one = one && value == values[0];
      key = key << bits | static_cast<std::uint64_t>(value);
    }
  }
  if (one && (depth_ != ColourDepth::None || values[0] == 0)) return Cell{U' ', colour(values[0]), colour(values[0])};
  if (const Cell* known = symbols_.find(key)) return *known;
  std::array<std::uint32_t, 64> rgb{};
  for (int i = 0; i < w * h; ++i) {
    rgb[static_cast<std::size_t>(i)] = colours_[static_cast<std::size_t>(values[static_cast<std::size_t>(i)])];
  }
  return symbols_.add(key, rgb.data(), w, h);
}

void PictureCells::findFigures(const Adapter& a, bool everywhere) {
  const bool wide = Wide(a);
  const int width = ScreenWidth(a);
  const Adapter::Video& video = a.video();
  const auto pixel = [&](int x, int y) {
    if (x < 0 || y < 0 || x >= width || y >= Adapter::Height) return -1;
    return PixelOf(video, wide, x, y);
  };
  std::vector<SmallFigure> now;
  if (everywhere) {
    const auto free = [&](int x, int y) {
      return glyphs_[static_cast<std::size_t>(y / 8)][static_cast<std::size_t>(x / 8)].ch == 0;
    };
    // The whole screen is read many times over: its pixel values first, one byte each.
    std::vector<std::int8_t> values(static_cast<std::size_t>(width * Adapter::Height));
    for (int y = 0; y < Adapter::Height; ++y) {
      for (int x = 0; x < width; ++x)
        values[static_cast<std::size_t>(y * width + x)] = static_cast<std::int8_t>(pixel(x, y));
    }
    const auto value = [&](int x, int y) {
      if (x < 0 || y < 0 || x >= width || y >= Adapter::Height) return -1;
      return static_cast<int>(values[static_cast<std::size_t>(y * width + x)]);
    };
    now = FindSmallFigures(width, Adapter::Height, value, free);
  } else {
    for (const SmallFigure& f : figures_) {
      bool touched = false;
      EachTextCell(f, [&](std::size_t r, std::size_t c) { touched = touched || changed_[r][c]; });
      if (!touched || FigureStands(f, pixel)) now.push_back(f);
    }
  }
  if (now == figures_ && valid_) return;
  takeFigures(std::move(now));
}

void PictureCells::markFigures() {
  // The text cells that each figure covers, and those of the cell it is shown in.
  for (std::size_t i = 0; i < figures_.size(); ++i) {
    EachTextCell(figures_[i], [&](std::size_t r, std::size_t c) { changed_[r][c] = true; });
    const FigurePlace& at = figurePlaces_[i];
    for (int r = down_.firstText[static_cast<std::size_t>(at.row)];
         r <= down_.lastText[static_cast<std::size_t>(at.row)]; ++r) {
      for (int c = across_.firstText[static_cast<std::size_t>(at.column)];
           c <= across_.lastText[static_cast<std::size_t>(at.column)]; ++c)
        changed_[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = true;
    }
  }
}

void PictureCells::takeFigures(std::vector<SmallFigure> now) {
  // The cells of the figures that came and went are drawn again.
  markFigures();
  figures_ = std::move(now);
  figurePlaces_ = FigurePlaces(figures_, across_, down_);
  markFigures();
  std::fill(figureAt_.begin(), figureAt_.end(), -1);
  figureCells_ = {};
  for (std::size_t i = 0; i < figures_.size(); ++i) {
    EachTextCell(figures_[i], [&](std::size_t r, std::size_t c) { figureCells_[r][c] = true; });
    figureAt_[static_cast<std::size_t>(figurePlaces_[i].row * area_.columns + figurePlaces_[i].column)] =
        static_cast<int>(i);
  }
}

std::uint32_t PictureCells::rowsWithText(const Adapter& a) const {
  std::uint32_t rows = 0;
  for (int r = 0; r < Adapter::Rows; ++r) {
    const auto& row = glyphs_[static_cast<std::size_t>(r)];
    const bool text =
        std::any_of(row.begin(), row.begin() + TextColumns(a), [](const TextGlyph& g) { return g.ch != 0; });
    if (text) rows |= 1u << r;
  }
  return rows;
}

bool PictureCells::besideCharacter(int row, int column) const {
  // A small figure in the next cell, or a character in the text cell on either side.
  for (const int c : {column - 1, column + 1}) {
    if (c >= 0 && c < area_.columns && figureAt_[static_cast<std::size_t>(row * area_.columns + c)] >= 0) return true;
  }
  const auto& glyphs = glyphs_[static_cast<std::size_t>(down_.ownText[static_cast<std::size_t>(row)])];
  const int textColumn = across_.ownText[static_cast<std::size_t>(column)];
  for (const int t : {textColumn - 1, textColumn + 1}) {
    if (t >= 0 && t < static_cast<int>(glyphs.size()) && glyphs[static_cast<std::size_t>(t)].ch != 0) return true;
  }
  return false;
}

int PictureCells::findChanged(const Adapter& a) {
  // The text cells whose pixels or character changed: whole pixel rows compared first, the
  // bytes of a row only where it differs.
  const int columns = TextColumns(a);
  const int cellShift = Wide(a) ? 0 : 1;  // a text cell is one byte of a pixel row, or two
  const Adapter::Video& video = a.video();
  for (int r = 0; r < Adapter::Rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      const std::size_t i = static_cast<std::size_t>(r * Adapter::MaxColumns + c);
      changed_[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = !valid_ || a.chars()[i] != lastChars_[i];
    }
  }
  for (int y = 0; y < Adapter::Height; ++y) {
    const std::size_t at = Adapter::rowByte(y, 0);
    if (valid_ && std::memcmp(&video[at], &lastVideo_[at], Adapter::RowBytes) == 0) continue;
    for (int b = 0; b < Adapter::RowBytes; ++b) {
      const std::size_t i = at + static_cast<std::size_t>(b);
      if (video[i] != lastVideo_[i])
        changed_[static_cast<std::size_t>(y >> 3)][static_cast<std::size_t>(b >> cellShift)] = true;
    }
    std::memcpy(&lastVideo_[at], &video[at], Adapter::RowBytes);
  }
  if (ascii_) {
    // The cells beside a changed one may have a character next to them, or no longer.
    for (auto& row : changed_) {
      const auto was = row;
      for (std::size_t c = 0; c < static_cast<std::size_t>(columns); ++c) {
        row[c] = was[c] || (c > 0 && was[c - 1]) || (c + 1 < static_cast<std::size_t>(columns) && was[c + 1]);
      }
    }
  }
  int count = 0;
  for (int r = 0; r < Adapter::Rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      if (!changed_[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]) continue;
      ++count;
      readTextCell(a, r, c);
    }
  }
  return count;
}

bool PictureCells::touched(int row, int column) const {
  for (int tr = down_.firstText[static_cast<std::size_t>(row)]; tr <= down_.lastText[static_cast<std::size_t>(row)];
       ++tr) {
    for (int tc = across_.firstText[static_cast<std::size_t>(column)];
         tc <= across_.lastText[static_cast<std::size_t>(column)]; ++tc) {
      if (changed_[static_cast<std::size_t>(tr)][static_cast<std::size_t>(tc)]) return true;
    }
  }
  return false;
}

void PictureCells::redraw(const Adapter& a, const CellArea& area, CellFrame& frame) {
  const int columns = TextColumns(a);
  std::array<bool, Adapter::Rows> rowChanged{};
  for (int r = 0; r < Adapter::Rows; ++r) {
    const auto& row = changed_[static_cast<std::size_t>(r)];
    rowChanged[static_cast<std::size_t>(r)] =
        std::find(row.begin(), row.begin() + columns, true) != row.begin() + columns;
  }
  for (int r = 0; r < area.rows; ++r) {
    bool any = false;
    for (int tr = down_.firstText[static_cast<std::size_t>(r)]; tr <= down_.lastText[static_cast<std::size_t>(r)]; ++tr)
      any = any || rowChanged[static_cast<std::size_t>(tr)];
    if (!any) continue;
    for (int c = 0; c < area.columns; ++c) {
      if (touched(r, c)) frame.at(area.row + r, area.column + c) = cellAt(a, r, c);
    }
  }
}

void PictureCells::draw(const Adapter& a, const CellArea& area, CellFrame& frame) {
  std::array<std::uint32_t, 4> colours{};
  if (Wide(a)) {
    colours = {0x000000, 0xFFFFFF, 0x000000, 0xFFFFFF};
  } else {
    colours = machine::PictureColours(a.background(), a.palette());
  }
  if (!valid_ || colours != colours_ || a.mode() != lastMode_ || !(area == area_)) {
    // Other colours or another mode give the same pixel keys another look.
    if (colours != colours_ || a.mode() != lastMode_) symbols_.forget(colours);
    colours_ = colours;
    for (std::size_t v = 0; v < 4; ++v) terminalColours_[v] = TerminalColour(colours[v], depth_);
    area_ = area;
    across_ = LayAxis(area.columns, Wide(a) ? 8 : 4, ScreenWidth(a), TextColumns(a));
    figureAt_.assign(static_cast<std::size_t>(area.rows * area.columns), -1);
    exactRows_ = area.columns != 80               ? 0
                 : area.rows == Adapter::Rows     ? area.rows
                 : area.rows == Adapter::Rows - 1 ? area.rows - 1
                                                  : 0;
    figures_.clear();
    figurePlaces_.clear();
    valid_ = false;
  }
  const int count = findChanged(a);
  const std::uint32_t textRows = rowsWithText(a);
  if (!valid_ || textRows != textRows_) {
    // The rows laid out for where the text stands (the readouts evenly apart): every cell is
    // drawn again, and every figure placed again.
    textRows_ = textRows;
    down_ = LayRows(area.rows, textRows);
    for (auto& row : changed_) row.fill(true);
    valid_ = false;
  }
  findFigures(a, !valid_ || count > ManyChanged);
  redraw(a, area, frame);
  lastMode_ = a.mode();
  if (!valid_) lastVideo_ = a.video();
  lastChars_ = a.chars();
  valid_ = true;
}

}  // namespace frontends::terminal
