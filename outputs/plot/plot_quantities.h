#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "outputs/session_trace.h"

namespace outputs::plot {

// The quantities of a figure's panels, top to bottom.
using QuantityPanels = std::vector<std::vector<Quantity>>;

// The kind of a figure's quantity, which gives its unit and the panel it shares by default: the
// record's kinds, the mean filling pressure among the filling pressures, and the reflex factors
// together on a scale of their own.
enum class QuantityKind { ArterialPressure, FillingPressure, Output, Volume, ReflexFactor };
QuantityKind KindOf(Quantity q);
std::string_view UnitOf(QuantityKind k);  // "mmHg"; the factors' "factor (no unit)"
std::string_view HeadingOf(QuantityKind k);  // "Arterial pressures", "Reflex factors"

// Reads --plot-vars: names of the figure's quantities (QuantityNames, in any case) in the list
// that --chart takes: "SAP,factor_R_SA,MCFP" puts the quantities of one kind in one panel, in
// the order each kind was first named; "/" sets the panels by hand ("SAP,MCFP/factor_HR"). A name
// given twice counts once. On anything else returns nothing, with `error` one line naming the
// valid names.
std::optional<QuantityPanels> ParsePlotVars(std::string_view text, std::string& error);

// Whether the trace holds every chosen quantity; false with `error` one line naming the first
// that the record it was read from has no column for.
bool HoldsChosen(const SessionTrace& trace, const QuantityPanels& panels, std::string& error);

}  // namespace outputs::plot
