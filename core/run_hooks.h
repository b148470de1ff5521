#pragma once
#include <optional>

#include "core/real.h"
#include "machine/keyboard.h"

namespace core {

// How a run ended: the stop key, slot 299 outside continuous mode, the steady-state tests, or
// the continuous wrap at slot 299, after which the next run goes on on the same screen.
enum class RunEnding { StopKey, SlotsUsedUp, SteadyState, Wrapped };

// How the run control reaches the displays, the reflex, the keys and the results screen. The
// program fills it with the real screens; a hook left as it is here does nothing, and the run
// control still integrates, tests and restarts.
class RunHooks {
 public:
  virtual ~RunHooks() = default;
  virtual void ShowNumericHeader() {}
  virtual void SetUpPictureDisplay() {}
  virtual void UpdateReflexClosedLoop(Real /*n*/) {}
  virtual void ShowNumericStep() {}
  virtual void ShowPictureStep(Real /*n*/) {}
  // After every step's display: observers such as the run recorder and the step limit.
  virtual void StepShown() {}
  // The key waiting, without waiting; none when no key is there.
  virtual std::optional<machine::Key> PollKey() { return std::nullopt; }
  // A plus or minus key ("+", "=", "-", "_").
  virtual void ApplyAdjustment(machine::Key /*key*/) {}
  // A function key (R, C, I or V in either case).
  virtual void SelectAdjustment(machine::Key /*key*/) {}
  // After every run that ended (not wrapped), told how it ended; returns once the menu's item
  // 0 has been chosen.
  virtual void ShowResults(RunEnding /*ending*/) {}
  virtual void UpdateReflexOpenLoop() {}
};

}  // namespace core
