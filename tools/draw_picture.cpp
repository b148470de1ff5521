// Draws the background picture of the picture run display and writes it as a screen image
// file: draw_picture OUTPUT
//
// The picture is a diagram of the circulation in the four colours of the picture screen:
// blood rich in oxygen magenta, poor in oxygen cyan, outlines white, on light blue. The lungs
// lie above, the body below, and the heart in the middle, where the program shows the two
// heart frames that it takes from the bottom corners. Each pressure gauge is a standpipe on
// its vessel: the column of blood rises as high as the pressure. The cells of the labels, the
// readouts and the adjustment dialogue are left free, since the program writes over them.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "canvas.h"
#include "machine/font8x8.h"
#include "picture/picture_display.h"

namespace {

using namespace tools;

constexpr double Half = 3.5;  // half-width of a vessel: 7 pixels, a white edge round 5 of blood

struct Vessel {
  std::vector<Point> path;
  int colour;
};

void DrawVessels(Canvas& c, const std::vector<Vessel>& vessels) {
  for (const Vessel& v : vessels) c.tubeOutline(v.path, Half, White);
  for (const Vessel& v : vessels) c.tubeFill(v.path, Half, v.colour);
}

// An ellipse turned by `angle` radians (positive turns its first axis down towards +y).
bool InTurnedEllipse(double x, double y, double cx, double cy, double rx, double ry, double angle) {
  const double dx = x - cx, dy = y - cy;
  const double u = dx * std::cos(angle) + dy * std::sin(angle);
  const double v = -dx * std::sin(angle) + dy * std::cos(angle);
  return (u / rx) * (u / rx) + (v / ry) * (v / ry) <= 1.0;
}

// The two frames of the heart beat.
enum class Beat { Filled, Contracted };

// The heart seen from the front, 53 x 60 pixels: the right atrium and ventricle on the left
// (cyan), the left ones on the right (magenta), white muscle. Filled, the ventricles are wide
// and the valves from the atria open; contracted, the ventricles have thrown their blood into
// the arteries through the open outflow valves while the atria fill. The vessel ends at the
// edges are the same in both, where the picture's vessels meet them: the aorta and the
// pulmonary artery at the top, the vena cava and the pulmonary veins at the bottom, going in
// behind the heart.
void DrawHeart(Canvas& screen, int ox, int oy, int width, Beat beat) {
  const bool contracted = beat == Beat::Contracted;
  Canvas c;
  const std::vector<Vessel> vessels{
      {{{7.5, 65}, {7.5, 40}}, Cyan},  // vena cava
      {{{46.5, 65}, {46.5, 40}}, Magenta},  // pulmonary veins
      {Rounded({{37, 30}, {37, 14}, {11.5, 14}, {11.5, -5}}, 6), Magenta},  // aorta
      {{{30.5, 30}, {30.5, -5}}, Cyan},  // pulmonary artery
  };
  for (const Vessel& v : vessels) {
    c.tubeOutline(v.path, Half, White);
    c.tubeFill(v.path, Half, v.colour);
  }

  // Contracted, the heart draws in a little towards its apex.
  const double k = contracted ? 0.95 : 1.0;
  std::vector<Point> outline{{3, 27},  {9, 20},  {18, 18},   {26, 21}, {34, 18}, {44, 19}, {50, 24}, {52, 33}, {50, 42},
                             {45, 50}, {38, 56}, {31, 59.5}, {24, 58}, {16, 54}, {9, 47},  {4, 40},  {2, 33}};
  for (Point& p : outline) p = {30 + (p.x - 30) * k, 59 + (p.y - 59) * k};
  c.fillPolygon(outline, White);

  struct Chamber {
    double x, y, rx, ry, angle;
    int colour;
  };
  const Chamber filled[] = {
      {12, 29, 5.5, 4.5, 0, Cyan},  // right atrium
      {43, 28, 5.5, 4.5, 0, Magenta},  // left atrium
      {18, 44, 7.5, 10, -0.45, Cyan},  // right ventricle
      {37, 44, 8, 11.5, -0.55, Magenta},  // left ventricle
  };
  const Chamber emptied[] = {
      {12, 29, 7, 6, 0, Cyan},
      {43, 28, 7, 5.5, 0, Magenta},
      {20, 46, 3.5, 7, -0.45, Cyan},
      {36, 47, 3.5, 8, -0.55, Magenta},
  };
  for (const Chamber& ch : contracted ? emptied : filled) {
    c.shape([&](double x, double y) { return InTurnedEllipse(x, y, ch.x, ch.y, ch.rx, ch.ry, ch.angle); }, ch.colour,
            ch.colour);
  }
  if (contracted) {
    c.tubeFill({{23, 40}, {29.5, 19}}, 2.5, Cyan);
    c.tubeFill({{35, 40}, {36.5, 19}}, 2.5, Magenta);
  } else {
    c.tubeFill({{13, 31}, {15, 37}}, 2.5, Cyan);
    c.tubeFill({{42, 30}, {40, 36}}, 2.5, Magenta);
  }

  for (int y = 0; y < 60; ++y) {
    for (int x = 0; x < width && x < 53; ++x) screen.set(ox + x, oy + y, c.get(x, y));
  }
}

// An arrowhead of the blood's flow, in white on a vessel's centre line.
void Arrow(Canvas& c, int x, int y, int dx, int dy) {
  for (int i = -2; i <= 2; ++i) {
    const int back = std::abs(i) - 1;
    if (dx != 0) c.set(x - dx * back, y + i, White);
    if (dy != 0) c.set(x + i, y - dy * back, White);
  }
}

// A glass standpipe: white walls beside the gauge's columns from `top` down to `base`, the
// columns themselves in the background colour.
void Standpipe(Canvas& c, const picture::Gauge& g, int top, int base) {
  c.line(g.x1 - 1, top, g.x1 - 1, base, White);
  c.line(g.x2 + 1, top, g.x2 + 1, base, White);
  c.fillRect(g.x1, top, g.x2, base, Blue);
}

// Where the standpipe meets its vessel: the rows between the gauge's bottom row and the
// vessel hold blood already (they only empty when the pressure falls below 0).
void Foot(Canvas& c, const picture::Gauge& g, int vesselTop, int colour) {
  c.fillRect(g.x1, g.bottom + 1, g.x2, vesselTop, colour);
}

// Marks every `step` units of pressure beside a gauge, from 0 up to `top` (a gauge showing
// v reaches row b - 1 - floor(v)), longer every `longEvery` units, drawn from column x
// outwards in direction dir.
void Scale(Canvas& c, const picture::Gauge& g, int step, int top, int x, int dir, int longEvery) {
  for (int v = 0;; v += step) {
    const int y = g.bottom - 1 - v;
    if (y < top) break;
    const int len = v % longEvery == 0 ? 3 : 2;
    c.line(x, y, x + dir * (len - 1), y, White);
  }
}

// A vascular tree: a branch from p in direction `angle` (radians, 0 to the right, growing
// clockwise on the screen, so pi/2 points down), forking into two thinner ones, as far as the
// branches stay inside the organ.
void Tree(Canvas& c, const std::function<bool(double, double)>& inside, Point p, double angle, double length, int depth,
          int colour) {
  const Point q{p.x + std::cos(angle) * length, p.y + std::sin(angle) * length * 0.85};
  if (!inside(q.x, q.y)) return;
  const int x0 = static_cast<int>(p.x), y0 = static_cast<int>(p.y);
  const int x1 = static_cast<int>(q.x), y1 = static_cast<int>(q.y);
  c.line(x0, y0, x1, y1, colour);
  // The trunk and the first branches are thicker.
  if (depth >= 3) c.line(x0 + 1, y0, x1 + 1, y1, colour);
  if (depth == 0) return;
  Tree(c, inside, q, angle - 0.42, length * 0.74, depth - 1, colour);
  Tree(c, inside, q, angle + 0.42, length * 0.74, depth - 1, colour);
}

bool InSuperellipse(double x, double y, double cx, double cy, double rx, double ry) {
  const double u = std::fabs(x - cx) / rx;
  const double v = std::fabs(y - cy) / ry;
  return u * u * u + v * v * v <= 1.0;
}

// An organ's capillary bed: inside a white outline, arterioles (magenta) run in from the
// left, venules (cyan) out to the right, and between them a mesh of capillaries in which the
// blood turns from magenta to cyan as it gives up its oxygen.
void CapillaryBed(Canvas& c, int x0, int x1, int y0, int y1) {
  const double cx = (x0 + x1 + 1) / 2.0, cy = (y0 + y1 + 1) / 2.0;
  const double rx = (x1 + 1 - x0) / 2.0, ry = (y1 + 1 - y0) / 2.0;
  auto inside = [=](double x, double y) { return InSuperellipse(x, y, cx, cy, rx, ry); };
  c.shape(inside, Blue, White);
  auto colourAt = [=](int x, int y) {
    const double t = (x - x0) / static_cast<double>(x1 - x0);
    if (t < 0.42) return static_cast<int>(Magenta);
    if (t > 0.58) return static_cast<int>(Cyan);
    return (x + y) % 2 ? static_cast<int>(Magenta) : static_cast<int>(Cyan);
  };
  auto plot = [&](int x, int y) {
    if (InSuperellipse(x + 0.5, y + 0.5, cx, cy, rx - 2.5, ry - 2.5)) c.set(x, y, colourAt(x, y));
  };
  // Wavy vessels across, joined by short cross links: a mesh of little loops.
  for (int y = y0 + 3, row = 0; y <= y1 - 3; y += 4, ++row) {
    for (int x = x0 + 2; x <= x1 - 2; ++x) {
      const int phase = (x + 2 * row) % 8;
      plot(x, y + (phase < 4 ? 0 : 1));
    }
    for (int x = x0 + 6 + (row % 2) * 4; x <= x1 - 6; x += 8) {
      for (int d = 1; d <= 3; ++d) plot(x, y + d);
    }
  }
}

// One lung: a white outline round the pulmonary vessels, the arteries (cyan) branching out
// from the hilum and the veins (magenta) coming down from the vein along its top, their fine
// ends meeting among the alveoli. The base curves up over the diaphragm and the heart.
void DrawLung(Canvas& c, double cx, double cy, double rx, double ry, Point hilum, double towards) {
  auto lung = [=](double x, double y, double inset) {
    const double u = (x - cx) / (rx - inset);
    const double v = (y - cy) / (ry - inset);
    if (u * u + v * v > 1.0) return false;
    const double bx = (x - hilum.x) / (rx * 0.75 + inset);
    const double by = (y - (cy + ry + 8)) / (15.0 + inset);
    return bx * bx + by * by > 1.0;
  };
  c.shape([&](double x, double y) { return lung(x, y, 0); }, Blue, White);
  auto within = [&](double x, double y) { return lung(x, y, 2.5); };
  // Alveoli: a fine stipple of air sacs.
  for (int y = static_cast<int>(cy - ry) + 3; y < cy + ry - 3; y += 4) {
    for (int x = static_cast<int>(cx - rx) + 3 + (y % 8 ? 3 : 0); x < cx + rx - 2; x += 6) {
      if (within(x + 0.5, y + 0.5)) c.set(x, y, White);
    }
  }
  Tree(c, within, hilum, towards, rx * 0.42, 5, Cyan);
  for (double x = cx - rx * 0.5; x <= cx + rx * 0.51; x += rx * 0.5) {
    Tree(c, within, {x, cy - ry + 7}, 1.5708, ry * 0.4, 3, Magenta);
  }
}

// A label on the text grid (row and column of the 40 x 25 cells, from 1) in the machine's own
// 8 x 8 font, each character filling its whole cell on the background, as the program writes
// its own texts: a terminal then shows the label as characters rather than as pixels.
void GridText(Canvas& c, int row, int column, std::string_view text, int colour) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const machine::Glyph& g = machine::GlyphOf(static_cast<unsigned char>(text[i]));
    const int x0 = 8 * (column - 1 + static_cast<int>(i)), y0 = 8 * (row - 1);
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) c.set(x0 + x, y0 + y, (g[static_cast<std::size_t>(y)] & (0x80 >> x)) ? colour : Blue);
    }
  }
}

// The colours of the blood, each a swatch in the first cell of its row and its words after it.
void DrawLegend(Canvas& c, int row) {
  const int y = 8 * (row - 1);
  c.fillRect(1, y + 2, 6, y + 6, Magenta);
  GridText(c, row, 2, "O2 RICH", White);
  c.fillRect(1, y + 18, 6, y + 22, Cyan);
  GridText(c, row + 2, 2, "O2 POOR", White);
}

// The text cells that the program writes over, the adjustment dialogue and the beat spot are
// set to the background colour. Cells inside the frame corners keep the frames' pixels: the
// program clears the corners itself before it writes there.
void FreeReservedAreas(Canvas& c) {
  using picture::BeatSpot;
  c.fillRect(BeatSpot.x1, BeatSpot.y1, BeatSpot.x2, BeatSpot.y2, Blue);
  c.fillRect(0, 16, 79, 87, Blue);  // the adjustment dialogue, rows 3 to 11, columns 1 to 10
  auto inFrame = [](int x, int y) {
    for (const picture::PixelRect& r : {picture::FrameARect, picture::FrameBRect}) {
      if (x >= r.x1 && x <= r.x2 && y >= r.y1 && y <= r.y2) return true;
    }
    return false;
  };
  auto freeCells = [&](int row, int column, int count) {
    for (int y = 8 * (row - 1); y < 8 * row; ++y) {
      for (int x = 8 * (column - 1); x < 8 * (column - 1 + count); ++x) {
        if (!inFrame(x, y)) c.set(x, y, Blue);
      }
    }
  };
  for (const picture::PictureLabel& l : picture::Labels) freeCells(l.row, l.column, static_cast<int>(l.text.size()));
  for (const picture::PictureReadout& r : picture::Readouts) {
    freeCells(r.row, r.column, static_cast<int>(r.picture.size()));
  }
}

// The great vessels, and the trachea in front of the pulmonary vein.
void DrawGreatVessels(Canvas& c) {
  const std::vector<Vessel> vessels{
      // Aorta: up out of the left ventricle, over to the left and down to the body.
      {Rounded({{139.5, 60}, {139.5, 45.5}, {91.5, 45.5}, {91.5, 193.5}}, 8), Magenta},
      {{{80.5, 193.5}, {118, 193.5}}, Magenta},  // to the legs, and under the arterial standpipe
      {{{91.5, 143.5}, {104, 143.5}}, Magenta},
      {{{181, 143.5}, {193.5, 143.5}}, Cyan},
      {{{164, 193.5}, {229, 193.5}}, Cyan},  // from the legs, and under the venous reservoir
      // Vena cava: up from the legs, under the heart and into the right atrium.
      {Rounded({{193.5, 193.5}, {193.5, 123.5}, {135.5, 123.5}, {135.5, 100}}, 8), Cyan},
      // Pulmonary artery: up out of the right ventricle to the lungs; the pressure is taken
      // from a side branch that bends down to the standpipe.
      {{{158.5, 60}, {158.5, 36}}, Cyan},
      {Rounded({{158.5, 46.5}, {199.5, 46.5}, {199.5, 60.5}, {208, 60.5}}, 5), Cyan},
      // Pulmonary veins: from the top of the lungs down the right side, under the heart and
      // up into the left atrium.
      {Rounded({{110, 5.5}, {235.5, 5.5}, {235.5, 115.5}, {174.5, 115.5}, {174.5, 100}}, 6), Magenta},
      {{{235.5, 60.5}, {243.5, 60.5}}, Magenta},
  };
  DrawVessels(c, vessels);
  // The trachea, in front of the vein.
  c.fillRect(156, 0, 161, 16, White);
  c.fillRect(157, 0, 160, 15, Blue);
  c.line(156, 16, 151, 22, White);
  c.line(161, 16, 166, 22, White);
}

// The gauges: standpipes and the venous reservoir on their vessels, with their scales.
void DrawGauges(Canvas& c) {
  const picture::Gauge& sap = picture::Gauges[0];
  const picture::Gauge& svp = picture::Gauges[1];
  const picture::Gauge& pap = picture::Gauges[2];
  const picture::Gauge& pvp = picture::Gauges[3];
  // Standpipes on their vessels, with their scales. The pulmonary ones reach the top of the
  // screen, where their gauges end, and stand in front of the pulmonary vein that passes behind
  // them, so that a column of blood rising that far meets only glass.
  Standpipe(c, sap, 8, 189);
  Scale(c, sap, 10, 88, sap.x1 - 3, -1, 50);
  Standpipe(c, pap, 0, 56);
  Scale(c, pap, 10, 10, pap.x2 + 2, 1, 50);
  Standpipe(c, pvp, 0, 56);
  Scale(c, pvp, 10, 10, pvp.x1 - 2, -1, 50);
  // The venous reservoir holds most of the blood: a wide tank on the veins.
  c.fillRect(svp.x1 - 2, 128, svp.x1 - 1, 189, White);
  c.fillRect(svp.x2 + 1, 128, svp.x2 + 2, 189, White);
  c.fillRect(svp.x1, 119, svp.x2, 189, Blue);
  Scale(c, svp, 5, 128, svp.x2 + 3, 1, 10);
  Foot(c, sap, 190, Magenta);
  Foot(c, svp, 190, Cyan);
  Foot(c, pap, 57, Cyan);
  Foot(c, pvp, 57, Magenta);
}

// The names of the parts and the figures of the scales.
void DrawNames(Canvas& c) {
  const picture::Gauge& sap = picture::Gauges[0];
  const picture::Gauge& svp = picture::Gauges[1];
  const picture::Gauge& pap = picture::Gauges[2];
  // The names stand in free cells of the text grid; the circuits' names in the ten free columns
  // on the right, where "CIRCULATION" would not fit.
  DrawLegend(c, 13);
  GridText(c, 1, 6, "LUNGS", White);
  GridText(c, 12, 32, "PULMONARY", Cyan);
  GridText(c, 13, 32, "CIRCUIT", Cyan);
  GridText(c, 15, 32, "SYSTEMIC", Magenta);
  GridText(c, 16, 32, "CIRCUIT", Magenta);
  // The body's bed carries its name in a gap of the mesh.
  GridText(c, 18, 17, "BODY", White);
  // Figures of the scales in mmHg; the two pulmonary gauges share theirs.
  for (int v : {50, 100}) {
    const std::string t = std::to_string(v);
    c.text(sap.x1 - 5 - Canvas::textWidth(t), sap.bottom - 1 - v - (v == 100 ? 0 : 2), t, White);
  }
  for (int v : {10, 20, 30, 40}) c.text(pap.x2 + 6, pap.bottom - 3 - v, std::to_string(v), White);
  for (int v : {10, 20, 30, 40, 50}) c.text(svp.x2 + 7, svp.bottom - 3 - v, std::to_string(v), White);
}

void DrawPicture(Canvas& c) {
  // The lungs above, the body's two beds below: the organs and the lower limbs.
  DrawLung(c, 126, 22, 29, 21, {155, 36}, 3.5);
  DrawLung(c, 183, 22, 22, 21, {162, 36}, -0.4);

  CapillaryBed(c, 100, 185, 129, 157);
  CapillaryBed(c, 114, 168, 185, 201);

  DrawGreatVessels(c);
  DrawGauges(c);
  // Which way the blood flows.
  Arrow(c, 91, 100, 0, 1);
  Arrow(c, 193, 160, 0, -1);
  Arrow(c, 235, 90, 0, 1);
  Arrow(c, 158, 40, 0, -1);
  Arrow(c, 110, 45, -1, 0);

  DrawNames(c);

  DrawHeart(c, picture::FrameARect.x1, picture::FrameARect.y1, 53, Beat::Filled);
  DrawHeart(c, picture::FrameBRect.x1, picture::FrameBRect.y1, 54, Beat::Contracted);
  FreeReservedAreas(c);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: draw_picture OUTPUT\n");
    return 2;
  }
  Canvas c;
  DrawPicture(c);
  const auto video = c.videoBuffer();
  std::ofstream out(argv[1], std::ios::binary);
  // Screen image mark, saved from segment 0xB800 offset 0, 16,384 bytes.
  const unsigned char header[7] = {0xFD, 0x00, 0xB8, 0x00, 0x00, 0x00, 0x40};
  out.write(reinterpret_cast<const char*>(header), sizeof header);
  out.write(reinterpret_cast<const char*>(video.data()), static_cast<std::streamsize>(video.size()));
  if (!out.flush()) {
    std::fprintf(stderr, "draw_picture: could not write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
