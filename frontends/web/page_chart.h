#pragma once
#include "chart/chart_model.h"

namespace frontends::web {

// The live chart the page may read and toggle (page_chart.cpp); nullptr: none.
void ExposeChart(chart::ChartModel* model);

}  // namespace frontends::web
