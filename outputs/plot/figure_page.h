#pragma once
#include <plplot/plstream.h>

#include <functional>
#include <string>

#include "outputs/output_file.h"
#include "outputs/plot/session_plot.h"

namespace outputs::plot {

// Slide colours: white ground, near-black ink, light grid, grey marks, and the Okabe-Ito
// palette, whose colours stay apart for the colour-blind.
enum Colour { Ground, Ink, Grid, Mark, Vermillion, Blue, SkyBlue, BluishGreen, Purple, Orange, ColourCount };

// How a line is drawn: solid, or dashed in one of three patterns that stay apart in print.
enum class Dash { Solid, Long, Dotted, DashDot };

// The page and lettering of a figure in one format: PNG in pixels, SVG in its own units, PDF in
// points at a slide's size.
struct Page {
  PlotFormat format;
  const char* device;
  int width, height;
  double charScale;  // PLplot's character scale for ordinary text
  double lineWidth;  // for the data's lines
  double thin;  // for frames, grids and marks
};
Page PageOf(PlotFormat format);

// Draws the lines that follow in `colour` and `dash`. PNG and PDF get PLplot's own dashes; an
// SVG's lines are drawn whole and get their dash pattern as an attribute when the figure is
// finished, so that each stays one path.
void SetLine(plstream& pls, const Page& page, Colour colour, Dash dash);

// Draws a figure through `draw` and writes it to `out` as a whole (put in place when complete).
// False with `error` set when PLplot has no driver for the format or the figure cannot be made.
bool WriteFigure(PlotFormat format, OutputFile& out, const std::function<void(plstream&, const Page&)>& draw,
                 std::string& error);

// Text width as a share of the page's width, for `chars` characters at character scale
// `scale`, on any page (every format's lettering is in proportion to its page): an estimate for
// the proportional font that keeps labels apart.
double TextWidth(std::size_t chars, double scale);
// Characters of a UTF-8 text (an arrow is one).
std::size_t Characters(const std::string& text);

}  // namespace outputs::plot
