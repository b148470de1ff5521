#include "outputs/results_reflex_columns.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "outputs/results_format.h"

namespace outputs {

namespace {

using Row = ResultsRow;

// The menu's rows 1 to 16, by the names of the columns that hold their values, and their units.
constexpr std::array<std::pair<std::string_view, std::string_view>, 16> MenuRows = {{
    {"VS", "ml/kg"},
    {"right_slope", "ml/kg/min/mmHg"},
    {"right_intercept", "ml/kg/min"},
    {"right_max", "ml/kg/min"},
    {"left_slope", "ml/kg/min/mmHg"},
    {"left_intercept", "ml/kg/min"},
    {"left_max", "ml/kg/min"},
    {"C_PA", "ml/kg/mmHg"},
    {"C_PV", "ml/kg/mmHg"},
    {"C_SA", "ml/kg/mmHg"},
    {"C_SV", "ml/kg/mmHg"},
    {"R_SA", "mmHg*min*kg/ml"},
    {"R_PA", "mmHg*min*kg/ml"},
    {"R_SV", "mmHg*min*kg/ml"},
    {"VU", "ml/kg"},
    {"HR", "1/min"},
}};
// The receptor pressures of the menu's items 17 to 25 (receptor row 7 has none), by their labels.
constexpr std::array<std::pair<int, std::string_view>, 9> Inputs = {
    {{0, "RCSP"}, {1, "LCSP"}, {2, "CSP"}, {3, "AAP"}, {4, "RAP"}, {5, "LAP"}, {6, "PAP"}, {8, "RVP"}, {9, "LVP"}}};
// The reflex table's receptor rows and output columns, as its screen labels them.
constexpr std::array<std::string_view, core::ReceptorRows> ReceptorRows = {"RCS", "LCS", "CSP", "AA", "RA",
                                                                           "LA",  "PV",  "PA",  "RV", "LV"};
constexpr std::array<std::string_view, core::ReflexOutputs> Outputs = {"R_SA", "R_PA", "R_SV",          "C_SA", "C_SV",
                                                                       "C_PA", "C_PV", "contractility", "HR"};

template <std::size_t K>
CsvField Reference(const Row& r) {
  return ShortestValue(r.menu.reference[K + 1]);
}
template <std::size_t K>
CsvField Input(const Row& r) {
  return ShortestValue(r.m.receptorInputs[static_cast<std::size_t>(Inputs[K].first)]);
}
template <std::size_t I>
CsvField SetPoint(const Row& r) {
  return ShortestValue(r.m.reflex.SP(static_cast<int>(I)));
}
template <std::size_t K>
CsvField Gain(const Row& r) {
  return ShortestValue(
      r.m.reflex.K(static_cast<int>(K / core::ReflexOutputs), static_cast<int>(K % core::ReflexOutputs)));
}

using Taker = CsvField (*)(const Row&);
template <std::size_t... K>
constexpr std::array<Taker, sizeof...(K)> References(std::index_sequence<K...>) {
  return {&Reference<K>...};
}
template <std::size_t... K>
constexpr std::array<Taker, sizeof...(K)> InputTakers(std::index_sequence<K...>) {
  return {&Input<K>...};
}
template <std::size_t... K>
constexpr std::array<Taker, sizeof...(K)> SetPoints(std::index_sequence<K...>) {
  return {&SetPoint<K>...};
}
template <std::size_t... K>
constexpr std::array<Taker, sizeof...(K)> Gains(std::index_sequence<K...>) {
  return {&Gain<K>...};
}

// The columns' names, made once and kept for the life of the program (the columns view them).
std::vector<std::string> Names() {
  std::vector<std::string> names;
  for (const auto& [name, unit] : MenuRows) names.push_back("reference_" + std::string(name));
  for (const auto& [row, label] : Inputs) names.push_back("receptor_input_" + std::string(label));
  for (std::string_view row : ReceptorRows) names.push_back("set_point_" + std::string(row));
  for (std::string_view row : ReceptorRows) {
    for (std::string_view out : Outputs) names.push_back("gain_" + std::string(row) + "_" + std::string(out));
  }
  return names;
}

std::vector<CsvColumn<Row>> Columns() {
  static const std::vector<std::string> names = Names();
  constexpr auto references = References(std::make_index_sequence<MenuRows.size()>());
  constexpr auto inputs = InputTakers(std::make_index_sequence<Inputs.size()>());
  constexpr auto setPoints = SetPoints(std::make_index_sequence<ReceptorRows.size()>());
  constexpr auto gains = Gains(std::make_index_sequence<ReceptorRows.size() * Outputs.size()>());
  std::vector<CsvColumn<Row>> columns;
  std::size_t n = 0;
  for (std::size_t k = 0; k < references.size(); ++k)
    columns.push_back({names[n++], MenuRows[k].second, references[k]});
  for (Taker t : inputs) columns.push_back({names[n++], "mmHg", t});
  for (Taker t : setPoints) columns.push_back({names[n++], "mmHg", t});
  for (Taker t : gains) columns.push_back({names[n++], "", t});
  return columns;
}

}  // namespace

std::span<const CsvColumn<ResultsRow>> MenuAndReflexColumns() {
  static const std::vector<CsvColumn<Row>> columns = Columns();
  return columns;
}

}  // namespace outputs
