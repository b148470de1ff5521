/*
 * Sets the start values of the model and the menu in dependency order: pressures and compliances
 * give the slot 0 volumes, whose sum then gives the unstressed volume, two references and the
 * filling pressure.
 */
#include "core/menu_state.h"
#include "core/model_state.h"
#include "core/stressed_volume.h"

namespace core {

void InitialiseModel(Model& m, MenuState& menu) {
  menu.display = DisplayMode::Picture;
  menu.continuous = ContinuousMode::On;
  // IntegrationStep divides by resistances and compliances scaled by these factors, so leaving
  // them 0 would give infinities or NaN.
  m.F.fill(1.0f);

  // Set points of the receptor rows; the gains stay 0.
  const std::array<Real, ReceptorRows> setPoints = {125, 125, 125, 2, 4, 4, 20, 20, 125, 125};
  for (int i = 0; i < ReceptorRows; ++i) m.reflex.SP(i) = setPoints[static_cast<std::size_t>(i)];

  menu.loop = LoopMode::Off;
  m.p.DT = 0.001f;
  m.p.HR = 60.0f;
  menu.reference[16] = 60.0f;

  ModelState& s = m.s;
  s.RAP[0] = 4.0f;
  s.PVP[0] = 4.0f;
  s.SAP[0] = 4.0f;
  s.SVP[0] = 4.0f;
  s.RF[0] = 0.0f;

  m.receptorInputs = {125, 125, 125, 125, 2, 4, 20, 4, 20, 125};

  ParameterTable& p = m.p;
  p.SlopeR = 60.0f;
  p.InterceptR = 2.0f;
  p.MaxRCO = 600.0f;
  p.SlopeL = 35.0f;
  p.InterceptL = 0.0f;
  p.MaxLCO = 600.0f;
  p.CPA = 0.0107f;
  p.CPV = 0.3571f;
  p.CSA = 0.0643f;
  p.CSV = 2.1429f;
  p.RSA = 1.0f;
  p.RP = 0.13f;
  p.RV = 0.0f;
  // The right intercept's reference is 2.5, not its start value 2.
  const Real refs[] = {60.0f, 2.5f, 600.0f, 35.0f, 0.0f, 600.0f, 0.0107f, 0.3571f, 0.0643f, 2.1429f, 1.0f, 0.13f, 0.0f};
  // Row 3 takes refs[1], 2.5; rows 1, 15 and 16 are set separately.
  for (int row = 2; row <= 14; ++row) menu.reference[static_cast<std::size_t>(row)] = refs[row - 2];

  // The first step recomputes slot 0 pressures from these volumes, so both must agree: SVP 4 needs
  // VSV 2.1429 * 4 = 8.5716.
  s.VPA[0] = p.CPA * s.PAP[0];
  s.VPV[0] = p.CPV * s.PVP[0];
  s.VSA[0] = p.CSA * s.SAP[0];
  s.VSV[0] = p.CSV * s.SVP[0];
  SumVolumes(s, 0);

  // Unstressed and stressed volume together make 78 ml/kg.
  p.VU = 78.0f - s.VS[0];
  menu.reference[15] = p.VU;
  menu.reference[1] = s.VS[0];
  m.MCFP = MeanFillingPressure(m, 0);
}

}  // namespace core
