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
  std::string changes;  // one session: what was changed before the run ("stressed volume 10.26 → 8")
};

// What the model says of a sweep's sessions at zero flow, and the right heart's Starling line
// they shared, from the row every session settled in before its change.
struct SteadyModel {
  double zeroFlowRap;  // VS / (C_SA + C_SV): where venous return stops
  double mcfp;  // the mean circulatory filling pressure, VS over all four compliances
  double slope, intercept, max;  // the right heart's line as the model used it (factor included)
};

// One results table as a curve of steady states. A table of several sessions (a sweep) gives
// one point a session, its last row, joined in the order of the parameter the sessions differ
// in most; a table of one session gives its rows, each from its OLD to its NEW point.
struct SteadyCurve {
  std::string name;  // the table's file name without its ending, blanks for underscores
  std::string swept;  // the swept column, empty for one session
  std::string loop;  // the reflex loop of its rows ("OFF", or "OFF / CLOSED" where it changed)
  std::string lesson;  // the lesson its sessions played, without ".keys"; empty for none
  bool sweep = false;  // several sessions
  std::vector<SteadyPoint> points;
  // For a sweep: the state every session settled in before its change (its first row's NEW),
  // and what the model makes of it.
  std::optional<SteadyPoint> before;
  std::optional<SteadyModel> model;
  // What was left out of the table, one line each (a row cut short by a full disk).
  std::vector<std::string> notes;
  // The sweep varied a heart (its slope, intercept or maximum): the curve is one of venous
  // return; else (the stressed volume, say) the hearts' own line is one of cardiac function.
  bool heartSwept() const { return swept.rfind("right_", 0) == 0 || swept.rfind("left_", 0) == 0; }
};

// Reads a results table written by --results (several sessions appended, repeated header lines
// of tables gathered from standard output skipped). Only what the curve shows is kept: a
// session's first and last rows, and every row of the first session. On a fault returns
// nothing, with `error` naming the file and line.
std::optional<SteadyCurve> ReadSteadyCurve(const std::string& path, std::string& error);

}  // namespace outputs
