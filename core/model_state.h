#pragma once
#include <array>
#include <string>
#include <string_view>

#include "core/real.h"

namespace core {

inline constexpr int Slots = 301;  // slots 0..300; runs use 0..299
inline constexpr int LastSlot = 299;

// The history of one run: slot 0 the start state, slot k the state after k steps.
struct ModelState {
  using History = std::array<Real, Slots>;
  History SAP{}, SVP{}, PAP{}, PVP{}, RAP{};  // pressures, mmHg
  History VPA{}, VPV{}, VSA{}, VSV{};  // stressed volumes of the four compartments, ml/kg
  History VPUL{}, VSYS{}, VS{};  // pulmonary, systemic and total stressed volume, ml/kg
  History RF{}, LF{};  // right and left heart output, ml/kg*min
};

struct ParameterTable {
  Real SlopeR = 0, InterceptR = 0, MaxRCO = 0;
  Real SlopeL = 0, InterceptL = 0, MaxLCO = 0;
  Real CPA = 0, CPV = 0, CSA = 0, CSV = 0;  // compliances, ml/mmHg
  Real RSA = 0, RP = 0, RV = 0;  // resistances, mmHg/(ml/kg*min)
  Real VU = 0;  // unstressed volume: shown and edited, in no equation
  Real HR = 0;  // heart rate: shown and edited, in no equation
  Real DT = 0;  // step length, minutes
};

// The summary's OLD row, recorded by Calculate (VU by the summary itself).
struct OldValues {
  Real SAP = 0, SVP = 0, PAP = 0, PVP = 0, RF = 0, LF = 0, RAP = 0;
  Real VS = 0, VPA = 0, VPV = 0, VSA = 0, VSV = 0, VU = 0, MCFP = 0;
};

// Gains K(i, j) of ten receptor rows i on nine outputs j (columns 0..8), and the set point of
// each row in column 9.
struct ReflexTable {
  std::array<std::array<Real, 10>, 10> entry{};
  Real& K(int i, int j) { return entry[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)]; }
  Real K(int i, int j) const { return entry[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)]; }
  Real& SP(int i) { return K(i, 9); }
  Real SP(int i) const { return K(i, 9); }
};

// Indices of the reflex factors, in the order of the table's output columns.
namespace factor {
inline constexpr int RSA = 0, RP = 1, RV = 2, CSA = 3, CSV = 4, CPA = 5, CPV = 6, CONT = 7, HR = 8,
                     SETP = 9;
}

// The three values of LoopMode: six characters each, padded as the results screen shows them.
namespace loop_mode {
inline constexpr std::string_view Off = "OFF   ";
inline constexpr std::string_view Open = "OPEN  ";
inline constexpr std::string_view Closed = "CLOSED";
}  // namespace loop_mode

// Everything the circulation model keeps for the life of the program.
struct Model {
  ModelState s;
  Real N = 0;  // slot of the latest step, always a whole number
  ParameterTable p;
  std::array<Real, 17> reference{};  // ReferenceValues of menu rows 1..16 (index 0 unused)
  std::array<Real, 10> F{};  // ReflexFactors
  std::array<Real, 10> receptorInputs{};
  ReflexTable reflex;
  OldValues old;
  Real MCFP = 0;
  std::string DisplayMode, ContinuousMode, LoopMode;
  Real MenuChoice = 0;
  std::string PolledKey;

  // The slot that N names. N is a whole number from 0 to 299 by construction.
  std::size_t currentSlot() const { return static_cast<std::size_t>(WholeNumber(N)); }

  bool pictureDisplay() const { return DisplayMode == "P" || DisplayMode == "p"; }
};

// Mean circulatory filling pressure of a slot, with the bare compliances.
inline Real MeanFillingPressure(const Model& m, std::size_t k) {
  return m.s.VS[k] / (((m.p.CPA + m.p.CPV) + m.p.CSA) + m.p.CSV);
}

void InitialiseModel(Model& m);

}  // namespace core
