#include "chart/step_columns.h"

namespace chart {

std::optional<Column> ColumnNamed(std::string_view name) {
  for (std::size_t i = 0; i < ColumnCount; ++i) {
    const std::string_view known = ColumnNames[i];
    bool same = known.size() == name.size();
    for (std::size_t k = 0; same && k < name.size(); ++k) {
      const char c = name[k] >= 'a' && name[k] <= 'z' ? static_cast<char>(name[k] - 'a' + 'A') : name[k];
      same = c == known[k];
    }
    if (same) return static_cast<Column>(i);
  }
  return std::nullopt;
}

Family FamilyOf(Column c) {
  switch (c) {
    case Column::SAP:
    case Column::PAP: return Family::ArterialPressure;
    case Column::SVP:
    case Column::PVP:
    case Column::RAP: return Family::FillingPressure;
    case Column::RF:
    case Column::LF: return Family::Output;
    default: return Family::Volume;
  }
}

std::string_view UnitOf(Family f) {
  switch (f) {
    case Family::ArterialPressure:
    case Family::FillingPressure: return "mmHg";
    case Family::Output: return "ml/kg/min";
    case Family::Volume: return "ml/kg";
  }
  return "";
}

std::string_view HeadingOf(Family f) {
  switch (f) {
    case Family::ArterialPressure: return "Arterial pressures";
    case Family::FillingPressure: return "Filling pressures";
    case Family::Output: return "Heart outputs";
    case Family::Volume: return "Stressed volumes";
  }
  return "";
}

std::string_view MeaningOf(Column c) {
  constexpr std::array<std::string_view, ColumnCount> Meanings = {
      "systemic arterial", "systemic venous", "pulmonary arterial", "pulmonary venous", "right atrial",
      "pulmonary artery",  "pulmonary vein",  "systemic arteries",  "systemic veins",   "pulmonary",
      "systemic",          "total",           "right heart",        "left heart"};
  return Meanings[IndexOf(c)];
}

}  // namespace chart
