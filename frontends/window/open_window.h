#pragma once
#include <memory>
#include <string>
#include <vector>

#include "chart/chart_model.h"
#include "frontends/shared/device.h"
#include "frontends/window/lesson_picker.h"
#include "machine/pc.h"

namespace frontends::window {

struct WindowSettings {
  std::string title = "Circulus";
  bool quiet = false;  // the sound starts off (the mute key turns it on)
  std::vector<LessonEntry> lessons;  // what F2 offers
  std::string memoryFile;  // where the window's size is remembered; empty: nowhere
  chart::ChartModel* chart = nullptr;  // the live chart beside the screen; none: no chart
};

// The outcome of opening the window: its device, or why there is none. `noDisplay` tells
// that there is nothing to show a window on at all (as against a display that refused one).
struct WindowOpening {
  std::unique_ptr<Device> device;
  bool noDisplay = false;
  std::string error;
};

// Starts SDL's video and opens the window that presents the machine. The device stops SDL again
// when it is destroyed.
WindowOpening OpenWindow(const WindowSettings& settings);

}  // namespace frontends::window
