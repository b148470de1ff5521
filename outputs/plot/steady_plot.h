#pragma once
#include <optional>
#include <string>
#include <vector>

#include "outputs/output_file.h"
#include "outputs/plot/session_plot.h"

namespace outputs::plot {

// One steady state of a results table: the NEW right atrial pressure and right heart output of
// a row, its OLD ones (none for a session's first row), and the swept value it belongs to.
struct SteadyPoint {
  double rap, output;
  std::optional<double> oldRap, oldOutput;
  double swept = 0;
  long run = 0;  // the row's run
};

// One results table as a curve of steady states. A table of several sessions (a sweep) gives
// one point a session, its last row, joined in the order of the parameter the sessions differ
// in most; a table of one session gives its rows, each from its OLD to its NEW point.
struct SteadyCurve {
  std::string name;  // the table's file name without its ending, blanks for underscores
  std::string swept;  // the swept column, empty for one session
  bool sweep = false;  // several sessions
  std::vector<SteadyPoint> points;
  // For a sweep: the state every session settled in before its change (its first row's NEW).
  std::optional<SteadyPoint> before;
};

// Reads a results table written by --results (several sessions appended, repeated header lines
// of tables gathered from standard output skipped). On a fault returns nothing, with `error`
// naming the file and line.
std::optional<SteadyCurve> ReadSteadyCurve(const std::string& path, std::string& error);

// The steady-state figure: right heart output against right atrial pressure, one curve a table
// (a sweep of the right heart's slope gives the venous-return curve, one of the stressed volume
// the cardiac-function curve, and they cross at the resting point). False with `error` set.
bool WriteSteadyPlot(const std::vector<SteadyCurve>& curves, const PlotChoice& choice, OutputFile& out,
                     std::string& error);

}  // namespace outputs::plot
