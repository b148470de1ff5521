#include "app/session_event_source.h"

namespace app {

namespace {

chart::StepValues ValuesOf(const core::Model& m) {
  const core::ModelState& s = m.s;
  const std::size_t n = m.currentSlot();
  return {s.SAP[n], s.SVP[n], s.PAP[n],  s.PVP[n],  s.RAP[n], s.VPA[n], s.VPV[n],
          s.VSA[n], s.VSV[n], s.VPUL[n], s.VSYS[n], s.VS[n],  s.RF[n],  s.LF[n]};
}

chart::RunStop StopOf(core::RunEnding ending) {
  switch (ending) {
    case core::RunEnding::StopKey: return chart::RunStop::StopKey;
    case core::RunEnding::SteadyState: return chart::RunStop::SteadyState;
    default: return chart::RunStop::LastSlot;
  }
}

}  // namespace

void SessionEventSource::stepShown(const core::Model& m, const core::MenuState& menu, std::uint64_t step) {
  if (!events_.heard()) return;
  if (runEnded_ && m.currentSlot() == 1) {
    runEnded_ = false;
    chart::RunStarted start{step, ++run_, LoopName(menu.loop), {}};
    if (atResults_) start.changes = ChangesBetween(*atResults_, RunSettings::Of(m, menu));
    events_.tell(start);
  }
  events_.tell(chart::StepShown{step, run_, static_cast<unsigned>(m.currentSlot()), ValuesOf(m)});
}

void SessionEventSource::adjusted(bool increase, const std::optional<picture::Readout>& before,
                                  const std::optional<picture::Readout>& after, std::uint64_t step) {
  if (!events_.heard() || !before || !after) return;
  const std::string_view label = after->label.substr(0, after->label.find(' '));
  events_.tell(chart::LiveAdjustment{step, run_, increase, std::string(label), SlideNameOfReadout(label), before->value,
                                     after->value});
}

void SessionEventSource::resultsShown(const core::Model& m, const core::MenuState& menu, core::RunEnding ending,
                                      std::uint64_t step) {
  if (!events_.heard()) return;
  runEnded_ = true;
  atResults_ = RunSettings::Of(m, menu);
  events_.tell(chart::RunEnded{step, run_, StopOf(ending)});
}

}  // namespace app
