#include "app/chart_options.h"

#include <string>

namespace app {

chart::PanelChoice ChartPanelsOf(const Options& o) {
  if (!o.chart) return chart::DefaultChartPanels();
  std::string error;  // the option's row refused a list that does not read
  return chart::ParsePanelChoice(*o.chart, chart::AllColumns(), error).value_or(chart::DefaultChartPanels());
}

}  // namespace app
