#pragma once
#include "app/options.h"
#include "chart/chart_choice.h"

namespace app {

// The live chart's panels as the options chose them (--chart), else the default ones.
chart::PanelChoice ChartPanelsOf(const Options& o);

}  // namespace app
