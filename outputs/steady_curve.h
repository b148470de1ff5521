#pragma once
#include <optional>
#include <string>
#include <vector>

namespace outputs {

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
  // What was left out of the table, one line each (a row cut short by a full disk).
  std::vector<std::string> notes;
};

// Reads a results table written by --results (several sessions appended, repeated header lines
// of tables gathered from standard output skipped). Only what the curve shows is kept: a
// session's first and last rows, and every row of the first session. On a fault returns
// nothing, with `error` naming the file and line.
std::optional<SteadyCurve> ReadSteadyCurve(const std::string& path, std::string& error);

}  // namespace outputs
