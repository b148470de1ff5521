#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "frontends/terminal/colour_depth.h"
#include "frontends/terminal/picture_area.h"
#include "machine/adapter.h"

namespace frontends::terminal {

enum class PixelMode;

// The graphics screen as real pixels (sixel, or kitty's graphics protocol) over an area of the
// terminal, in tiles of a few cells: the screen scaled to the area's pixels (each pixel of the
// screen a block of the terminal's), and after the first frame only the tiles whose pixels
// changed sent again, each in its own place, so that a step costs its readouts, the heart's
// frame and the gauges rather than a whole image. Kitty's tiles are images of their own, each
// replacing its last one; a sixel tile is drawn over the one before.
class PixelImage {
 public:
  // The screen's colours as the terminal shows the cells' colours at `depth`.
  PixelImage(PixelMode mode, const CellArea& area, int cellWidth, int cellHeight, ColourDepth depth);

  // The bytes that bring the terminal's image to the adapter's screen; empty when nothing
  // changed. Leaves the cursor anywhere.
  std::string update(const machine::Adapter& adapter);
  // The terminal shows none of the tiles any more: the next update sends them all.
  void invalidate() { sent_ = false; }
  bool fits(const CellArea& area, int cellWidth, int cellHeight) const {
    return area == area_ && cellWidth == cellWidth_ && cellHeight == cellHeight_;
  }
  // How many tiles the last update sent.
  int tilesSent() const { return tilesSent_; }

  // The terminal cells of one tile.
  static constexpr int TileColumns = 4, TileRows = 1;

 private:
  void scale(const machine::Adapter& adapter);
  // A tile's pixels: its top-left pixel in the area and its size.
  struct Tile {
    int x0, y0, w, h;
  };
  std::uint8_t at(const Tile& t, int x, int y) const {
    return pixels_[static_cast<std::size_t>((t.y0 + y) * width_ + t.x0 + x)];
  }
  std::string tile(int row, int column) const;
  void kittyTile(std::string& out, const Tile& t, int id, int columns, int rows) const;
  void sixelTile(std::string& out, const Tile& t) const;
  // One colour's pixels of a band of six rows, as sixel characters; empty when it has none.
  std::string sixelLine(const Tile& t, int band, int colour) const;

  PixelMode mode_;
  CellArea area_;
  ColourDepth depth_;
  int cellWidth_, cellHeight_;
  int width_, height_;  // the area in pixels
  // The area's pixels as screen pixel values, and those of the image on show.
  std::vector<std::uint8_t> pixels_, shown_;
  std::uint32_t palette_[4] = {};
  std::uint32_t shownPalette_[4] = {};
  bool sent_ = false;
  int tilesSent_ = 0;
};

}  // namespace frontends::terminal
