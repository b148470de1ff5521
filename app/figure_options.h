#pragma once
#include "app/options.h"
#ifdef CIRCULUS_WITH_PLOT
#include "outputs/plot/session_plot.h"
#endif

namespace app {

#ifdef CIRCULUS_WITH_PLOT
// How the options shape a figure of the session (--plot-format, --plot-runs, --plot-start-up,
// --plot-overlay); the options were checked when parsed.
outputs::plot::PlotChoice PlotChoiceOf(const Options& o);
#endif

// --plot-steady: the steady states of the results tables drawn into --plot's file, nothing run.
// The exit status.
int PlotSteady(const Options& o);

}  // namespace app
