#include "app/program.h"

#include <optional>

#include "core/run_control.h"
#include "frontends/shared/interrupt.h"
#include "machine/program_end.h"
#include "picture/adjustment_keys.h"
#include "picture/display_check.h"
#include "picture/picture_display.h"
#include "reflex/reflex_computation.h"
#include "screens/numeric_display.h"
#include "screens/results_screen.h"

namespace app {

// The run control's hooks, filled with the program's screens and observers.
class ProgramHooks : public core::RunHooks {
 public:
  explicit ProgramHooks(Program& p) : p_(p) {}

  void ShowNumericHeader() override { screens::ShowNumericHeader(p_.console_); }

  void SetUpPictureDisplay() override {
    picture::SetUpPictureDisplay(p_.console_, p_.pc.adapter, p_.model_, p_.pictureDisplay_);
  }

  void UpdateReflexClosedLoop(core::Real n) override { reflex::UpdateReflexClosedLoop(p_.console_, p_.model_, n); }

  void ShowNumericStep() override { screens::ShowNumericStep(p_.console_, p_.model_); }

  void ShowPictureStep(core::Real n) override {
    picture::ShowPictureStep(p_.console_, p_.pc.adapter, p_.model_, p_.pictureDisplay_, n);
  }

  void StepShown() override {
    // A record that cannot be written ends the run at once rather than losing the rest unseen;
    // one given up because the program is to end ends it by that signal.
    if (!p_.recorder.record(p_.model_)) {
      if (const int s = frontends::InterruptSignal(); s != 0) throw frontends::InterruptedBy(s);
      throw machine::ProgramEnd{1, p_.recorder.error()};
    }
    p_.eventSource_.stepShown(p_.model_, p_.menu_, p_.stepsShown_);
    if (p_.stepCounted) p_.stepCounted(p_.stepsShown_ + 1);
    // The step limit ends the program right after the step's display, before any key is read.
    if (++p_.stepsShown_ >= p_.maxSteps) throw machine::ProgramEnd{0, ""};
  }

  std::optional<machine::Key> PollKey() override { return p_.console_.PollKey(); }

  void ApplyAdjustment(machine::Key key) override {
    const std::optional<picture::Readout> before = picture::ReadoutOf(p_.model_, p_.adjustment_);
    picture::ApplyAdjustment(p_.console_, p_.model_, key, p_.adjustment_);
    p_.eventSource_.adjusted(p_.adjustment_.AdjustFactor > 1.0f, before, picture::ReadoutOf(p_.model_, p_.adjustment_),
                             p_.stepsShown_);
  }

  void SelectAdjustment(machine::Key key) override { picture::SelectAdjustment(p_.console_, key, p_.adjustment_); }

  void ShowResults(core::RunEnding ending) override {
    p_.eventSource_.resultsShown(p_.model_, p_.menu_, ending, p_.stepsShown_);
    screens::ShowResults(p_.console_, p_.model_, p_.menu_,
                         [this, ending] { p_.results.add(p_.model_, p_.menu_, ending); });
  }

  void UpdateReflexOpenLoop() override { reflex::UpdateReflexOpenLoop(p_.console_, p_.model_); }

 private:
  Program& p_;
};

void RunProgram(Program& p) {
  picture::CheckDisplayAdapter(p.pc, p.console_);
  core::InitialiseModel(p.model_, p.menu_);
  // The step limit counts steps shown; a limit of none leaves no step to make.
  if (p.maxSteps == 0) throw machine::ProgramEnd{0, ""};
  ProgramHooks hooks(p);
  core::MainLoop(p.model_, p.menu_, hooks);
}

}  // namespace app
