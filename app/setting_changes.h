#pragma once
#include <array>
#include <string>
#include <vector>

#include "chart/session_event.h"
#include "core/menu_state.h"
#include "core/model_state.h"

namespace app {

// What a person can change between two runs, as it stood for one of them.
struct RunSettings {
  core::ParameterTable p;
  std::array<core::Real, 10> receptorInputs{};
  core::ReflexTable reflex;
  core::LoopMode loop = core::LoopMode::Off;
  core::ContinuousMode continuous = core::ContinuousMode::On;
  core::Real VS = 0;  // the total stressed volume
  static RunSettings Of(const core::Model& m, const core::MenuState& menu);
};

// What changed from `before` to `after`: the modes first, as they change what the run is
// about, then the parameters, the receptor inputs, and the reflex table a receptor row at a
// time, its set point, then its gains ("CSP gain on R sys art", "0", "-2").
std::vector<chart::SettingChange> ChangesBetween(const RunSettings& before, const RunSettings& after);

// The reflex loop as the menu shows it: "OFF", "OPEN", "CLOSED".
std::string LoopName(core::LoopMode mode);

// A parameter's name as a slide shows it ("R sys art"), from the label of the picture's
// readout ("RSA "; "VT " is the stressed volume); the label itself for another.
std::string SlideNameOfReadout(std::string_view label);

}  // namespace app
