#pragma once
#include <memory>
#include <string>

#include "frontends/shared/key_script.h"
#include "frontends/shared/pace.h"
#include "machine/pc.h"

namespace frontends::window {

struct WindowSettings {
  unsigned speed = DefaultSpeed;  // steps per second at the run's key poll; 0: as fast as it goes
  std::string title = "Circulus";
};

// The outcome of opening the window: the front-end, or why there is none. `noDisplay` tells
// that there is nothing to show a window on at all (as against a display that refused one).
struct WindowOpening {
  std::unique_ptr<machine::FrontEnd> frontEnd;
  bool noDisplay = false;
  std::string error;
};

// Starts SDL's video and opens the window that presents the machine, the script's keys fed
// before the real keyboard. The front-end stops SDL again when it is destroyed.
WindowOpening OpenWindow(const WindowSettings& settings, KeyScript script);

}  // namespace frontends::window
