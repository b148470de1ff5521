#include "chart/chart_choice.h"

#include <algorithm>
#include <array>

namespace chart {

namespace {

std::vector<std::string_view> Split(std::string_view text, char at) {
  std::vector<std::string_view> out;
  for (;;) {
    const std::size_t cut = text.find(at);
    out.push_back(text.substr(0, cut));
    if (cut == std::string_view::npos) return out;
    text.remove_prefix(cut + 1);
  }
}

std::string Refusal(std::string_view name, std::span<const Column> valid) {
  std::string names;
  for (Column c : valid) names += (names.empty() ? "" : ",") + std::string(NameOf(c));
  return "takes names of the record's columns (" + names + "; / between panels), not '" + std::string(name) + "'";
}

// The quantities of one list in panels of their kind, in the order each kind was first named.
PanelChoice ByFamily(const std::vector<Column>& columns) {
  PanelChoice panels;
  std::vector<Family> families;
  for (Column c : columns) {
    const auto at = std::find(families.begin(), families.end(), FamilyOf(c));
    if (at == families.end()) {
      families.push_back(FamilyOf(c));
      panels.push_back({c});
    } else {
      panels[static_cast<std::size_t>(at - families.begin())].push_back(c);
    }
  }
  return panels;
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
  const bool byHand = text.find('/') != std::string_view::npos;
  PanelChoice panels;
  std::vector<Column> seen;
  for (std::string_view group : Split(text, '/')) {
    std::vector<Column> panel;
    for (std::string_view name : Split(group, ',')) {
      const std::optional<Column> c = ColumnNamed(name);
      if (!c || std::find(valid.begin(), valid.end(), *c) == valid.end()) {
        error = Refusal(name, valid);
        return std::nullopt;
      }
      if (std::find(seen.begin(), seen.end(), *c) != seen.end()) continue;
      seen.push_back(*c);
      panel.push_back(*c);
    }
    if (!panel.empty()) panels.push_back(std::move(panel));
  }
  return byHand ? panels : ByFamily(seen);
}

}  // namespace chart
