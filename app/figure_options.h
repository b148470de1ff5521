#pragma once
#include <string>

#include "app/options.h"
#ifdef CIRCULUS_WITH_PLOT
#include "outputs/plot/session_plot.h"
#endif

namespace app {

#ifdef CIRCULUS_WITH_PLOT
// How the options shape a figure of the session (--plot-format, --plot-vars, --plot-runs, --plot-time,
// --plot-start-up, --plot-overlay); the options were checked when parsed.
outputs::plot::PlotChoice PlotChoiceOf(const Options& o);
#endif

// What is wrong with the figure's options together, once each was read: the options that shape
// a figure without --plot, a figure's name that gives no format without --plot-format. Empty
// when nothing is.
std::string FigureOptionsFault(const Options& o);

// --plot-steady: the steady states of the results tables drawn into --plot's file, nothing run.
// The exit status.
int PlotSteady(const Options& o);

}  // namespace app
