#pragma once
#include <cstdint>
#include <optional>

#include "app/setting_changes.h"
#include "chart/session_event.h"
#include "core/menu_state.h"
#include "core/model_state.h"
#include "core/run_hooks.h"
#include "picture/adjustment_keys.h"

namespace app {

// Tells the session's events as the run's hooks meet them: a run's start at the first step
// after a results screen (and at the program's first step), with what was changed since that
// screen; every shown step; every live key that scaled a quantity; every results screen.
// `step` is always the count of steps shown so far.
class SessionEventSource {
 public:
  explicit SessionEventSource(const chart::SessionEvents& events) : events_(events) {}

  void stepShown(const core::Model& m, const core::MenuState& menu, std::uint64_t step);
  // A plus or minus key, with the readout before and after it (none: nothing was chosen).
  void adjusted(bool increase, const std::optional<picture::Readout>& before,
                const std::optional<picture::Readout>& after, std::uint64_t step);
  void resultsShown(const core::Model& m, const core::MenuState& menu, core::RunEnding ending, std::uint64_t step);

 private:
  const chart::SessionEvents& events_;
  long run_ = 0;
  bool runEnded_ = true;  // the next step starts a run
  std::optional<RunSettings> atResults_;  // the settings when the last results screen showed
};

}  // namespace app
