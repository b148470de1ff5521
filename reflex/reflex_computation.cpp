#include "reflex/reflex_computation.h"

namespace reflex {

using core::ModelState;
using core::Real;

namespace {

// The history whose stored value each receptor row sees in closed loop. Row 6 ("6. PV") sees
// the pulmonary arterial pressure and row 7 ("7. PA") the pulmonary venous one, whatever their
// labels say.
constexpr std::array<ModelState::History ModelState::*, core::ReceptorRows> ClosedLoopSource = {
    &ModelState::SAP, &ModelState::SAP, &ModelState::SAP, &ModelState::SAP, &ModelState::RAP,
    &ModelState::PVP, &ModelState::PAP, &ModelState::PVP, &ModelState::PAP, &ModelState::SAP,
};

}  // namespace

ReceptorPressures ClosedLoopPressures(const ModelState& s, std::size_t slot) {
  ReceptorPressures PR{};
  for (std::size_t i = 0; i < PR.size(); ++i) PR[i] = (s.*ClosedLoopSource[i])[slot];
  return PR;
}

void ComputeReflexFactors(console::TextConsole& con, core::Model& m, const ReceptorPressures& PR) {
  const core::ReflexTable& table = m.reflex;
  // Each factor is 1 less the gain-weighted relative deviations of all rows from their set
  // points, summed in row order one rounded operation at a time. Nothing is limited: a set
  // point of 0 gives an infinity or NaN that the step and the screens carry on.
  for (int j = 0; j < core::ReflexOutputs; ++j) {
    Real sum = 0.0f;
    for (int i = 0; i < core::ReceptorRows; ++i) {
      const Real d = table.SP(i) - PR[static_cast<std::size_t>(i)];
      Real t = table.K(i, j) * d;
      t = t / table.SP(i);
      sum = sum + t;
    }
    m.F[static_cast<std::size_t>(j)] = 1.0f - sum;
  }

  // The factor line, at whichever screen's cursor: each number directly after the previous.
  for (int j = 0; j < core::ReflexOutputs; ++j) con.WriteNumber(m.F[static_cast<std::size_t>(j)]);
  con.LineEnd();
}

void UpdateReflexOpenLoop(console::TextConsole& con, core::Model& m) { ComputeReflexFactors(con, m, m.receptorInputs); }

void UpdateReflexClosedLoop(console::TextConsole& con, core::Model& m, Real n) {
  // The step about to compute slot N reads slot N - 1 as the previous step left it.
  const std::size_t slot = static_cast<std::size_t>(core::WholeNumber(n) - 1);
  ComputeReflexFactors(con, m, ClosedLoopPressures(m.s, slot));
}

}  // namespace reflex
