#include "outputs/results_format.h"

#include <vector>

#include "outputs/results_reflex_columns.h"

namespace outputs {

namespace {

using Row = ResultsRow;
using namespace core::factor;

// The column texts of the run's ending and of the reflex loop.
const char* EndingText(core::RunEnding ending) {
  switch (ending) {
    case core::RunEnding::StopKey: return "stop key";
    case core::RunEnding::SlotsUsedUp: return "slot 299";
    case core::RunEnding::SteadyState: return "steady state";
    case core::RunEnding::Wrapped: break;  // a wrapped run shows no results
  }
  return "wrapped";
}

const char* LoopText(core::LoopMode mode) {
  switch (mode) {
    case core::LoopMode::Off: return "OFF";
    case core::LoopMode::Open: return "OPEN";
    case core::LoopMode::Closed: return "CLOSED";
  }
  return "";
}

// An OLD value: the first results screen of a session shows zeros there, but no state was
// recorded before it.
CsvField Old(const Row& r, core::Real value) { return r.run > 1 ? ShortestValue(value) : NoValue(); }

// Names as the record and the figure spell the quantities (SAP, RF, VSV, ...), a compartment's
// compliance and resistance as C_ and R_ of the same compartment, in the units of the menu; the
// effective values are the menu's fourth column, each value as the reflex scales it.
const CsvColumn<Row> Columns[] = {
    {"session", "", [](const Row& r) { return TextValue(r.session.started); }},
    {"lesson", "", [](const Row& r) { return TextValue(r.session.lesson); }},
    {"run", "", [](const Row& r) { return WholeValue(r.run); }},
    {"ending", "", [](const Row& r) { return TextValue(EndingText(r.ending)); }},
    {"iterations", "", [](const Row& r) { return WholeValue(static_cast<long long>(r.n)); }},
    {"old_SAP", "mmHg", [](const Row& r) { return Old(r, r.m.old.SAP); }},
    {"old_SVP", "mmHg", [](const Row& r) { return Old(r, r.m.old.SVP); }},
    {"old_PAP", "mmHg", [](const Row& r) { return Old(r, r.m.old.PAP); }},
    {"old_PVP", "mmHg", [](const Row& r) { return Old(r, r.m.old.PVP); }},
    {"old_RF", "ml/kg/min", [](const Row& r) { return Old(r, r.m.old.RF); }},
    {"old_LF", "ml/kg/min", [](const Row& r) { return Old(r, r.m.old.LF); }},
    {"old_RAP", "mmHg", [](const Row& r) { return Old(r, r.m.old.RAP); }},
    {"old_VS", "ml/kg", [](const Row& r) { return Old(r, r.m.old.VS); }},
    {"old_VPA", "ml/kg", [](const Row& r) { return Old(r, r.m.old.VPA); }},
    {"old_VPV", "ml/kg", [](const Row& r) { return Old(r, r.m.old.VPV); }},
    {"old_VSA", "ml/kg", [](const Row& r) { return Old(r, r.m.old.VSA); }},
    {"old_VSV", "ml/kg", [](const Row& r) { return Old(r, r.m.old.VSV); }},
    {"old_VU", "ml/kg", [](const Row& r) { return Old(r, r.m.old.VU); }},
    {"old_MCFP", "mmHg", [](const Row& r) { return Old(r, r.m.old.MCFP); }},
    {"new_SAP", "mmHg", [](const Row& r) { return ShortestValue(r.m.s.SAP[r.n]); }},
    {"new_SVP", "mmHg", [](const Row& r) { return ShortestValue(r.m.s.SVP[r.n]); }},
    {"new_PAP", "mmHg", [](const Row& r) { return ShortestValue(r.m.s.PAP[r.n]); }},
    {"new_PVP", "mmHg", [](const Row& r) { return ShortestValue(r.m.s.PVP[r.n]); }},
    {"new_RF", "ml/kg/min", [](const Row& r) { return ShortestValue(r.m.s.RF[r.n]); }},
    {"new_LF", "ml/kg/min", [](const Row& r) { return ShortestValue(r.m.s.LF[r.n]); }},
    {"new_RAP", "mmHg", [](const Row& r) { return ShortestValue(r.m.s.RAP[r.n]); }},
    {"new_VS", "ml/kg", [](const Row& r) { return ShortestValue(r.m.s.VS[r.n]); }},
    {"new_VPA", "ml/kg", [](const Row& r) { return ShortestValue(r.m.s.VPA[r.n]); }},
    {"new_VPV", "ml/kg", [](const Row& r) { return ShortestValue(r.m.s.VPV[r.n]); }},
    {"new_VSA", "ml/kg", [](const Row& r) { return ShortestValue(r.m.s.VSA[r.n]); }},
    {"new_VSV", "ml/kg", [](const Row& r) { return ShortestValue(r.m.s.VSV[r.n]); }},
    {"new_VU", "ml/kg", [](const Row& r) { return ShortestValue(r.m.p.VU); }},
    {"new_MCFP", "mmHg", [](const Row& r) { return ShortestValue(r.m.MCFP); }},
    {"right_slope", "ml/kg/min/mmHg", [](const Row& r) { return ShortestValue(r.m.p.SlopeR); }},
    {"right_intercept", "ml/kg/min", [](const Row& r) { return ShortestValue(r.m.p.InterceptR); }},
    {"right_max", "ml/kg/min", [](const Row& r) { return ShortestValue(r.m.p.MaxRCO); }},
    {"left_slope", "ml/kg/min/mmHg", [](const Row& r) { return ShortestValue(r.m.p.SlopeL); }},
    {"left_intercept", "ml/kg/min", [](const Row& r) { return ShortestValue(r.m.p.InterceptL); }},
    {"left_max", "ml/kg/min", [](const Row& r) { return ShortestValue(r.m.p.MaxLCO); }},
    {"C_PA", "ml/kg/mmHg", [](const Row& r) { return ShortestValue(r.m.p.CPA); }},
    {"C_PV", "ml/kg/mmHg", [](const Row& r) { return ShortestValue(r.m.p.CPV); }},
    {"C_SA", "ml/kg/mmHg", [](const Row& r) { return ShortestValue(r.m.p.CSA); }},
    {"C_SV", "ml/kg/mmHg", [](const Row& r) { return ShortestValue(r.m.p.CSV); }},
    {"R_SA", "mmHg*min*kg/ml", [](const Row& r) { return ShortestValue(r.m.p.RSA); }},
    {"R_PA", "mmHg*min*kg/ml", [](const Row& r) { return ShortestValue(r.m.p.RP); }},
    {"R_SV", "mmHg*min*kg/ml", [](const Row& r) { return ShortestValue(r.m.p.RV); }},
    {"HR", "1/min", [](const Row& r) { return ShortestValue(r.m.p.HR); }},
    {"factor_contractility", "", [](const Row& r) { return ShortestValue(r.m.F[CONT]); }},
    {"factor_C_PA", "", [](const Row& r) { return ShortestValue(r.m.F[CPA]); }},
    {"factor_C_PV", "", [](const Row& r) { return ShortestValue(r.m.F[CPV]); }},
    {"factor_C_SA", "", [](const Row& r) { return ShortestValue(r.m.F[CSA]); }},
    {"factor_C_SV", "", [](const Row& r) { return ShortestValue(r.m.F[CSV]); }},
    {"factor_R_SA", "", [](const Row& r) { return ShortestValue(r.m.F[RSA]); }},
    {"factor_R_PA", "", [](const Row& r) { return ShortestValue(r.m.F[RP]); }},
    {"factor_R_SV", "", [](const Row& r) { return ShortestValue(r.m.F[RV]); }},
    {"factor_HR", "", [](const Row& r) { return ShortestValue(r.m.F[HR]); }},
    {"effective_right_slope", "ml/kg/min/mmHg", [](const Row& r) { return ShortestValue(r.m.p.SlopeR * r.m.F[CONT]); }},
    {"effective_left_slope", "ml/kg/min/mmHg", [](const Row& r) { return ShortestValue(r.m.p.SlopeL * r.m.F[CONT]); }},
    {"effective_C_PA", "ml/kg/mmHg", [](const Row& r) { return ShortestValue(r.m.p.CPA * r.m.F[CPA]); }},
    {"effective_C_PV", "ml/kg/mmHg", [](const Row& r) { return ShortestValue(r.m.p.CPV * r.m.F[CPV]); }},
    {"effective_C_SA", "ml/kg/mmHg", [](const Row& r) { return ShortestValue(r.m.p.CSA * r.m.F[CSA]); }},
    {"effective_C_SV", "ml/kg/mmHg", [](const Row& r) { return ShortestValue(r.m.p.CSV * r.m.F[CSV]); }},
    {"effective_R_SA", "mmHg*min*kg/ml", [](const Row& r) { return ShortestValue(r.m.p.RSA * r.m.F[RSA]); }},
    {"effective_R_PA", "mmHg*min*kg/ml", [](const Row& r) { return ShortestValue(r.m.p.RP * r.m.F[RP]); }},
    {"effective_R_SV", "mmHg*min*kg/ml", [](const Row& r) { return ShortestValue(r.m.p.RV * r.m.F[RV]); }},
    {"effective_HR", "1/min", [](const Row& r) { return ShortestValue(r.m.p.HR * r.m.F[HR]); }},
    {"reflex_loop", "", [](const Row& r) { return TextValue(LoopText(r.menu.loop)); }},
    {"continuous", "",
     [](const Row& r) { return TextValue(r.menu.continuous == core::ContinuousMode::On ? "yes" : "no"); }},
    {"display", "",
     [](const Row& r) { return TextValue(r.menu.display == core::DisplayMode::Picture ? "picture" : "numbers"); }},
};

}  // namespace

// The columns of the menu's other values and of the reflex table follow, added after the run's
// modes so that every column before them keeps its place.
std::span<const CsvColumn<ResultsRow>> ResultsColumns() {
  static const std::vector<CsvColumn<ResultsRow>> columns = [] {
    std::vector<CsvColumn<ResultsRow>> all(std::begin(Columns), std::end(Columns));
    const auto more = MenuAndReflexColumns();
    all.insert(all.end(), more.begin(), more.end());
    return all;
  }();
  return columns;
}

const std::string& ResultsHeader() {
  static const std::string header = CsvHeader(ResultsColumns());
  return header;
}

}  // namespace outputs
