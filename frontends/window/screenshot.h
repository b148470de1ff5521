#pragma once
#include <ctime>
#include <string>

#include "machine/screen_render.h"

namespace frontends::window {

// "circulus-YYYYMMDD-HHMMSS.png" for the local time `when`.
std::string ScreenshotName(std::time_t when);

// The smallest picture a screenshot is saved at: large enough for a slide.
inline constexpr int SlideWidth = 1280;
inline constexpr int SlideHeight = 960;

// The picture as the window shows it in its 4:3 area of `viewWidth` x `viewHeight`, but never
// smaller than SlideWidth x SlideHeight: `shown` (the screen at its own size, anything drawn
// over it included) stretched to 4:3 as the window stretches it, so nothing is distorted.
machine::RgbImage SlidePicture(const machine::RgbImage& shown, int viewWidth, int viewHeight);

// Saves the picture as a PNG in the current directory under the name for `when`; a second
// picture in the same second gets "-2", "-3", ... before ".png" rather than replacing the
// first. Returns the full path written, or "" with `error` set (naming the file).
std::string SaveScreenshot(const machine::RgbImage& picture, std::time_t when, std::string& error);

}  // namespace frontends::window
