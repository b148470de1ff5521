#pragma once
#include <plplot/plstream.h>

#include <string>
#include <vector>

#include "outputs/plot/figure_page.h"

namespace outputs::plot {

// One entry of a key: its text, after a short sample of a line where it names one.
struct KeyEntry {
  std::string text;
  bool sample = false;
  Colour colour = Ink;
  Dash dash = Dash::Solid;
};

// Where a key's entries go in a band of the page: in columns of equal width, filled top to
// bottom, each entry whole in one column, a text too long for its column carried on to further
// lines at its "; " (or cut there, where one part is longer than the line). Entries that find no
// room are told in a last line ("and 12 more ...") rather than squeezed.
struct KeyLayout {
  struct Place {
    std::size_t entry, column, row;
    std::string text;
    bool first;  // the entry's first line, which carries its sample
  };
  double left = 0, top = 0;  // page fractions: the band's left edge, its top
  double scale = 0;  // the lettering, PLplot's character scale
  double columnWidth = 0, lineHeight = 0, sampleWidth = 0;
  std::size_t columns = 1, rows = 0;
  std::vector<Place> places;
  std::size_t shown = 0;  // entries placed; the rest are counted in a last line
  std::size_t room = 0;  // characters of an entry's line
  double bottom() const { return top - lineHeight * static_cast<double>(rows); }
};
// The key in the band from `top` down by at most `height` (page fractions), at the page's key
// lettering, or smaller, down to a least size, where that holds every entry.
KeyLayout LayOutKey(const std::vector<KeyEntry>& entries, const Page& page, double left, double right, double top,
                    double height);

// Draws the entries as laid out, in ink; the page's whole area must
// be the world (0 to 1 both ways). `more` ends the last line where entries were left out
// ("more runs: --plot-runs chooses").
void DrawKey(plstream& pls, const Page& page, const std::vector<KeyEntry>& entries, const KeyLayout& key,
             const std::string& more);

}  // namespace outputs::plot
