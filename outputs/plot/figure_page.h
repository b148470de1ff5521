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

// How a line is drawn: solid, or dashed in one of eleven patterns that stay apart in print and
// in grey. A pattern's marks and spaces are shares of the page's width, so that a dash is as
// long on the slide's PDF as on the PNG.
enum class Dash {
  Solid,
  Long,
  Dotted,
  DashDot,
  Short,
  LongShort,
  DashDotDot,
  DenseDots,
  VeryLong,
  LongDotDot,
  ShortDot,
  Spaced,
};
inline constexpr int DashCount = 12;

// The page and lettering of a figure in one format: PNG in pixels, SVG in its own units, PDF in
// points at a slide's size.
struct Page {
  PlotFormat format;
  const char* device;
  int width, height;
  double charScale;  // PLplot's character scale for ticks and axis labels
  double keyScale;  // for what a class reads from the back of the room: notes, legends, keys
  double lineWidth;  // for the data's lines
  double thin;  // for frames, grids and marks
  double widthMm = 0;  // the page's width as PLplot measures it, for the dashes' lengths
};
Page PageOf(PlotFormat format);

// Draws the lines that follow in `colour` and `dash`. PNG and PDF get PLplot's own dashes; an
// SVG's lines are drawn whole and get their dash pattern as an attribute when the figure is
// finished, so that each stays one path.
void SetLine(plstream& pls, const Page& page, Colour colour, Dash dash);

// Draws a figure through `draw` and writes it to `out` as a whole (put in place when complete).
// False with `error` set when PLplot has no driver for the format, when it refuses a part of
// the figure (a frame with no room) or when the figure cannot be made.
bool WriteFigure(PlotFormat format, OutputFile& out, const std::function<void(plstream&, const Page&)>& draw,
                 std::string& error);

// Text width as a share of the page's width, for `chars` characters at character scale
// `scale`, on any page (every format's lettering is in proportion to its page): an estimate for
// the proportional font that keeps labels apart.
double TextWidth(std::size_t chars, double scale);
// The height of a line of text at character scale `scale`, as a share of the page's height.
double LineHeight(double scale);
// Characters of a UTF-8 text (an arrow is one).
std::size_t Characters(const std::string& text);
// A text cut to `chars` characters, with an ellipsis where it was cut.
std::string Fit(const std::string& text, std::size_t chars);

}  // namespace outputs::plot
