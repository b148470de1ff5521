#pragma once
#include <vector>

#include "frontends/terminal/cell_axis.h"
#include "frontends/terminal/small_figures.h"

namespace frontends::terminal {

// The terminal cell that shows a figure of the small font.
struct FigurePlace {
  int row = 0;
  int column = 0;
};

// Where each of `figures` (as FindSmallFigures gives them, row by row) is shown, one a cell. The digits of a number
// stand evenly apart, and so do the numbers of a scale (numbers of one colour whose last digits stand at one x, one
// under the other at one pitch): a whole number of cells apart, the nearest to their pitch, centred on where they are.
// A figure alone stands in the cell that holds its middle.
std::vector<FigurePlace> FigurePlaces(const std::vector<SmallFigure>& figures, const CellAxis& across,
                                      const CellAxis& down);

}  // namespace frontends::terminal
