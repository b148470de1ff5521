#pragma once
#include <memory>
#include <string>

#include "chart/chart_model.h"
#include "frontends/terminal/cell_differ.h"
#include "frontends/terminal/cell_frame.h"
#include "frontends/terminal/chart_cells.h"
#include "frontends/terminal/colour_depth.h"
#include "frontends/terminal/picture_cells.h"
#include "machine/adapter.h"

namespace frontends::terminal {

// How the graphics screen reaches the terminal: as symbols in character cells, or as real
// pixels through one of the two image protocols that terminals have.
enum class PixelMode { Off, Sixel, Kitty };

class PixelImage;

// The smallest terminal that shows the whole screen: 24 rows are enough, since the screen's
// last row, its key legend, is blank but for the numeric display's column header.
inline constexpr int MinColumns = 80;
inline constexpr int MinRows = 24;
// The largest terminal drawn: a larger one is drawn at this size in its top-left corner, so that
// what a frame takes stays bounded whatever the terminal says of its size.
inline constexpr int MaxCells = 1000;

// Turns the adapter into the bytes that bring a terminal of a given size to show it: the text
// modes cell for cell (40 columns at two terminal columns a cell), centred (in 24 rows without
// the blank legend row, or without the oldest scrolled row where the legend row is written);
// the graphics screen as PictureCells or an image, as large as the terminal takes it in the
// screen's 4:3. A terminal smaller than 80 x 24 is asked to be enlarged instead, in words that
// fit it. Where a live chart is given, shown and the terminal is wide enough beside the picture,
// the chart takes the columns right of it (the picture and the text screens move to the left,
// the text screens centred in the picture's columns, so that the chart of the last run stays
// beside the results).
class ScreenPainter {
 public:
  ScreenPainter(ColourDepth depth, PixelMode pixels, SymbolSet symbols);
  ScreenPainter(ColourDepth depth, PixelMode pixels) : ScreenPainter(depth, pixels, SymbolsFor(depth)) {}
  ~ScreenPainter();
  ScreenPainter(const ScreenPainter&) = delete;
  ScreenPainter& operator=(const ScreenPainter&) = delete;

  // The terminal's size in cells and, where it tells them, in pixels (0: not known).
  void resize(int columns, int rows, int pixelWidth = 0, int pixelHeight = 0);
  // What the terminal shows is no longer known (resumed, cleared): the next paint is whole.
  void invalidate();
  // The bytes that bring the terminal to the adapter's screen; empty when nothing changed.
  std::string paint(const machine::Adapter& adapter);
  // The bytes that take off the terminal what only painting put there (images).
  std::string clearImages() const;
  // How the graphics screen goes from now on, and what the terminal said of its images: the
  // largest it takes and the size of its cells in pixels (0: not said).
  void usePixels(PixelMode pixels, int maxWidth, int maxHeight, int cellWidth, int cellHeight);
  PixelMode pixels() const { return pixels_; }
  // The live chart to draw beside the screen (none: no chart).
  void useChart(const chart::ChartModel* chart) {
    chart_ = chart;
    invalidate();
  }
  // Where the chart stands on the terminal; empty when it is not drawn.
  CellArea chartArea() const;
  // The largest image the terminal takes, said again (after a resize).
  void useImageSize(int maxWidth, int maxHeight);
  int maxImageWidth() const { return maxWidth_; }

  const CellFrame& frame() const { return frame_; }
  // Where the graphics screen stands on the terminal.
  CellArea pictureArea() const;
  // The picture's area with the whole width, before the chart takes its room.
  CellArea wholePictureArea() const;
  int columns() const { return columns_; }
  int rows() const { return rows_; }
  bool tooSmall() const { return columns_ < MinColumns || rows_ < MinRows; }
  // The screen goes as an image rather than as cells.
  bool sendsImage(const machine::Adapter& adapter) const {
    return adapter.graphics() && pixels_ != PixelMode::Off && !tooSmall();
  }
  std::size_t symbolsAsked() const { return picture_.symbolsAsked(); }
  const PictureCells& picture() const { return picture_; }

 private:
  // The frame set out afresh when what it shows changed kind (the mode, an image, the chart
  // shown or not); the bytes that clear what an image left.
  std::string layOut(const machine::Adapter& adapter, bool small, bool image);
  void paintText(const machine::Adapter& adapter);
  void paintTooSmall();
  std::string paintImage(const machine::Adapter& adapter);

  ColourDepth depth_;
  PixelMode pixels_;
  const chart::ChartModel* chart_ = nullptr;
  ChartCells chartCells_;
  int columns_ = MinColumns, rows_ = machine::Adapter::Rows;  // until told: the screen's own size
  int pixelWidth_ = 0, pixelHeight_ = 0;
  CellFrame frame_;
  CellDiffer differ_;
  PictureCells picture_;
  std::unique_ptr<PixelImage> image_;
  bool imageShown_ = false;
  bool wasImage_ = false;
  // A sixel image beyond this is not drawn by xterm as it comes; kitty's have no such limit.
  int maxWidth_ = 1000, maxHeight_ = 1000;
  int cellWidth_ = 0, cellHeight_ = 0;  // as the terminal answered; 0: not said
  int layoutKind_ = -1;  // what the frame was last laid out for
};

}  // namespace frontends::terminal
