/*
 * Fits a 4:3 picture into a window and finds how often the source image repeats within it, in
 * integer arithmetic.
 */
#include "frontends/window/frame_layout.h"

#include <algorithm>

namespace frontends::window {

Rect AspectViewport(int windowWidth, int windowHeight) {
  if (windowWidth <= 0 || windowHeight <= 0) return {};
  Rect r;
  // Compares the window's shape with 4:3 without dividing: 1920 x 1080 is wider, so h is 1080, w
  // 1440 and x 240.
  if (windowWidth * 3 >= windowHeight * 4) {
    r.h = windowHeight;
    r.w = std::min(windowWidth, (windowHeight * 4 + 1) / 3);
  } else {
    r.w = windowWidth;
    r.h = std::min(windowHeight, (windowWidth * 3 + 2) / 4);
  }
  r.x = (windowWidth - r.w) / 2;
  r.y = (windowHeight - r.h) / 2;
  return r;
}

Scale WholeScale(int nativeWidth, int nativeHeight, const Rect& viewport) {
  Scale s;
  if (nativeWidth > 0) s.x = std::max(1, viewport.w / nativeWidth);
  if (nativeHeight > 0) s.y = std::max(1, viewport.h / nativeHeight);
  return s;
}

}  // namespace frontends::window
