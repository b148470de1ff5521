#pragma once
#include <cstdint>
#include <functional>
#include <limits>

#include "console/text_console.h"
#include "core/model_state.h"
#include "core/run_hooks.h"
#include "picture/adjustment_keys.h"
#include "picture/picture_display.h"
#include "machine/pc.h"
#include "outputs/results_table.h"
#include "outputs/run_recorder.h"
#include "outputs/session_trace.h"

namespace app {

// Everything the program keeps for its whole life, owned in one place and passed by reference.
struct Program {
  explicit Program(machine::ClockKind clock) : pc(clock), console(pc) {}

  machine::Pc pc;
  core::Model model;
  console::TextConsole console;
  outputs::RunRecorder recorder;
  outputs::ResultsTable results;
  bool traceSession = false;  // keep every step for a figure of the session
  outputs::SessionTrace trace;
  // Told after every shown step with the count of steps so far (the progress line).
  std::function<void(std::uint64_t)> stepCounted;
  picture::AdjustmentChoice adjustment;
  picture::PictureDisplayState pictureDisplay;
  std::uint64_t maxSteps = std::numeric_limits<std::uint64_t>::max();
  std::uint64_t stepsShown = 0;
  long runsStarted = 0;  // every slot 1 starts a run, the continuous wrap's included
};

// The run control's hooks, filled with the program's screens.
class ProgramHooks : public core::RunHooks {
 public:
  explicit ProgramHooks(Program& p) : p_(p) {}
  void ShowNumericHeader() override;
  void SetUpPictureDisplay() override;
  void UpdateReflexClosedLoop(core::Real n) override;
  void ShowNumericStep() override;
  void ShowPictureStep(core::Real n) override;
  void StepShown() override;
  std::string PollKey() override;
  void ApplyAdjustment() override;
  void SelectAdjustment() override;
  void ShowResults() override;
  void UpdateReflexOpenLoop() override;

 private:
  Program& p_;
};

// Start-up in its order (display check, start values), then the main loop; returns only by
// the program's ends, as machine::ProgramEnd.
[[noreturn]] void RunProgram(Program& p);

}  // namespace app
