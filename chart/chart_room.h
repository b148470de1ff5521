#pragma once

namespace chart {

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
  bool empty() const { return w <= 0 || h <= 0; }
  bool operator==(const Rect&) const = default;
};

// Where the simulated 4:3 screen and the live chart go in an area of `width` x `height` units
// (pixels, or a front-end's own): the screen as large as it fits at 4:3, the chart in the room
// it leaves, a column beside it on a wide area (1920 x 1080: the screen 1440 x 1080 at the left,
// the chart 480 x 1080 at the right), a band below it on a tall one. Without room enough for a
// readable chart (`least` units across the column, or down the band), or with the chart hidden,
// the screen stands in the middle as it always did and the chart gets nothing.
struct ScreenAndChart {
  Rect screen;
  Rect chart;  // empty: no chart
};
ScreenAndChart LayOut(int width, int height, bool chartShown, int least);

}  // namespace chart
