#pragma once
#include <vector>

#include "frontends/window/frame_layout.h"
#include "machine/screen_render.h"

namespace frontends::window {

// Where `now` differs from `before`, two pictures of one size: a rectangle for each band of
// rows that changed (bands closer than a few rows joined), as narrow as its changes. A run
// changes a few readouts and the gauges, a few per cent of the picture; only those need drawing.
// Pictures of different sizes differ everywhere.
std::vector<Rect> ChangedAreas(const machine::RgbImage& before, const machine::RgbImage& now);

}  // namespace frontends::window
