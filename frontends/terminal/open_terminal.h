#pragma once
#include <memory>
#include <optional>
#include <string>

#include "chart/chart_model.h"
#include "frontends/shared/device.h"
#include "frontends/shared/pace.h"
#include "frontends/terminal/colour_depth.h"
#include "frontends/terminal/screen_painter.h"
#include "machine/pc.h"

namespace frontends::terminal {

struct TerminalSettings {
  unsigned speed = DefaultSpeed;  // steps per second at the run's key poll; 0: as fast as it goes
  bool quiet = false;  // no bell for the speaker's tones
  std::optional<ColourDepth> colours;  // nothing: as the terminal is detected
  std::optional<PixelMode> pixels;  // nothing: real pixels where the terminal has them
  chart::ChartModel* chart = nullptr;  // the live chart beside the screen; none: no chart
};

// The outcome of taking the terminal: its device, or why there is none.
struct TerminalOpening {
  std::unique_ptr<Device> device;
  std::string error;
};

// True when standard input and output are both terminals, so that the program can run in one.
bool StandardStreamsAreTerminals();

// Takes the terminal of standard input and output to present the machine in. The terminal is
// put back when the device is destroyed (and on every other way out).
TerminalOpening OpenTerminal(const TerminalSettings& settings);

}  // namespace frontends::terminal
