#pragma once
#include <array>
#include <cassert>
#include <cstddef>
#include <utility>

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
  History RF{}, LF{};  // right and left heart output, ml/kg/min
};

struct ParameterTable {
  Real SlopeR = 0, InterceptR = 0, MaxRCO = 0;
  Real SlopeL = 0, InterceptL = 0, MaxLCO = 0;
  Real CPA = 0, CPV = 0, CSA = 0, CSV = 0;  // compliances, ml/mmHg
  Real RSA = 0, RP = 0, RV = 0;  // resistances, mmHg per ml/kg/min
  Real VU = 0;  // unstressed volume: shown and edited, in no equation
  Real HR = 0;  // heart rate: shown and edited, in no equation
  Real DT = 0;  // step length, minutes
};

// The summary's OLD row, recorded by Calculate (VU by the summary itself).
struct OldValues {
  Real SAP = 0, SVP = 0, PAP = 0, PVP = 0, RF = 0, LF = 0, RAP = 0;
  Real VS = 0, VPA = 0, VPV = 0, VSA = 0, VSV = 0, VU = 0, MCFP = 0;
};

// The reflex: ten receptor rows, each weighing on nine output factors, and a set point per row.
inline constexpr int ReceptorRows = 10;
inline constexpr int ReflexOutputs = 9;  // the factors F(0)..F(8) that the reflex computes
inline constexpr int SetPointColumn = ReflexOutputs;
inline constexpr int ReflexColumns = ReflexOutputs + 1;  // and F(9), which no reflex changes

// Gains K(i, j) of the receptor rows i on the outputs j (columns 0..8), and the set point of
// each row in column 9.
struct ReflexTable {
  using Row = std::array<Real, ReflexColumns>;
  std::array<Row, ReceptorRows> entry{};
  Real& K(int i, int j) { return entry[Place(i, j).first][Place(i, j).second]; }
  Real K(int i, int j) const { return entry[Place(i, j).first][Place(i, j).second]; }
  Real& SP(int i) { return K(i, SetPointColumn); }
  Real SP(int i) const { return K(i, SetPointColumn); }

 private:
  static std::pair<std::size_t, std::size_t> Place(int i, int j) {
    assert(i >= 0 && i < ReceptorRows && j >= 0 && j < ReflexColumns);
    return {static_cast<std::size_t>(i), static_cast<std::size_t>(j)};
  }
};

// Indices of the reflex factors, in the order of the table's output columns.
namespace factor {
inline constexpr int RSA = 0, RP = 1, RV = 2, CSA = 3, CSV = 4, CPA = 5, CPV = 6, CONT = 7, HR = 8, SETP = 9;
}

// Everything the circulation model keeps for the life of the program. What the results screen
// keeps beside it (reference values, menu choice, mode flags) is the session's MenuState.
struct Model {
  ModelState s;
  Real N = 0;  // slot of the latest step, always a whole number
  ParameterTable p;
  std::array<Real, ReflexColumns> F{};  // ReflexFactors
  std::array<Real, ReceptorRows> receptorInputs{};
  ReflexTable reflex;
  OldValues old;
  Real MCFP = 0;

  // The slot that N names: a whole number from 0 to 299, which every run keeps it to.
  std::size_t currentSlot() const {
    assert(N >= 0.0f && N <= static_cast<Real>(LastSlot) && N == static_cast<Real>(WholeNumber(N)));
    return static_cast<std::size_t>(WholeNumber(N));
  }
};

// Mean circulatory filling pressure of a slot, with the bare compliances.
inline Real MeanFillingPressure(const Model& m, std::size_t k) {
  return m.s.VS[k] / (((m.p.CPA + m.p.CPV) + m.p.CSA) + m.p.CSV);
}

struct MenuState;

// The start values of the model and of the menu beside it, once when the program starts.
void InitialiseModel(Model& m, MenuState& menu);

}  // namespace core
