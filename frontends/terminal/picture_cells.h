#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "frontends/terminal/cell_axis.h"
#include "frontends/terminal/cell_frame.h"
#include "frontends/terminal/colour_depth.h"
#include "frontends/terminal/figure_places.h"
#include "frontends/terminal/picture_area.h"
#include "frontends/terminal/small_figures.h"
#include "frontends/terminal/symbol_cells.h"
#include "machine/adapter.h"

namespace frontends::terminal {

// The graphics screen in terminal cells, over an area of any size: each terminal cell shows the
// pixels that fall into it. A text cell of the screen whose 8 x 8 pixels are exactly a glyph of
// the font in two colours is shown as that character in those colours (readouts, questions,
// labels), in the middle of the terminal cells it covers, the others in its background; so is
// each digit of a number that the picture carries in its small font (the scales of the gauges),
// one a terminal cell, evenly apart (FigurePlaces). The rows are laid out so that text rows one
// under the other stand evenly apart (LayRows). Every other cell is chafa's symbol for its
// pixels, read as if those characters were not there. Only cells whose pixels or character
// changed since the last call are looked at again. Drawn in ASCII, whose symbols are letters
// and marks too, the text cells on either side of a character are left blank, so that a label stands
// clear of the drawing.
class PictureCells {
 public:
  PictureCells(ColourDepth depth, SymbolSet symbols)
      : depth_(depth), ascii_(symbols == SymbolSet::Ascii), symbols_(depth, symbols) {}

  // Draws the screen into `area` of `frame`.
  void draw(const machine::Adapter& adapter, const CellArea& area, CellFrame& frame);
  // The frame was cleared or moved: the next draw fills every cell.
  void invalidate() { valid_ = false; }
  // The number of distinct cells chafa has been asked for.
  std::size_t symbolsAsked() const { return symbols_.size(); }
  const std::vector<SmallFigure>& figures() const { return figures_; }
  // Where each figure is shown, in the area.
  const std::vector<FigurePlace>& figurePlaces() const { return figurePlaces_; }

 private:
  struct TextGlyph {
    unsigned char ch = 0;  // 0: not a character
    std::uint8_t ink = 0, paper = 0;
  };
  void readTextCell(const machine::Adapter& adapter, int textRow, int textColumn);
  // Marks the text cells whose pixels or character changed since the last draw, and reads them
  // again; returns how many.
  int findChanged(const machine::Adapter& adapter);
  // Whether a text cell that terminal cell (row, column) shows changed.
  bool touched(int row, int column) const;
  // Draws again the terminal cells of the changed text cells.
  void redraw(const machine::Adapter& adapter, const CellArea& area, CellFrame& frame);
  void findFigures(const machine::Adapter& adapter, bool everywhere);
  // Shows `now` in place of the figures found before, marking the text cells of both to be
  // drawn again.
  void takeFigures(std::vector<SmallFigure> now);
  void markFigures();
  // The text rows that hold characters, bit t for row t.
  std::uint32_t rowsWithText(const machine::Adapter& adapter) const;
  Cell cellAt(const machine::Adapter& adapter, int row, int column);
  int sample(const machine::Adapter& adapter, int x, int y) const;

  // Whether terminal cell (row, column) of the area stands beside a character of the screen: in
  // the text cell next to one, or next to a small figure.
  bool besideCharacter(int row, int column) const;

  ColourDepth depth_;
  bool ascii_;
  SymbolCells symbols_;
  bool valid_ = false;
  // The screen as last drawn.
  machine::ScreenMode lastMode_ = machine::ScreenMode::Text;
  machine::Adapter::Video lastVideo_{};
  machine::Adapter::Cells lastChars_{};
  CellArea area_;
  CellAxis across_, down_;
  std::uint32_t textRows_ = 0;  // the text rows holding characters that the rows were laid for
  // The terminal rows, from the top, whose cells are each 4 x 8 pixels of the screen (8 x 8 at
  // 640 across).
  int exactRows_ = 0;
  std::array<std::uint32_t, 4> colours_{};  // the screen's pixel values in 0xRRGGBB
  std::array<std::uint32_t, 4> terminalColours_{};  // and as the terminal is told them
  std::array<std::array<TextGlyph, machine::Adapter::MaxColumns>, machine::Adapter::Rows> glyphs_{};
  std::array<std::array<bool, machine::Adapter::MaxColumns>, machine::Adapter::Rows> changed_{};
  std::vector<SmallFigure> figures_;
  std::vector<FigurePlace> figurePlaces_;  // where each figure is shown
  std::vector<int> figureAt_;  // for each cell of the area: the figure it shows, or -1
  // The text cells that a figure covers part of.
  std::array<std::array<bool, machine::Adapter::MaxColumns>, machine::Adapter::Rows> figureCells_{};
};

}  // namespace frontends::terminal
