#include "app/program.h"

#include "core/run_control.h"
#include "picture/adjustment_keys.h"
#include "picture/display_check.h"
#include "picture/picture_display.h"
#include "machine/program_end.h"
#include "reflex/reflex_computation.h"
#include "screens/numeric_display.h"
#include "screens/results_screen.h"

namespace app {

void ProgramHooks::ShowNumericHeader() { screens::ShowNumericHeader(p_.console); }

void ProgramHooks::SetUpPictureDisplay() {
  picture::SetUpPictureDisplay(p_.console, p_.pc.adapter, p_.model, p_.pictureDisplay);
}

void ProgramHooks::UpdateReflexClosedLoop(core::Real n) {
  reflex::UpdateReflexClosedLoop(p_.console, p_.model, n);
}

void ProgramHooks::ShowNumericStep() { screens::ShowNumericStep(p_.console, p_.model); }

void ProgramHooks::ShowPictureStep(core::Real n) {
  picture::ShowPictureStep(p_.console, p_.pc.adapter, p_.model, p_.pictureDisplay, n);
}

void ProgramHooks::StepShown() {
  if (p_.model.currentSlot() == 1) ++p_.runsStarted;
  // A record that cannot be written ends the run at once rather than losing the rest unseen.
  if (!p_.recorder.record(p_.model)) throw machine::ProgramEnd{1, p_.recorder.error()};
  if (p_.traceSession) p_.trace.add(p_.model);
  if (p_.stepCounted) p_.stepCounted(p_.stepsShown + 1);
  // The step limit ends the program right after the step's display, before any key is read.
  if (++p_.stepsShown >= p_.maxSteps) throw machine::ProgramEnd{0, ""};
}

std::string ProgramHooks::PollKey() { return p_.console.PollKey(); }

void ProgramHooks::ApplyAdjustment() {
  picture::ApplyAdjustment(p_.console, p_.model, p_.adjustment);
}

void ProgramHooks::SelectAdjustment() {
  picture::SelectAdjustment(p_.console, p_.model, p_.adjustment);
}

void ProgramHooks::ShowResults() {
  screens::ShowResults(p_.console, p_.model, [this] {
    p_.results.add(p_.model);
    p_.trace.resultsShown();
  });
}

void ProgramHooks::UpdateReflexOpenLoop() { reflex::UpdateReflexOpenLoop(p_.console, p_.model); }

void RunProgram(Program& p) {
  picture::CheckDisplayAdapter(p.pc, p.console);
  core::InitialiseModel(p.model);
  // The step limit counts steps shown; a limit of none leaves no step to make.
  if (p.maxSteps == 0) throw machine::ProgramEnd{0, ""};
  ProgramHooks hooks(p);
  core::MainLoop(p.model, hooks);
}

}  // namespace app
