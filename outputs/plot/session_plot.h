#pragma once
#include <optional>
#include <string>
#include <vector>

#include "outputs/output_file.h"
#include "outputs/session_trace.h"

namespace outputs::plot {

enum class PlotFormat { Png, Svg, Pdf };

// The format a figure file is written in, by the file's ending (.png, .svg, .pdf in any case).
std::optional<PlotFormat> FormatOf(const std::string& path);

// Where each step of a session stands in time: runs laid end to end, each step DT after the
// one before, and the time at which each run started.
struct Timeline {
  std::vector<double> minutes;  // one per trace point
  struct RunStart {
    long run;
    double minutes;
  };
  std::vector<RunStart> runStarts;
  double end = 0;  // the time of the last step (0 without steps)
};
Timeline TimelineOf(const SessionTrace& trace);

// One figure of the whole session for a slide: pressures, flows and volumes in three stacked
// panels against time, each run's start marked and numbered. NaN and the infinities are gaps
// in the lines and take no part in the scales. The format is that of the output's name; the
// figure is put in place when complete. False with `error` set on failure.
bool WritePlot(const SessionTrace& trace, OutputFile& out, std::string& error);
// The same into the file at `path`.
bool WritePlot(const SessionTrace& trace, const std::string& path, std::string& error);

}  // namespace outputs::plot
