#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace chart {

// The quantities of a shown step, named and ordered as the run record's columns.
enum class Column : std::uint8_t { SAP, SVP, PAP, PVP, RAP, VPA, VPV, VSA, VSV, VPUL, VSYS, VS, RF, LF };
inline constexpr std::size_t ColumnCount = 14;
inline constexpr std::array<std::string_view, ColumnCount> ColumnNames = {"SAP",  "SVP", "PAP", "PVP", "RAP",
                                                                          "VPA",  "VPV", "VSA", "VSV", "VPUL",
                                                                          "VSYS", "VS",  "RF",  "LF"};
using StepValues = std::array<float, ColumnCount>;

inline std::size_t IndexOf(Column c) { return static_cast<std::size_t>(c); }
inline std::string_view NameOf(Column c) { return ColumnNames[IndexOf(c)]; }
// The column of a record's name, in any case ("sap" is SAP); none for another name.
std::optional<Column> ColumnNamed(std::string_view name);

// The kind of quantity, which gives its unit and the panel it shares by default: the arterial
// and the filling pressures apart, since on one scale the filling pressures (a few mmHg) would
// be a flat band under the arterial ones.
enum class Family : std::uint8_t { ArterialPressure, FillingPressure, Output, Volume };
Family FamilyOf(Column c);
std::string_view UnitOf(Family f);  // "mmHg"
std::string_view HeadingOf(Family f);  // "Arterial pressures"
// What the column is, for a legend: "systemic arterial".
std::string_view MeaningOf(Column c);

// The model's fixed step, in minutes of model time.
inline constexpr double MinutesPerStep = 0.001;

}  // namespace chart
