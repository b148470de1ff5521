#pragma once
#include <array>
#include <cstdint>

#include "frontends/terminal/cell_frame.h"
#include "frontends/terminal/colour_depth.h"
#include "frontends/terminal/symbol_cells.h"
#include "machine/adapter.h"

namespace frontends::terminal {

// The graphics screen in terminal cells. The screen's text grid (40 or 80 columns by 25 rows)
// is laid on the terminal at a whole scale: a text cell of the 320 x 200 screen becomes 2k x k
// terminal cells, one of the 640 x 200 screen k x k, so that every terminal cell covers a whole
// number of pixels of the screen enlarged k times. A text cell whose 8 x 8 pixels are exactly a
// glyph of the font in two colours is shown as that character in those colours (readouts,
// questions, labels); every other cell is chafa's symbol for its pixels. Only text cells whose
// pixels or character changed since the last call are looked at again.
class PictureCells {
 public:
  explicit PictureCells(ColourDepth depth) : depth_(depth), symbols_(depth) {}

  // Draws the screen into `frame` with its top-left text cell at (`row`, `column`).
  void draw(const machine::Adapter& adapter, int scale, int row, int column, CellFrame& frame);
  // The frame was cleared or moved: the next draw fills every cell.
  void invalidate() { valid_ = false; }
  // The number of distinct cells chafa has been asked for.
  std::size_t symbolsAsked() const { return symbols_.size(); }

 private:
  void drawTextCell(const machine::Adapter& adapter, int textRow, int textColumn, CellFrame& frame);

  ColourDepth depth_;
  SymbolCells symbols_;
  bool valid_ = false;
  // The screen as last drawn.
  machine::ScreenMode lastMode_ = machine::ScreenMode::Text;
  machine::Adapter::Video lastVideo_{};
  machine::Adapter::Cells lastChars_{};
  int scale_ = 0, row_ = 0, column_ = 0;
  std::array<std::uint32_t, 4> colours_{};  // the screen's pixel values in 0xRRGGBB
  std::array<std::uint32_t, 4> terminalColours_{};  // and as the terminal is told them
};

}  // namespace frontends::terminal
