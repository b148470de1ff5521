#include "core/integration_step.h"

#include <cassert>

#include "core/stressed_volume.h"

namespace core {

// Each line is one Real operation in the grouping of the model's equations; the order matters,
// since later lines read what earlier ones wrote. Nothing is guarded: a zero divisor gives an
// IEEE infinity or NaN that flows on into the displays, which render it readably.
void IntegrationStep(Model& m) {
  ModelState& s = m.s;
  const ParameterTable& p = m.p;
  const auto& F = m.F;
  const std::size_t n = m.currentSlot();
  assert(n >= 1);  // a step computes slot N from slot N - 1
  const std::size_t k = n - 1;

  // Pressures of the previous slot from its volumes, with the bare compliances.
  s.PAP[k] = s.VPA[k] / p.CPA;
  s.PVP[k] = s.VPV[k] / p.CPV;
  s.SAP[k] = s.VSA[k] / p.CSA;
  s.SVP[k] = s.VSV[k] / p.CSV;

  // The right atrium cannot be sucked below -6 mmHg.
  if (s.RAP[k] < -6.0f) s.RAP[k] = -6.0f;

  // Right heart: a Starling line of the right atrial pressure, clamped to 0..MaxRCO.
  s.RF[n] = ((p.SlopeR * s.RAP[k]) * F[factor::CONT]) + p.InterceptR;
  if (s.RF[n] > p.MaxRCO) s.RF[n] = p.MaxRCO;
  if (s.RF[n] < 0.0f) s.RF[n] = 0.0f;
  const Real QR = s.RF[n] * p.DT;

  // Pulmonary artery.
  const Real QP = ((s.PAP[k] - s.PVP[k]) / (p.RP * F[factor::RP])) * p.DT;
  const Real DVPA = QR - QP;
  const Real DPAP = DVPA / (p.CPA * F[factor::CPA]);
  s.PAP[n] = s.PAP[k] + DPAP;
  s.VPA[n] = s.VPA[k] + DVPA;

  // Left heart: a Starling line of the pulmonary venous pressure.
  s.LF[n] = ((p.SlopeL * s.PVP[k]) * F[factor::CONT]) + p.InterceptL;
  if (s.LF[n] > p.MaxLCO) s.LF[n] = p.MaxLCO;
  if (s.LF[n] < 0.0f) s.LF[n] = 0.0f;
  const Real QL = s.LF[n] * p.DT;

  // Pulmonary vein.
  const Real DVPV = QP - QL;
  const Real DPVP = DVPV / (p.CPV * F[factor::CPV]);
  s.PVP[n] = s.PVP[k] + DPVP;
  s.VPV[n] = s.VPV[k] + DVPV;

  // Systemic arteries.
  const Real QS = ((s.SAP[k] - s.SVP[k]) / (p.RSA * F[factor::RSA])) * p.DT;
  const Real DVSA = QL - QS;
  const Real DSAP = DVSA / (p.CSA * F[factor::CSA]);
  s.SAP[n] = s.SAP[k] + DSAP;
  s.VSA[n] = s.VSA[k] + DVSA;

  // Systemic veins: what the right heart takes leaves them.
  const Real QV = s.RF[n] * p.DT;
  const Real DVSV = QS - QV;
  const Real DSVP = DVSV / (p.CSV * F[factor::CSV]);
  s.SVP[n] = s.SVP[k] + DSVP;
  s.VSV[n] = s.VSV[k] + DVSV;

  // Right atrium: the venous pressure less the drop across the venous resistance.
  s.RAP[n] = s.SVP[n] - ((s.RF[n] * p.RV) * F[factor::RV]);

  SumVolumes(s, n);
}

}  // namespace core
