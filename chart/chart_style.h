#pragma once
#include <cstdint>

#include "chart/step_columns.h"

namespace chart {

// The colours of the session's figure, on screen as on a slide: white ground, near-black ink,
// light grid, grey marks, and the Okabe-Ito palette, whose colours stay apart for the
// colour-blind.
enum class Colour : std::uint8_t { Ground, Ink, Grid, Mark, Vermillion, Blue, SkyBlue, BluishGreen, Purple, Orange };
inline constexpr int ColourCount = 10;
struct Rgb {
  std::uint8_t r, g, b;
};
Rgb RgbOf(Colour c);

// How a line is drawn: solid, or dashed in one of three patterns that stay apart.
enum class Dash : std::uint8_t { Solid, Long, Dotted, DashDot };

// The colour and dash of each quantity, as the figure draws it.
struct LineStyle {
  Colour colour;
  Dash dash;
};
LineStyle StyleOf(Column c);

}  // namespace chart
