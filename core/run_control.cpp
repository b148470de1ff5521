#include "core/run_control.h"

#include <cmath>
#include <optional>
#include <string_view>

#include "core/integration_step.h"
#include "core/stressed_volume.h"

namespace core {

namespace {

bool IsKey(machine::Key k, std::string_view characters) {
  return k.code != 0 && characters.find(static_cast<char>(k.code)) != std::string_view::npos;
}

bool IsStopKey(machine::Key k) { return IsKey(k, "Ss"); }
bool IsAdjustmentKey(machine::Key k) { return IsKey(k, "+-_="); }
bool IsFunctionKey(machine::Key k) { return IsKey(k, "RrCcIiVv"); }

// The steady-state tests: the two hearts pump alike within 1 % of the right output, and the
// systemic arterial pressure moved less than 1 % in the last step.
bool StillSettling(const Model& m) {
  const ModelState& s = m.s;
  const std::size_t n = m.currentSlot();
  if (std::fabs(s.RF[n] - s.LF[n]) > std::fabs(s.RF[n] / 100.0f)) return true;
  if (std::fabs(s.SAP[n] - s.SAP[n - 1]) > std::fabs(s.SAP[n] / 100.0f)) return true;
  return false;
}

}  // namespace

RunEnding StartRun(Model& m, MenuState& menu, RunHooks& hooks, RunStart start) {
  if (start == RunStart::FreshScreen) {
    if (menu.display == DisplayMode::Picture) {
      hooks.SetUpPictureDisplay();
    } else {
      hooks.ShowNumericHeader();
    }
  }
  m.N = 1.0f;
  menu.MenuChoice = -1.0f;
  for (;;) {
    if (menu.loop == LoopMode::Closed) hooks.UpdateReflexClosedLoop(m.N);
    IntegrationStep(m);
    if (menu.display == DisplayMode::Picture) {
      hooks.ShowPictureStep(m.N);
    } else {
      hooks.ShowNumericStep();
    }
    hooks.StepShown();

    const bool continuous = menu.continuous == ContinuousMode::On;
    if (m.N == static_cast<Real>(LastSlot)) {
      return continuous ? RunEnding::Wrapped : RunEnding::SlotsUsedUp;
    }

    // The key read by this step's poll; every key read here is consumed.
    if (const std::optional<machine::Key> PolledKey = hooks.PollKey()) {
      if (IsStopKey(*PolledKey)) return RunEnding::StopKey;
      // An adjustment key never is a function key as well: at most one dialogue a step.
      if (IsAdjustmentKey(*PolledKey)) hooks.ApplyAdjustment(*PolledKey);
      if (IsFunctionKey(*PolledKey)) hooks.SelectAdjustment(*PolledKey);
    }

    if (!continuous && m.N >= 10.0f && !StillSettling(m)) return RunEnding::SteadyState;
    m.N = m.N + 1.0f;
  }
}

RunStart Calculate(Model& m, const MenuState& menu, RunHooks& hooks) {
  ModelState& s = m.s;
  const std::size_t n = m.currentSlot();
  const Real lastVSV = s.VSV[n];
  const Real lastVS = s.VS[n - 1];

  // A stressed volume typed at the menu went into VS(N); its difference goes to the veins.
  s.VSV[0] = (s.VSV[n] - s.VS[n - 1]) + s.VS[n];
  s.VPA[0] = s.VPA[n];
  s.VPV[0] = s.VPV[n];
  s.VSA[0] = s.VSA[n];
  s.SAP[0] = s.SAP[n];
  s.PAP[0] = s.PAP[n];
  s.PVP[0] = s.PVP[n];
  s.RF[0] = s.RF[n];
  s.LF[0] = s.LF[n];
  s.SVP[0] = s.VSV[0] / m.p.CSV;
  s.RAP[0] = s.SVP[0] - (m.p.RV * s.RF[0]);
  // The sums of the start state follow its volumes, so that a run stopped after its first step
  // compares VS(1) with the volume it started from, not with that of an older run.
  SumVolumes(s, 0);

  OldValues& o = m.old;
  o.SAP = s.SAP[n];
  o.SVP = s.SVP[n];
  o.PAP = s.PAP[n];
  o.PVP = s.PVP[n];
  o.RF = s.RF[n];
  o.LF = s.LF[n];
  o.RAP = s.RAP[n];
  o.VS = lastVS;
  o.VPA = s.VPA[n];
  o.VPV = s.VPV[n];
  o.VSA = s.VSA[n];
  o.VSV = lastVSV;
  o.MCFP = m.MCFP;

  if (menu.loop == LoopMode::Open) hooks.UpdateReflexOpenLoop();
  // Item 0 of the menu prepares the next screen; after the continuous wrap the choice is still
  // the -1 of the run's start, and the display goes on where it was.
  return menu.MenuChoice == 0.0f ? RunStart::FreshScreen : RunStart::SameScreen;
}

void MainLoop(Model& m, MenuState& menu, RunHooks& hooks) {
  RunStart start = RunStart::FreshScreen;
  for (;;) {
    const RunEnding ending = StartRun(m, menu, hooks, start);
    if (ending != RunEnding::Wrapped) hooks.ShowResults(ending);
    start = Calculate(m, menu, hooks);
  }
}

}  // namespace core
