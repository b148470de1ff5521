#include "frontends/terminal/picture_cells.h"

#include <algorithm>
#include <bit>
#include <optional>

#include "frontends/terminal/glyph_match.h"
#include "machine/screen_render.h"

namespace frontends::terminal {

namespace {

bool Wide(const machine::Adapter& a) { return a.mode() == machine::ScreenMode::Graphics640; }
int TextColumns(const machine::Adapter& a) { return Wide(a) ? 80 : 40; }

int PixelAt(const machine::Adapter& a, int x, int y) { return Wide(a) ? a.pixel640(x, y) : a.pixel(x, y); }

// The bytes of the video buffer under one text cell: two a row at 320 x 200, one at 640 x 200.
bool SameCellBytes(const machine::Adapter::Video& a, const machine::Adapter::Video& b, bool wide, int textRow,
                   int textColumn) {
  const int bytes = wide ? 1 : 2;
  for (int y = 8 * textRow; y < 8 * textRow + 8; ++y) {
    const std::size_t at = machine::Adapter::rowByte(y, bytes * textColumn);
    for (int i = 0; i < bytes; ++i) {
      if (a[at + static_cast<std::size_t>(i)] != b[at + static_cast<std::size_t>(i)]) return false;
    }
  }
  return true;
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
    for (int x = 0; x < 8; ++x) {
      pattern[static_cast<std::size_t>(PixelAt(a, x0 + x, y0 + y))] |= std::uint64_t{1} << (63 - (8 * y + x));
    }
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
  std::array<std::uint32_t, 64> rgb{};
  for (int r = 0; r < k; ++r) {
    for (int col = 0; col < across; ++col) {
      std::uint64_t key = 0;
      for (int v = 0; v < h; ++v) {
        for (int u = 0; u < w; ++u) {
          const int x = wide ? x0 + (col * 8 + u) / k : x0 + (col * 4 + u) / k;
          const int y = y0 + (r * 8 + v) / k;
          const int p = PixelAt(a, x, y);
          key = key << bits | static_cast<std::uint64_t>(p);
          rgb[static_cast<std::size_t>(v * w + u)] = colours_[static_cast<std::size_t>(p)];
        }
      }
      frame.at(top + r, left + col) = symbols_.cell(key, rgb.data(), w, h);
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
    if (colours != colours_ || a.mode() != lastMode_) symbols_.forget();
    colours_ = colours;
    for (std::size_t v = 0; v < 4; ++v) terminalColours_[v] = TerminalColour(colours[v], depth_);
    scale_ = scale;
    row_ = row;
    column_ = column;
    valid_ = false;
  }
  for (int r = 0; r < machine::Adapter::Rows; ++r) {
    for (int c = 0; c < TextColumns(a); ++c) {
      if (valid_ && a.cell(r + 1, c + 1) == lastChars_[static_cast<std::size_t>(r * machine::Adapter::MaxColumns + c)] &&
          SameCellBytes(a.video(), lastVideo_, Wide(a), r, c)) {
        continue;
      }
      drawTextCell(a, r, c, frame);
    }
  }
  lastMode_ = a.mode();
  lastVideo_ = a.video();
  lastChars_ = a.chars();
  valid_ = true;
}

}  // namespace frontends::terminal
