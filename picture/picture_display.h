#pragma once
#include <array>
#include <cstdint>
#include <string_view>

#include "console/text_console.h"
#include "core/model_state.h"
#include "machine/adapter.h"

namespace picture {

// The picture run display: the background picture with 18 labels, 16 readouts rewritten at
// every step, four bar gauges of the pressures and a two-frame heart beat at (128, 52).

// A text written at a (row, column) of the 40-column grid.
struct PictureLabel {
  int row;
  int column;
  std::string_view text;
};

// A value of slot k written through a number picture at a (row, column).
struct PictureReadout {
  int row;
  int column;
  std::string_view picture;
  core::Real (*value)(const core::Model& m, std::size_t k);
};

// A stack of horizontal lines, one pixel row per whole unit of pressure, drawn upwards from
// the bottom row.
struct Gauge {
  core::ModelState::History core::ModelState::*value;
  int x1;
  int x2;
  int colour;
  int bottom;
};

// A rectangle of pixels, both corners included.
struct PixelRect {
  int x1;
  int y1;
  int x2;
  int y2;
};

// The "filled" and the "contracted" heart live in the bottom corners of the picture and are
// shown, one at a time, with their top-left pixel at the beat spot.
inline constexpr PixelRect FrameARect{0, 140, 52, 199};
inline constexpr PixelRect FrameBRect{266, 140, 319, 199};
inline constexpr int BeatX = 128;
inline constexpr int BeatY = 52;
inline constexpr PixelRect BeatSpot{128, 52, 181, 111};  // the larger frame placed there

inline constexpr std::size_t FrameBufferBytes = 1662;

extern const std::array<PictureLabel, 18> Labels;
extern const std::array<PictureReadout, 16> Readouts;
extern const std::array<Gauge, 4> Gauges;  // SAP, SVP, PAP, PVP

// What the display keeps for the whole program: the two captured frames, which of them the
// next swap shows, and the background picture as it was loaded, which a falling gauge gives
// back the pixels it had covered.
struct PictureDisplayState {
  std::array<std::uint8_t, FrameBufferBytes> FrameA{};
  std::array<std::uint8_t, FrameBufferBytes> FrameB{};
  int FrameToggle = 0;
  machine::Adapter::Video background{};
};

// Enters the picture screen, loads "DISP4.BAS", takes the two frames out of the corners, shows
// FrameA, draws the gauges from slot 0 and writes the labels; the cursor ends behind "LF".
// The labels and readouts are written through `con`; the picture is drawn on `screen`, the
// adapter that `con` writes on.
void SetUpPictureDisplay(console::TextConsole& con, machine::Adapter& screen, const core::Model& m,
                         PictureDisplayState& d);

// After the step of slot n: the readouts, the frame swap and the gauges' change from slot
// n - 1; the cursor ends behind the "LF" readout.
void ShowPictureStep(console::TextConsole& con, machine::Adapter& screen, const core::Model& m, PictureDisplayState& d,
                     core::Real n);

}  // namespace picture
