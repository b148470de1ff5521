#pragma once
#include <cstdint>
#include <string>

#include "chart/chart_model.h"
#include "frontends/terminal/cell_frame.h"
#include "frontends/terminal/colour_depth.h"
#include "frontends/terminal/picture_area.h"

namespace frontends::terminal {

// The live chart in character cells: its panels stacked, each with its heading and unit, its
// scale at the left and the current values at the right of the heading in the lines' colours,
// the lines in braille dots (2 x 4 a cell; without UTF-8 in ASCII marks, 1 x 3 a cell), the run
// starts as grey lines through every panel and the live keys as ticks, with their short labels.
// The figure's library cannot draw dots into
// characters, so the cells are drawn here, in the figure's colours and as the figure lays out
// its marks. A draw renews the cells only when the model has moved.
class ChartCells {
 public:
  ChartCells(ColourDepth depth, bool asciiOnly) : depth_(depth), ascii_(asciiOnly) {}

  // Draws the chart into `area` of `frame` if the model or the area changed since the last
  // draw, or the frame was cleared since; true when it drew.
  bool draw(const chart::ChartModel& model, const CellArea& area, CellFrame& frame);
  // The frame was cleared: the next draw fills every cell.
  void invalidate() { drawn_ = false; }

  // The fewest columns a chart is drawn in.
  static constexpr int LeastColumns = 30;

 private:
  struct Grid;
  void panel(const chart::ChartModel& model, const chart::ChartPanel& p, const CellArea& area, CellFrame& frame);
  void marks(const chart::ChartModel& model, Grid& grid) const;
  // One quantity's line over the time window, on the panel's scale.
  void line(const chart::ChartModel& model, const chart::GrowingScale& scale, const chart::ChartSeries& s,
            Grid& grid) const;
  void labels(const chart::ChartModel& model, const CellArea& plot, CellFrame& frame) const;
  // Writes `text` (UTF-8) from (row, column), at most `width` cells; returns the cells used.
  int text(CellFrame& frame, int row, int column, int width, const std::string& text, std::uint32_t rgb) const;
  std::uint32_t colour(std::uint32_t rgb) const { return TerminalColour(rgb, depth_); }

  ColourDepth depth_;
  bool ascii_;
  bool drawn_ = false;
  std::uint64_t version_ = 0;
  CellArea area_;
};

}  // namespace frontends::terminal
