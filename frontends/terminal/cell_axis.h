#pragma once
#include <cstdint>
#include <vector>

namespace frontends::terminal {

// Where the terminal cells of one axis of the screen take their pixels: `samples` pixel
// positions a cell, the text cells they reach, and the text cell that holds the cell's middle.
struct CellAxis {
  std::vector<int> at;  // cells x samples positions, in order
  std::vector<int> firstText, lastText, ownText;
  std::vector<int> middleOf;  // for each text cell: the terminal cell that shows its character
  int samples = 0;
};

// `cells` cells over `pixels` pixels of `textCells` text cells (8 pixels each), evenly.
CellAxis LayAxis(int cells, int samples, int pixels, int textCells);

// The 25 text rows of the screen in `cells` rows. `textRows` has bit t set for each text row t
// that holds characters. Each row of a run of two or more such rows (the readouts one under
// the other) takes the same whole number of terminal rows, so that they stand evenly apart;
// the other rows share the rest evenly. Without such runs, or in a whole multiple of 25, all
// evenly; in 24, a row for each text row and the last one for the last two (the legend row,
// blank on the picture screen).
CellAxis LayRows(int cells, std::uint32_t textRows);

// Where pixel `pixel` (from the top or left) stands on the axis, in cells (a fraction).
double CellAt(const CellAxis& axis, int pixel);

}  // namespace frontends::terminal
