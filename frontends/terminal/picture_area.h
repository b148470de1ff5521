#pragma once

namespace frontends::terminal {

// A rectangle of terminal cells: its top-left cell (from 0) and its size.
struct CellArea {
  int row = 0;
  int column = 0;
  int rows = 0;
  int columns = 0;
  bool operator==(const CellArea&) const = default;
};

// Where the picture screen stands on a terminal of `columns` x `rows` cells, each `cellAspect`
// times as high as it is wide: as large as it fits, in the 4:3 of the monitor it was made for,
// centred. The picture keeps at least two terminal columns and one row for each of its 40 x 25
// text cells (80 x 25), so that its texts stay characters in their own cells; where that is
// wider than 4:3 it is so much wider. Its width is a whole number of columns for each text
// cell, the nearest to 4:3 that fits, so that the characters of its texts stand evenly apart.
CellArea SymbolArea(int columns, int rows, double cellAspect);

// The same for an image of cells of `cellWidth` x `cellHeight` pixels, at most `maxWidth` x
// `maxHeight` pixels large (the terminal's limit for one image), and never on the last row,
// where drawing an image would scroll the screen.
CellArea ImageArea(int columns, int rows, int cellWidth, int cellHeight, int maxWidth, int maxHeight);

}  // namespace frontends::terminal
