#pragma once
#include <array>
#include <cstdint>

#include "core/real.h"

namespace core {

// How a run is shown: the picture of the circulation or rows of numbers.
enum class DisplayMode : std::uint8_t { Picture, Numbers };

// Whether a run goes on past slot 299 (wrapping to slot 1 on the same screen) and past the
// steady state, so that only the stop key ends it.
enum class ContinuousMode : std::uint8_t { On, Off };

// The baroreceptor reflex: out of the loop, fed with the typed receptor pressures once per
// calculation, or fed with the model's own pressures before every step.
enum class LoopMode : std::uint8_t { Off, Open, Closed };

// Menu rows 1 to 16 show a reference value each (index 0 unused).
inline constexpr std::size_t ReferenceRows = 17;

// What the session's results screen keeps beside the model: the reference column, the last
// number chosen at the menu and the three mode flags that its items switch.
struct MenuState {
  std::array<Real, ReferenceRows> reference{};  // ReferenceValues; set once at start-up
  Real MenuChoice = 0;  // -1 from the start of every run until the menu is answered
  DisplayMode display = DisplayMode::Picture;
  ContinuousMode continuous = ContinuousMode::On;
  LoopMode loop = LoopMode::Off;
};

}  // namespace core
