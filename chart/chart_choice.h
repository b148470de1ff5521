#pragma once
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "chart/step_columns.h"

namespace chart {

// The quantities a chart or a figure shows, panel by panel, top to bottom.
using PanelChoice = std::vector<std::vector<Column>>;

// Reads a list of the record's column names, as a person writes it: "SAP,RAP,VSV" puts
// quantities of one kind in one panel (the arterial and the filling pressures apart), in the
// order first named; "/" sets the panels by hand ("SAP,RAP/VSV"). A name given twice counts
// once. Only the names in `valid` are taken; on anything else returns nothing, with `error`
// one line naming the valid ones.
std::optional<PanelChoice> ParsePanelChoice(std::string_view text, std::span<const Column> valid, std::string& error);

// Every column of the record.
std::span<const Column> AllColumns();
// The chart's panels when none were chosen: SAP, PAP / RAP, PVP / RF, LF.
const PanelChoice& DefaultChartPanels();

}  // namespace chart
