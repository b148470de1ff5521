#pragma once
#include <cstdint>
#include <functional>
#include <vector>

namespace frontends::terminal {

// A figure of the small 3 x 5 font found in the picture (a number of a gauge's scale): one
// character with its top-left pixel, its colour and the colour around it.
struct SmallFigure {
  int x = 0;
  int y = 0;
  char ch = ' ';
  int ink = 0;
  int paper = 0;
  bool operator==(const SmallFigure&) const = default;
};

// The pixel value at (x, y) of a screen, or -1 beyond it, and whether a pixel may hold a figure
// (false where the text grid's own characters stand).
using PixelReader = std::function<int(int x, int y)>;
using PixelFree = std::function<bool(int x, int y)>;

// The numbers of two digits or more written in the small font on the screen: digits 4 pixels
// apart in one colour, clear of that colour in the rows above and below.
std::vector<SmallFigure> FindSmallFigures(int width, int height, const PixelReader& pixel, const PixelFree& free);

// True while the figure's pixels are still there as they were found.
bool FigureStands(const SmallFigure& figure, const PixelReader& pixel);

}  // namespace frontends::terminal
