#pragma once
#include <string>
#include <vector>

#include "machine/screen_render.h"

namespace frontends::window {

// One line of a panel: plain, a heading, or the one picked (drawn in reverse).
struct PanelLine {
  enum class Kind { Plain, Heading, Picked };
  std::string text;
  Kind kind = Kind::Plain;
};

// The size of the picture a panel is drawn on: 4:3 with square pixels, so that the panel's
// text keeps its shape however the window stretches it; 80 characters across.
inline constexpr int PanelWidth = 640;
inline constexpr int PanelHeight = 480;

// The screen as it is, dimmed, at PanelWidth x PanelHeight, with the lines over it in a framed
// panel: the 8 x 8 font drawn twice as high, a line every 20 pixels, centred down the picture.
// A character the font of the PC does not have (beyond ASCII) shows as "?"; a line longer than
// the panel is cut.
machine::RgbImage PanelOver(const machine::RgbImage& screen, const std::vector<PanelLine>& lines);

}  // namespace frontends::window
