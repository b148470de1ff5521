#pragma once
#include <cstdint>
#include <vector>

#include "machine/small_font.h"

namespace frontends::terminal {

// A figure of the small 3 x 5 font found in the picture (a number of a gauge's scale): one
// character with its top-left pixel, its colour and the colour around it.
struct SmallFigure {
  int x = 0;
  int y = 0;
  char ch = ' ';
  int ink = 0;
  int paper = 0;
  bool operator==(const SmallFigure&) const = default;
};

// The digit whose glyph is a 15-bit mask of a 3 x 5 window (row by row, top-left in the high
// bit), or 0.
char SmallDigitOfMask(unsigned mask);

// The digit at (x, y) in colour `ink`, its rows above and below clear of that colour, or 0.
// `pixel(x, y)` is the pixel value there, or -1 beyond the screen.
template <class Pixel>
char SmallDigitAt(int x, int y, int ink, const Pixel& pixel) {
  unsigned mask = 0;
  for (int v = 0; v < 5; ++v) {
    for (int u = 0; u < 3; ++u) mask = mask << 1 | (pixel(x + u, y + v) == ink ? 1u : 0u);
  }
  const char d = SmallDigitOfMask(mask);
  if (d == 0) return 0;
  for (int u = -1; u <= 3; ++u) {
    if (pixel(x + u, y - 1) == ink || pixel(x + u, y + 5) == ink) return 0;
  }
  return d;
}

// The numbers of two digits or more written in the small font on a screen of `width` x `height`
// pixels: digits 4 pixels apart in one colour, clear of that colour in the rows above and below.
// `free(x, y)` is false where the text grid's own characters stand, which hold no figures.
template <class Pixel, class Free>
std::vector<SmallFigure> FindSmallFigures(int width, int height, const Pixel& pixel, const Free& free) {
  std::vector<SmallFigure> found;
  const auto digitAt = [&](int x, int y, int ink) {
    return free(x, y) && free(x + 2, y + 4) ? SmallDigitAt(x, y, ink, pixel) : 0;
  };
  for (int y = 0; y + 5 <= height; ++y) {
    for (int x = 0; x + 3 <= width; ++x) {
      // Every digit but 4 has its top middle pixel set, 4 its top-left one.
      for (const int ink : {pixel(x + 1, y), pixel(x, y)}) {
        if (digitAt(x, y, ink) == 0) continue;
        // The start of a number: no digit of the same colour just before it.
        if (x >= machine::SmallAdvance && digitAt(x - machine::SmallAdvance, y, ink) != 0) break;
        std::vector<SmallFigure> number;
        for (int at = x; at + 3 <= width; at += machine::SmallAdvance) {
          const char d = digitAt(at, y, ink);
          if (d == 0) break;
          // The colour around the figure: that of the first pixel of the window that is no ink.
          int paper = -1;
          for (int i = 0; i < 15 && paper < 0; ++i) {
            if (pixel(at + i % 3, y + i / 3) != ink) paper = pixel(at + i % 3, y + i / 3);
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

// True while the figure's pixels are still there as they were found.
template <class Pixel>
bool FigureStands(const SmallFigure& figure, const Pixel& pixel) {
  return SmallDigitAt(figure.x, figure.y, figure.ink, pixel) == figure.ch;
}

}  // namespace frontends::terminal
