#include "outputs/plot/plot_quantities.h"

#include <algorithm>

#include "chart/name_list.h"
#include "chart/step_columns.h"

namespace outputs::plot {

namespace {

std::string Refusal(std::string_view name) {
  std::string names;
  for (std::string_view n : QuantityNames) names += (names.empty() ? "" : ",") + std::string(n);
  return "takes names of the figure's quantities (" + names + "; / between panels), not '" + std::string(name) + "'";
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
  return chart::ParseNameList<Quantity>(text, QuantityNamed, KindOf, Refusal, error);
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
