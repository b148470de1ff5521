#include "core/run_control.h"

#include <cmath>

#include "core/integration_step.h"
#include "core/stressed_volume.h"

namespace core {

namespace {

bool IsAdjustmentKey(const std::string& k) { return k == "+" || k == "-" || k == "_" || k == "="; }

bool IsFunctionKey(const std::string& k) {
  return k == "R" || k == "r" || k == "C" || k == "c" || k == "I" || k == "i" || k == "V" ||
         k == "v";
}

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

RunEnd StartRun(Model& m, RunHooks& hooks, RunStart start) {
  if (start == RunStart::FreshScreen) {
    if (m.pictureDisplay()) {
      hooks.SetUpPictureDisplay();
    } else {
      hooks.ShowNumericHeader();
    }
  }
  m.N = 1.0f;
  m.MenuChoice = -1.0f;
  for (;;) {
    if (m.LoopMode == loop_mode::Closed) hooks.UpdateReflexClosedLoop(m.N);
    IntegrationStep(m);
    if (m.pictureDisplay()) {
      hooks.ShowPictureStep(m.N);
    } else {
      hooks.ShowNumericStep();
    }
    hooks.StepShown();

    const bool lastSlot = m.N == static_cast<Real>(LastSlot);
    if (m.ContinuousMode == "Y" && lastSlot) return RunEnd::Wrapped;
    if (lastSlot) return RunEnd::Ended;

    m.PolledKey = hooks.PollKey();
    if (m.PolledKey == "S" || m.PolledKey == "s") return RunEnd::Ended;
    if (IsAdjustmentKey(m.PolledKey)) hooks.ApplyAdjustment();
    if (IsFunctionKey(m.PolledKey)) hooks.SelectAdjustment();

    if (m.ContinuousMode != "Y" && m.N >= 10.0f && !StillSettling(m)) return RunEnd::Ended;
    m.N = m.N + 1.0f;
  }
}

RunStart Calculate(Model& m, RunHooks& hooks) {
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

  if (m.LoopMode == loop_mode::Open) hooks.UpdateReflexOpenLoop();
  return m.MenuChoice == 0.0f ? RunStart::FreshScreen : RunStart::SameScreen;
}

void MainLoop(Model& m, RunHooks& hooks) {
  RunStart start = RunStart::FreshScreen;
  for (;;) {
    if (StartRun(m, hooks, start) == RunEnd::Ended) hooks.ShowResults();
    start = Calculate(m, hooks);
  }
}

}  // namespace core
