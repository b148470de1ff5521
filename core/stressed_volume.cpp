/*
 * Keeps the derived sums of a slot in step with its compartments.
 */
#include "core/stressed_volume.h"

namespace core {

void SumVolumes(ModelState& s, std::size_t k) {
  s.VPUL[k] = s.VPA[k] + s.VPV[k];
  s.VSYS[k] = s.VSA[k] + s.VSV[k];
  s.VS[k] = s.VPUL[k] + s.VSYS[k];
}

void ScaleVenousVolume(Model& m, Real factor) {
  ModelState& s = m.s;
  const std::size_t n = m.currentSlot();
  const Real before = s.VS[n];
  s.VSV[n] = s.VSV[n] * factor;
  SumVolumes(s, n);
  // Slot 0 has no slot before it to move.
  if (n > 0) s.VS[n - 1] = s.VS[n - 1] + (s.VS[n] - before);
}

}  // namespace core
