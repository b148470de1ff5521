#pragma once
#include <string>

#include "core/real.h"

namespace core {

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
  virtual std::string PollKey() { return ""; }
  virtual void ApplyAdjustment() {}
  virtual void SelectAdjustment() {}
  virtual void ShowResults() {}
  virtual void UpdateReflexOpenLoop() {}
};

}  // namespace core
