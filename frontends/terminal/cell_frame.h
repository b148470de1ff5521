#pragma once
#include <cstdint>
#include <vector>

namespace frontends::terminal {

// One character cell of the terminal: a character (never a wide one) and its two colours, as
// TerminalColour gives them for the depth in use.
struct Cell {
  char32_t ch = U' ';
  std::uint32_t fg = 0;
  std::uint32_t bg = 0;
  bool operator==(const Cell&) const = default;
};

// What the terminal should show: its cells row by row, and the cursor (rows and columns from
// 0 here, as a grid index).
struct CellFrame {
  int columns = 0;
  int rows = 0;
  std::vector<Cell> cells;
  bool cursorVisible = false;
  int cursorRow = 0;
  int cursorColumn = 0;

  void reset(int newColumns, int newRows, Cell fill) {
    columns = newColumns;
    rows = newRows;
    cells.assign(static_cast<std::size_t>(columns * rows), fill);
  }
  Cell& at(int row, int column) { return cells[static_cast<std::size_t>(row * columns + column)]; }
  const Cell& at(int row, int column) const { return cells[static_cast<std::size_t>(row * columns + column)]; }
};

}  // namespace frontends::terminal
