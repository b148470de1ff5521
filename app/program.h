#pragma once
#include <cstdint>
#include <limits>

#include "console/text_console.h"
#include "core/model_state.h"
#include "core/run_hooks.h"
#include "picture/adjustment_keys.h"
#include "picture/picture_display.h"
#include "machine/pc.h"
#include "outputs/run_recorder.h"

namespace app {

// Everything the program keeps for its whole life, owned in one place and passed by reference.
struct Program {
  explicit Program(machine::ClockKind clock) : pc(clock), console(pc) {}

  machine::Pc pc;
  core::Model model;
  console::TextConsole console;
  outputs::RunRecorder recorder;
  picture::AdjustmentChoice adjustment;
  picture::PictureDisplayState pictureDisplay;
  std::uint64_t maxSteps = std::numeric_limits<std::uint64_t>::max();
  std::uint64_t stepsShown = 0;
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
