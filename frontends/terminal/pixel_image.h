#pragma once
#include <string>

#include "frontends/terminal/screen_painter.h"
#include "machine/adapter.h"

struct ChafaCanvas;  // chafa's, declared in <chafa.h>
struct ChafaTermInfo;

namespace frontends::terminal {

// The graphics screen as real pixels (sixel or the kitty graphics protocol), as chafa encodes
// it for an area of the terminal given in cells and the pixel size of a cell.
class PixelImage {
 public:
  PixelImage(PixelMode mode, int columns, int rows, int cellWidth, int cellHeight);
  ~PixelImage();
  PixelImage(const PixelImage&) = delete;
  PixelImage& operator=(const PixelImage&) = delete;

  // The image's bytes, to be written with the cursor at the area's top-left cell.
  std::string encode(const machine::Adapter& adapter);
  bool fits(int columns, int rows, int cellWidth, int cellHeight) const {
    return columns == columns_ && rows == rows_ && cellWidth == cellWidth_ && cellHeight == cellHeight_;
  }

 private:
  // The canvas for a screen of this many pixels across, made when the width changes.
  void prepare(int screenWidth);

  PixelMode mode_;
  int columns_, rows_, cellWidth_, cellHeight_;
  int screenWidth_ = 0;
  ChafaCanvas* canvas_ = nullptr;
  ChafaTermInfo* termInfo_ = nullptr;
};

}  // namespace frontends::terminal
