#include "frontends/terminal/small_figures.h"

#include <array>

#include "machine/small_font.h"

namespace frontends::terminal {

namespace {

constexpr int Width = 3, Height = 5;

// The digit whose glyph is a 15-bit mask of a 3 x 5 window (row by row, top-left in the high
// bit), or 0.
const std::array<char, 1 << 15>& DigitByMask() {
  static const std::array<char, 1 << 15> table = [] {
    std::array<char, 1 << 15> t{};
    for (const machine::SmallGlyph& g : machine::SmallFont()) {
      if (g.c < '0' || g.c > '9') continue;
      unsigned mask = 0;
      for (const std::uint8_t row : g.rows) mask = mask << 3 | row;
      t[mask] = g.c;
    }
    return t;
  }();
  return table;
}

unsigned MaskOf(int x, int y, int ink, const PixelReader& pixel) {
  unsigned mask = 0;
  for (int v = 0; v < Height; ++v) {
    for (int u = 0; u < Width; ++u) mask = mask << 1 | (pixel(x + u, y + v) == ink ? 1u : 0u);
  }
  return mask;
}

// The digit at (x, y) in colour `ink`, its rows above and below clear of that colour.
char DigitAt(int x, int y, int ink, const PixelReader& pixel) {
  const char d = DigitByMask()[MaskOf(x, y, ink, pixel)];
  if (d == 0) return 0;
  for (int u = -1; u <= Width; ++u) {
    if (pixel(x + u, y - 1) == ink || pixel(x + u, y + Height) == ink) return 0;
  }
  return d;
}

}  // namespace

std::vector<SmallFigure> FindSmallFigures(int width, int height, const PixelReader& pixel, const PixelFree& free) {
  std::vector<SmallFigure> found;
  for (int y = 0; y + Height <= height; ++y) {
    for (int x = 0; x + Width <= width; ++x) {
      // Every digit but 4 has its top middle pixel set, 4 its top-left one.
      for (const int ink : {pixel(x + 1, y), pixel(x, y)}) {
        if (DigitAt(x, y, ink, pixel) == 0 || !free(x, y) || !free(x + Width - 1, y + Height - 1)) continue;
        // The start of a number: no digit of the same colour just before it.
        if (x >= machine::SmallAdvance && DigitAt(x - machine::SmallAdvance, y, ink, pixel) != 0) continue;
        std::vector<SmallFigure> number;
        for (int at = x; at + Width <= width; at += machine::SmallAdvance) {
          const char d = DigitAt(at, y, ink, pixel);
          if (d == 0 || !free(at, y) || !free(at + Width - 1, y + Height - 1)) break;
          // The colour around the figure: that of the pixels of the window that are not ink.
          int paper = -1;
          for (int v = 0; v < Height && paper < 0; ++v) {
            for (int u = 0; u < Width && paper < 0; ++u) {
              if (pixel(at + u, y + v) != ink) paper = pixel(at + u, y + v);
            }
          }
          number.push_back(SmallFigure{at, y, d, ink, paper < 0 ? 0 : paper});
        }
        if (number.size() >= 2) found.insert(found.end(), number.begin(), number.end());
        break;
      }
    }
  }
  return found;
}

bool FigureStands(const SmallFigure& figure, const PixelReader& pixel) {
  return DigitAt(figure.x, figure.y, figure.ink, pixel) == figure.ch;
}

}  // namespace frontends::terminal
