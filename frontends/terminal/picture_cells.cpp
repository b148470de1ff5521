#include "frontends/terminal/picture_cells.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <optional>

#include "frontends/terminal/glyph_match.h"
#include "machine/screen_render.h"

namespace frontends::terminal {

namespace {

bool Wide(const machine::Adapter& a) { return a.mode() == machine::ScreenMode::Graphics640; }
int TextColumns(const machine::Adapter& a) { return Wide(a) ? 80 : 40; }

int PixelAt(const machine::Adapter& a, int x, int y) { return Wide(a) ? a.pixel640(x, y) : a.pixel(x, y); }

// The eight pixel values of one pixel row of a text cell, leftmost first.
std::array<std::uint8_t, 8> CellRow(const machine::Adapter& a, int textColumn, int y) {
  std::array<std::uint8_t, 8> p{};
  const machine::Adapter::Video& v = a.video();
  if (Wide(a)) {
    const unsigned b = v[machine::Adapter::rowByte(y, textColumn)];
    for (int x = 0; x < 8; ++x) p[static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(b >> (7 - x) & 1);
  } else {
    const std::size_t at = machine::Adapter::rowByte(y, 2 * textColumn);
    const unsigned w = static_cast<unsigned>(v[at]) << 8 | v[at + 1];
    for (int x = 0; x < 8; ++x) p[static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(w >> (14 - 2 * x) & 3);
  }
  return p;
}

}  // namespace

void PictureCells::drawTextCell(const machine::Adapter& a, int textRow, int textColumn, CellFrame& frame) {
  const int k = scale_;
  const bool wide = Wide(a);
  const int across = wide ? k : 2 * k;  // terminal cells a text cell spans
  const int top = row_ + k * textRow;
  const int left = column_ + across * textColumn;
  const int x0 = 8 * textColumn, y0 = 8 * textRow;

  // Which pixel values the cell holds, and the pattern of each.
  std::array<std::uint64_t, 4> pattern{};
  for (int y = 0; y < 8; ++y) {
    const std::array<std::uint8_t, 8> row = CellRow(a, textColumn, y0 + y);
    for (int x = 0; x < 8; ++x) pattern[row[static_cast<std::size_t>(x)]] |= std::uint64_t{1} << (63 - (8 * y + x));
  }
  int first = -1, second = -1, count = 0;
  for (int v = 0; v < 4; ++v) {
    if (pattern[static_cast<std::size_t>(v)] == 0) continue;
    ++count;
    (first < 0 ? first : second) = v;
  }
  auto fill = [&](Cell c) {
    for (int r = 0; r < k; ++r) {
      for (int col = 0; col < across; ++col) frame.at(top + r, left + col) = c;
    }
  };
  const auto colour = [&](int v) { return terminalColours_[static_cast<std::size_t>(v)]; };
  if (count == 1) {
    fill(Cell{U' ', colour(first), colour(first)});
    return;
  }
  if (count == 2) {
    const unsigned char likely = a.cell(textRow + 1, textColumn + 1);
    // The text's own colour is the one whose pattern is a glyph; the character written there
    // decides first, then the one of fewer pixels.
    std::optional<unsigned char> ch;
    int ink = first, paper = second;
    const std::uint64_t pf = pattern[static_cast<std::size_t>(first)];
    const std::uint64_t ps = pattern[static_cast<std::size_t>(second)];
    if (GlyphPattern(likely) == ps || (GlyphPattern(likely) != pf && std::popcount(ps) < std::popcount(pf))) {
      std::swap(ink, paper);
    }
    ch = MatchGlyph(pattern[static_cast<std::size_t>(ink)], likely);
    if (!ch) {
      std::swap(ink, paper);
      ch = MatchGlyph(pattern[static_cast<std::size_t>(ink)], likely);
    }
    if (ch) {
      fill(Cell{U' ', colour(paper), colour(paper)});
      // The character stands in the middle of its cells, to the left and above when even.
      frame.at(top + (k - 1) / 2, left + (across - 1) / 2) = Cell{*ch, colour(ink), colour(paper)};
      return;
    }
  }
  // A piece of the picture: chafa chooses each terminal cell from its pixels, enlarged k times
  // (4 x 8 pixels of two bits at 320 x 200, 8 x 8 of one bit at 640 x 200), keyed by them.
  const int w = wide ? 8 : 4, h = 8;
  const int bits = wide ? 1 : 2;
  for (int r = 0; r < k; ++r) {
    for (int col = 0; col < across; ++col) {
      const auto pixelOf = [&](int u, int v) { return PixelAt(a, x0 + (col * w + u) / k, y0 + (r * 8 + v) / k); };
      std::uint64_t key = 0;
      if (k == 1 && !wide) {
        // The cell's half of the text cell: one byte of the video buffer a row.
        for (int v = 0; v < h; ++v) key = key << 8 | a.video()[machine::Adapter::rowByte(y0 + v, 2 * textColumn + col)];
      } else {
        for (int v = 0; v < h; ++v) {
          for (int u = 0; u < w; ++u) key = key << bits | static_cast<std::uint64_t>(pixelOf(u, v));
        }
      }
      if (const Cell* known = symbols_.find(key)) {
        frame.at(top + r, left + col) = *known;
        continue;
      }
      std::array<std::uint32_t, 64> rgb{};
      for (int v = 0; v < h; ++v) {
        for (int u = 0; u < w; ++u) rgb[static_cast<std::size_t>(v * w + u)] = colours_[static_cast<std::size_t>(pixelOf(u, v))];
      }
      frame.at(top + r, left + col) = symbols_.add(key, rgb.data(), w, h);
    }
  }
}

void PictureCells::draw(const machine::Adapter& a, int scale, int row, int column, CellFrame& frame) {
  std::array<std::uint32_t, 4> colours{};
  if (Wide(a)) {
    colours = {0x000000, 0xFFFFFF, 0x000000, 0xFFFFFF};
  } else {
    colours = machine::PictureColours(a.background(), a.palette());
  }
  if (!valid_ || colours != colours_ || a.mode() != lastMode_ || scale != scale_ || row != row_ || column != column_) {
    // Other colours or another mode give the same pixel keys another look.
    if (colours != colours_ || a.mode() != lastMode_) symbols_.forget(colours);
    colours_ = colours;
    for (std::size_t v = 0; v < 4; ++v) terminalColours_[v] = TerminalColour(colours[v], depth_);
    scale_ = scale;
    row_ = row;
    column_ = column;
    valid_ = false;
  }
  // The text cells whose pixels or character changed: whole pixel rows compared first, the
  // bytes of a row only where it differs.
  const int columns = TextColumns(a);
  const int bytesACell = Wide(a) ? 1 : 2;
  const machine::Adapter::Video& video = a.video();
  std::array<std::array<bool, machine::Adapter::MaxColumns>, machine::Adapter::Rows> changed{};
  for (int r = 0; r < machine::Adapter::Rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      const std::size_t i = static_cast<std::size_t>(r * machine::Adapter::MaxColumns + c);
      changed[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = !valid_ || a.chars()[i] != lastChars_[i];
    }
  }
  for (int y = 0; y < machine::Adapter::Height; ++y) {
    const std::size_t at = machine::Adapter::rowByte(y, 0);
    if (valid_ && std::memcmp(&video[at], &lastVideo_[at], machine::Adapter::RowBytes) == 0) continue;
    for (int b = 0; b < machine::Adapter::RowBytes; ++b) {
      const std::size_t i = at + static_cast<std::size_t>(b);
      if (video[i] != lastVideo_[i]) changed[static_cast<std::size_t>(y / 8)][static_cast<std::size_t>(b / bytesACell)] = true;
    }
    std::memcpy(&lastVideo_[at], &video[at], machine::Adapter::RowBytes);
  }
  for (int r = 0; r < machine::Adapter::Rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      if (changed[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]) drawTextCell(a, r, c, frame);
    }
  }
  lastMode_ = a.mode();
  if (!valid_) lastVideo_ = video;
  lastChars_ = a.chars();
  valid_ = true;
}

}  // namespace frontends::terminal
