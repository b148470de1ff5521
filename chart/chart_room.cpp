#include "chart/chart_room.h"

#include <algorithm>

namespace chart {

ScreenAndChart LayOut(int width, int height, bool chartShown, int least) {
  ScreenAndChart out;
  // The screen at 4:3, the largest that fits, rounded as the window has always rounded it.
  const bool wide = width * 3 >= height * 4;
  const int w = wide ? std::min(width, (height * 4 + 1) / 3) : width;
  const int h = wide ? height : std::min(height, (width * 3 + 2) / 4);
  out.screen = {(width - w) / 2, (height - h) / 2, w, h};
  if (!chartShown) return out;
  if (wide && width - w >= least) {
    out.screen.x = 0;
    out.chart = {w, 0, width - w, height};
  } else if (!wide && height - h >= least) {
    out.screen.y = 0;
    out.chart = {0, h, width, height - h};
  }
  return out;
}

}  // namespace chart
