#pragma once
#include <span>

#include "outputs/csv_columns.h"

namespace outputs {

struct ResultsRow;

// The results table's columns after the run's modes, for what the menu and the reflex table
// hold beside the parameters: the menu's reference values (its second column, rows 1 to 16), the
// receptor pressures typed for the open loop (items 17 to 25), and each receptor row's set point
// and gains (the table of item 30), one column each.
std::span<const CsvColumn<ResultsRow>> MenuAndReflexColumns();

}  // namespace outputs
