#pragma once

namespace frontends::window {

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const Rect&) const = default;
};

// The largest 4:3 area centred in a window of the given size: every mode of the adapter fills
// a 4:3 monitor, and what is left of the window stays black.
Rect AspectViewport(int windowWidth, int windowHeight);

// How many times the native image is repeated across and down by nearest neighbour before the
// last, smoothed stretch to the viewport: the largest whole numbers that do not overshoot it,
// at least 1. Whole numbers keep every pixel row equally thick; only the final fraction blurs.
struct Scale {
  int x = 1, y = 1;
  bool operator==(const Scale&) const = default;
};
Scale WholeScale(int nativeWidth, int nativeHeight, const Rect& viewport);

}  // namespace frontends::window
