#pragma once
#include <array>
#include <cstddef>

#include "console/text_console.h"
#include "core/model_state.h"

namespace reflex {

// The pressures that the ten receptor rows see in one factor computation, PR(0)..PR(9).
using ReceptorPressures = std::array<core::Real, core::ReceptorRows>;

// Open loop: the receptors see the user's receptor inputs.
void UpdateReflexOpenLoop(console::TextConsole& con, core::Model& m);
// Closed loop: the receptors see slot N - 1 of the model, before the step rewrites it.
void UpdateReflexClosedLoop(console::TextConsole& con, core::Model& m, core::Real n);

// What each receptor row sees of a slot of the model, as it is stored.
ReceptorPressures ClosedLoopPressures(const core::ModelState& s, std::size_t slot);

// F(0)..F(8) from the gains, the set points and the pressures, then the factor line at the
// cursor. F(9) and everything else of the model are left as they are.
void ComputeReflexFactors(console::TextConsole& con, core::Model& m, const ReceptorPressures& PR);

}  // namespace reflex
