#include "frontends/terminal/picture_area.h"

#include <algorithm>
#include <cmath>

namespace frontends::terminal {

namespace {

constexpr double Aspect = 4.0 / 3.0;  // width to height, as the monitor showed the screen
constexpr int LeastColumns = 80, LeastRows = 25;
constexpr int TextColumns = 40;  // the picture screen's text cells across

CellArea Centred(int columns, int rows, int areaColumns, int areaRows) {
  return CellArea{(rows - areaRows) / 2, (columns - areaColumns) / 2, areaRows, areaColumns};
}

}  // namespace

CellArea SymbolArea(int columns, int rows, double cellAspect) {
  const double perRow = Aspect * cellAspect;  // columns of a 4:3 picture per row
  int areaRows = rows;
  int areaColumns = static_cast<int>(std::lround(areaRows * perRow));
  if (areaColumns > columns) {
    areaColumns = columns;
    areaRows = std::clamp(static_cast<int>(std::lround(columns / perRow)), std::min(LeastRows, rows), rows);
  }
  // A whole number of terminal columns for each text cell, so that the characters of a readout
  // stand evenly apart: the nearest such width that the terminal has.
  const int multiple =
      std::max(LeastColumns / TextColumns, static_cast<int>(std::lround(1.0 * areaColumns / TextColumns)));
  areaColumns = std::min(multiple, std::max(columns / TextColumns, LeastColumns / TextColumns)) * TextColumns;
  areaColumns = std::min(areaColumns, columns);
  return Centred(columns, rows, areaColumns, areaRows);
}

CellArea ImageArea(int columns, int rows, int cellWidth, int cellHeight, int maxWidth, int maxHeight) {
  const int usableRows = std::max(rows - 1, 1);
  const double width = std::min({static_cast<double>(columns * cellWidth), static_cast<double>(maxWidth),
                                 Aspect * std::min(usableRows * cellHeight, maxHeight)});
  // Truncated, so that the image stays within the width limit: room for 60.8 columns gives 60.
  const int areaColumns = std::max(1, std::min(columns, static_cast<int>(width / cellWidth)));
  const int areaRows =
      std::max(1, std::min({usableRows, maxHeight / cellHeight,
                            static_cast<int>(std::lround(areaColumns * cellWidth / Aspect / cellHeight))}));
  // Centred within the usable rows, which keeps the spare last row free.
  CellArea area = Centred(columns, usableRows, areaColumns, areaRows);
  return area;
}

}  // namespace frontends::terminal
