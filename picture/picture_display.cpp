#include "picture/picture_display.h"

#include <cmath>

#include "picture/graphics_screen.h"

namespace picture {

using core::Model;
using core::ModelState;
using core::Real;

namespace {

template <ModelState::History ModelState::*H>
Real Slot(const Model& m, std::size_t k) {
  return (m.s.*H)[k];
}

// The unstressed volume is one number for the whole run, not a history.
Real UnstressedVolume(const Model& m, std::size_t) { return m.p.VU; }

constexpr int ScreenRows = 200;

// One screen row of a gauge: drawn in its colour as the pressure rises, or given back to the
// background picture as it falls, so that a vessel or a scale under the gauge's path comes
// back whole. Where the picture is colour 0 the two ways of erasing are the same.
struct GaugeRow {
  machine::Adapter& screen;
  const Gauge& g;
  const PictureDisplayState* restore;  // none: draw in the gauge's colour

  void operator()(int row) const {
    if (restore == nullptr) {
      DrawLine(screen, g.x1, row, g.x2, row, g.colour);
      return;
    }
    for (int x = g.x1; x <= g.x2; ++x) {
      const std::uint8_t b = restore->background[machine::Adapter::rowByte(row, x / 4)];
      screen.setPixel(x, row, (b >> (6 - 2 * (x % 4))) & 3);
    }
  }
};

// The loop "for Y = from to to" (step +1 or -1) on row b - 1 - Y. Rows beyond the screen land
// on its edge row, so the part of the loop beyond the screen is cut where it leaves it: the
// pixels are the same, and a pressure of any size, even one that a counter in steps of 1 could
// never reach, costs at most the screen's height of lines.
void GaugeRows(const GaugeRow& paint, Real from, Real to, int step) {
  if (!(step > 0 ? from <= to : from >= to)) return;
  const Gauge& g = paint.g;
  const Real lo = step > 0 ? from : to;
  const Real hi = step > 0 ? to : from;
  const Real top = static_cast<Real>(g.bottom - 1);  // the Y of row 0
  const Real low = static_cast<Real>(g.bottom - ScreenRows);  // the Y of row 199
  if (lo > top) {
    paint(0);
    return;
  }
  if (hi < low) {
    paint(ScreenRows - 1);
    return;
  }
  const int y1 = static_cast<int>(std::fmax(lo, low));
  const int y2 = static_cast<int>(std::fmin(hi, top));
  if (step > 0) {
    for (int y = y1; y <= y2; ++y) paint(g.bottom - 1 - y);
  } else {
    for (int y = y2; y >= y1; --y) paint(g.bottom - 1 - y);
  }
}

}  // namespace

const std::array<PictureLabel, 18> Labels = {{
    {3, 1, "FUNCTION"},
    {4, 1, "Rs,Cp,In,V"},
    {21, 1, "SAP"},
    {3, 32, "PAP"},
    {22, 1, "VSA"},
    {4, 32, "VPA"},
    {10, 13, "RAP"},
    {5, 32, "PVP"},
    {12, 13, "RVP"},
    {6, 32, "VPV"},
    {21, 13, "VT "},
    {7, 32, "RF"},
    {22, 13, "USV"},
    {10, 25, "LAP"},
    {21, 32, "CVP"},
    {12, 25, "LVP"},
    {22, 32, "VSV"},
    {23, 1, "LF"},
}};

// Each heart chamber shows the pressure of the vessel it adjoins: the right atrium the
// systemic veins, the right ventricle the pulmonary artery, the left atrium the pulmonary
// veins, the left ventricle the systemic arteries.
const std::array<PictureReadout, 16> Readouts = {{
    {21, 5, "###.#", Slot<&ModelState::SAP>},
    {3, 36, "###.#", Slot<&ModelState::PAP>},
    {22, 5, "###.#", Slot<&ModelState::VSA>},
    {4, 36, "###.#", Slot<&ModelState::VPA>},
    {11, 13, "##.#", Slot<&ModelState::SVP>},
    {5, 36, "###.#", Slot<&ModelState::PVP>},
    {13, 13, "##.#", Slot<&ModelState::PAP>},
    {6, 36, "###.#", Slot<&ModelState::VPV>},
    {21, 17, "###.#", Slot<&ModelState::VS>},
    {7, 36, "###.#", Slot<&ModelState::RF>},
    {22, 17, "###.#", UnstressedVolume},
    {11, 25, "###.#", Slot<&ModelState::PVP>},
    {21, 36, "###.#", Slot<&ModelState::SVP>},
    {13, 25, "###.#", Slot<&ModelState::SAP>},
    {22, 36, "###.#", Slot<&ModelState::VSV>},
    {23, 5, "###.#", Slot<&ModelState::LF>},
}};

const std::array<Gauge, 4> Gauges = {{
    {&ModelState::SAP, 82, 85, 2, 189},
    {&ModelState::SVP, 206, 225, 1, 189},
    {&ModelState::PAP, 205, 206, 1, 56},
    {&ModelState::PVP, 243, 244, 2, 56},
}};

void SetUpPictureDisplay(console::TextConsole& con, machine::Adapter& screen, const Model& m, PictureDisplayState& d) {
  EnterPictureScreen(con);
  ShowingErrors(con, [&] {
    LoadScreenImage(screen, "DISP4.BAS");
    d.background = screen.video();

    // Capturing a frame and placing it back where it was clears its corner for the labels.
    CaptureBlock(screen, FrameARect.x1, FrameARect.y1, FrameARect.x2, FrameARect.y2, d.FrameA);
    PutBlockXor(screen, FrameARect.x1, FrameARect.y1, d.FrameA);
    CaptureBlock(screen, FrameBRect.x1, FrameBRect.y1, FrameBRect.x2, FrameBRect.y2, d.FrameB);
    PutBlockXor(screen, FrameBRect.x1, FrameBRect.y1, d.FrameB);
    PutBlockXor(screen, BeatX, BeatY, d.FrameA);

    // A gauge of value v covers the rows b down to b - 1 - floor(v).
    for (const Gauge& g : Gauges) {
      const Real top = std::floor((m.s.*g.value)[0] + 1.0f);
      GaugeRows({screen, g, nullptr}, -1.0f, top - 1.0f, 1);
    }
  });

  for (const PictureLabel& l : Labels) {
    con.MoveCursor(l.row, l.column, console::Cursor::Hidden);
    con.WriteText(l.text);
  }
}

void ShowPictureStep(console::TextConsole& con, machine::Adapter& screen, const Model& m, PictureDisplayState& d,
                     Real n) {
  const std::size_t k = static_cast<std::size_t>(core::WholeNumber(n));

  for (const PictureReadout& r : Readouts) {
    con.MoveCursor(r.row, r.column, console::Cursor::Hidden);
    con.WriteFormatted(r.picture, {r.value(m, k)});
  }

  // Exclusive-or placement: the frame on show goes and the other one appears.
  const auto& going = d.FrameToggle == 0 ? d.FrameA : d.FrameB;
  const auto& coming = d.FrameToggle == 0 ? d.FrameB : d.FrameA;
  if (!PlaceBlockXor(screen, BeatX, BeatY, going) || !PlaceBlockXor(screen, BeatX, BeatY, coming)) {
    ShowErrorAndEnd(con, "Illegal function call");
  }
  d.FrameToggle = d.FrameToggle == 0 ? 1 : 0;

  // Only the rows between the old and the new whole value change.
  for (const Gauge& g : Gauges) {
    const Real p = (m.s.*g.value)[k - 1];
    const Real v = (m.s.*g.value)[k];
    if (p < v) {
      GaugeRows({screen, g, nullptr}, std::floor(p + 1.0f), std::floor(v), 1);
    } else if (p > v) {
      GaugeRows({screen, g, &d}, std::floor(p), std::floor(v + 1.0f), -1);
    }
  }
}

}  // namespace picture
