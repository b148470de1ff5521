#include "chart/chart_choice.h"

#include <algorithm>
#include <array>

#include "chart/name_list.h"

namespace chart {

namespace {

std::string Refusal(std::string_view name, std::span<const Column> valid) {
  std::string names;
  for (Column c : valid) names += (names.empty() ? "" : ",") + std::string(NameOf(c));
  return "takes names of the record's columns (" + names + "; / between panels), not '" + std::string(name) + "'";
}

}  // namespace

std::span<const Column> AllColumns() {
  static const std::array<Column, ColumnCount> all = [] {
    std::array<Column, ColumnCount> a{};
    for (std::size_t i = 0; i < ColumnCount; ++i) a[i] = static_cast<Column>(i);
    return a;
  }();
  return all;
}

const PanelChoice& DefaultChartPanels() {
  static const PanelChoice panels = {{Column::SAP, Column::PAP}, {Column::RAP, Column::PVP}, {Column::RF, Column::LF}};
  return panels;
}

std::optional<PanelChoice> ParsePanelChoice(std::string_view text, std::span<const Column> valid, std::string& error) {
  const auto named = [valid](std::string_view name) -> std::optional<Column> {
    const std::optional<Column> c = ColumnNamed(name);
    if (!c || std::find(valid.begin(), valid.end(), *c) == valid.end()) return std::nullopt;
    return c;
  };
  return ParseNameList<Column>(
      text, named, FamilyOf, [valid](std::string_view name) { return Refusal(name, valid); }, error);
}

}  // namespace chart
