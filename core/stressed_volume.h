#pragma once
#include "core/model_state.h"

namespace core {

// The pulmonary, systemic and total stressed volume of slot k from its four compartments:
// VPUL = VPA + VPV, VSYS = VSA + VSV, VS = VPUL + VSYS.
void SumVolumes(ModelState& s, std::size_t k);

// Scales the systemic venous volume of slot N, the slot from which the next step starts, as the
// live volume key does. The slot's sums follow the new volume. VS(N - 1) moves by the same
// change: between runs a stressed volume typed at the menu is read as the difference
// VS(N) - VS(N - 1), and blood added during the run is no such entry, whether the run ends in
// this very iteration or after further steps.
void ScaleVenousVolume(Model& m, Real factor);

}  // namespace core
