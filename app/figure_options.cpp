#include "app/figure_options.h"

#include <string>
#include <vector>

#include "app/run_front_end.h"
#ifdef CIRCULUS_WITH_PLOT
#include "outputs/plot/steady_plot.h"
#endif

namespace app {

#ifdef CIRCULUS_WITH_PLOT
outputs::plot::PlotChoice PlotChoiceOf(const Options& o) {
  outputs::plot::PlotChoice choice;
  if (o.plotFormat) choice.format = outputs::plot::FormatNamed(*o.plotFormat);
  std::string error;
  if (o.plotRuns) choice.runs = outputs::plot::ParseRunChoice(*o.plotRuns, error).value_or(choice.runs);
  choice.keepStartUp = o.plotStartUp;
  choice.overlay = o.plotOverlay;
  if (o.plotTime) choice.time = outputs::plot::ParseTimeStretch(*o.plotTime, error);
  if (o.plotVars) {
    choice.panels = outputs::plot::ParsePlotVars(*o.plotVars, error).value_or(outputs::plot::QuantityPanels{});
  }
  return choice;
}
#endif

std::string FigureOptionsFault(const Options& o) {
  if ((o.plotFormat || o.plotRuns || o.plotTime || o.plotVars || o.plotStartUp || o.plotOverlay) && !o.plotFile) {
    return "--plot-format, --plot-vars, --plot-runs, --plot-time, --plot-start-up and --plot-overlay shape the figure "
           "of --plot FILE";
  }
#ifdef CIRCULUS_WITH_PLOT
  // Standard output, a device or a pipe gets PNG; a file must say what it is.
  if (o.plotFile && !outputs::plot::FormatFor(PlotChoiceOf(o), *o.plotFile)) {
    return "--plot needs a file ending in .png, .svg or .pdf, or --plot-format, not '" + *o.plotFile + "'";
  }
#endif
  return "";
}

int PlotSteady(const Options& o) {
#ifdef CIRCULUS_WITH_PLOT
  std::string error;
  outputs::OutputFile figure;
  if (!figure.open(*o.plotFile, error)) return FailUnlessInterrupted(error, 2);
  std::vector<outputs::plot::SteadyCurve> curves;
  for (const std::string& table : o.plotSteadyFiles) {
    // A table that cannot be read is a fault of what was given, as a bad key file is.
    auto curve = outputs::ReadSteadyCurve(table, error);
    if (!curve) return FailUnlessInterrupted(error, 2);
    for (const std::string& note : curve->notes) Fail(note, 0);
    curves.push_back(std::move(*curve));
  }
  if (!outputs::plot::WriteSteadyPlot(curves, PlotChoiceOf(o), figure, error)) return FailUnlessInterrupted(error, 1);
  return FailUnlessInterrupted("", 0);
#else
  (void)o;
  return Fail("--plot-steady: this build draws no figures", 2);
#endif
}

}  // namespace app
