#pragma once
#include <string>
#include <vector>

#include "outputs/output_file.h"
#include "outputs/plot/session_plot.h"
#include "outputs/steady_curve.h"

namespace outputs::plot {

using outputs::SteadyCurve;
using outputs::SteadyModel;
using outputs::SteadyPoint;

// The steady-state figure: right heart output against right atrial pressure, one curve a table
// (a sweep of the right heart's slope gives the venous-return curve, one of the stressed volume
// the cardiac-function curve, and they cross at the resting point). False with `error` set.
bool WriteSteadyPlot(const std::vector<SteadyCurve>& curves, const PlotChoice& choice, OutputFile& out,
                     std::string& error);

}  // namespace outputs::plot
