/*
 * Looks 3 x 5 pixel windows up in a table of the small font's digits, built on the first call.
 */
#include "frontends/terminal/small_figures.h"

#include <array>

namespace frontends::terminal {

char SmallDigitOfMask(unsigned mask) {
  static const std::array<char, 1 << 15> table = [] {
    std::array<char, 1 << 15> t{};
    for (const machine::SmallGlyph& g : machine::SmallFont()) {
      if (g.c < '0' || g.c > '9') continue;
      unsigned m = 0;
      // Three bits a row: rows 7, 5, 5, 5, 7 give 0x7B6F.
      for (const std::uint8_t row : g.rows) m = m << 3 | row;
      t[m] = g.c;
    }
    return t;
  }();
  return table[mask & 0x7FFF];
}

}  // namespace frontends::terminal
