#include "outputs/plot/plot_quantities.h"

#include <algorithm>

#include "chart/step_columns.h"

namespace outputs::plot {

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

std::string Refusal(std::string_view name) {
  std::string names;
  for (std::string_view n : QuantityNames) names += (names.empty() ? "" : ",") + std::string(n);
  return "takes names of the figure's quantities (" + names + "; / between panels), not '" + std::string(name) + "'";
}

// The quantities of one list in panels of their kind, in the order each kind was first named.
QuantityPanels ByKind(const std::vector<Quantity>& quantities) {
  QuantityPanels panels;
  std::vector<QuantityKind> kinds;
  for (Quantity q : quantities) {
    const auto at = std::find(kinds.begin(), kinds.end(), KindOf(q));
    if (at == kinds.end()) {
      kinds.push_back(KindOf(q));
      panels.push_back({q});
    } else {
      panels[static_cast<std::size_t>(at - kinds.begin())].push_back(q);
    }
  }
  return panels;
}

}  // namespace

QuantityKind KindOf(Quantity q) {
  if (q == Quantity::MCFP) return QuantityKind::FillingPressure;
  if (static_cast<std::size_t>(q) >= RecordQuantityCount) return QuantityKind::ReflexFactor;
  switch (chart::FamilyOf(*chart::ColumnNamed(QuantityNames[static_cast<std::size_t>(q)]))) {
    case chart::Family::ArterialPressure: return QuantityKind::ArterialPressure;
    case chart::Family::FillingPressure: return QuantityKind::FillingPressure;
    case chart::Family::Output: return QuantityKind::Output;
    case chart::Family::Volume: break;
  }
  return QuantityKind::Volume;
}

std::string_view UnitOf(QuantityKind k) {
  switch (k) {
    case QuantityKind::ArterialPressure: return chart::UnitOf(chart::Family::ArterialPressure);
    case QuantityKind::FillingPressure: return chart::UnitOf(chart::Family::FillingPressure);
    case QuantityKind::Output: return chart::UnitOf(chart::Family::Output);
    case QuantityKind::Volume: return chart::UnitOf(chart::Family::Volume);
    case QuantityKind::ReflexFactor: break;
  }
  return "factor (no unit)";
}

std::string_view HeadingOf(QuantityKind k) {
  switch (k) {
    case QuantityKind::ArterialPressure: return chart::HeadingOf(chart::Family::ArterialPressure);
    case QuantityKind::FillingPressure: return chart::HeadingOf(chart::Family::FillingPressure);
    case QuantityKind::Output: return chart::HeadingOf(chart::Family::Output);
    case QuantityKind::Volume: return chart::HeadingOf(chart::Family::Volume);
    case QuantityKind::ReflexFactor: break;
  }
  return "Reflex factors";
}

std::optional<QuantityPanels> ParsePlotVars(std::string_view text, std::string& error) {
  const bool byHand = text.find('/') != std::string_view::npos;
  QuantityPanels panels;
  std::vector<Quantity> seen;
  for (std::string_view group : Split(text, '/')) {
    std::vector<Quantity> panel;
    for (std::string_view name : Split(group, ',')) {
      const std::optional<Quantity> q = QuantityNamed(name);
      if (!q) {
        error = Refusal(name);
        return std::nullopt;
      }
      if (std::find(seen.begin(), seen.end(), *q) != seen.end()) continue;
      seen.push_back(*q);
      panel.push_back(*q);
    }
    if (!panel.empty()) panels.push_back(std::move(panel));
  }
  return byHand ? panels : ByKind(seen);
}

bool HoldsChosen(const SessionTrace& trace, const QuantityPanels& panels, std::string& error) {
  for (const std::vector<Quantity>& panel : panels) {
    for (Quantity q : panel) {
      if (trace.holds(q)) continue;
      const std::string name(QuantityNames[static_cast<std::size_t>(q)]);
      error = "--plot-vars " + name + ": the run record has no such column (a record keeps a step's pressures, " +
              "flows and volumes, not the reflex factors or MCFP: --plot of the session itself draws those)";
      return false;
    }
  }
  return true;
}

}  // namespace outputs::plot
