#pragma once
#include <optional>
#include <string>
#include <vector>

#include "outputs/output_file.h"
#include "outputs/plot/plot_quantities.h"
#include "outputs/plot/time_stretch.h"
#include "outputs/session_trace.h"

namespace outputs::plot {

enum class PlotFormat { Png, Svg, Pdf };

// The format a figure file is written in, by the file's ending (.png, .svg, .pdf in any case).
std::optional<PlotFormat> FormatOf(const std::string& path);
// The format named by a word ("png", "svg", "pdf").
std::optional<PlotFormat> FormatNamed(const std::string& word);

// Which runs a figure shows, as a person writes them: "2-4", "2,4", "3-" (3 to the last), "-2".
struct RunRange {
  long first, last;  // last: LONG_MAX for "to the last"
};
std::optional<std::vector<RunRange>> ParseRunChoice(const std::string& text, std::string& error);

// How a figure of a session is drawn.
struct PlotChoice {
  std::optional<PlotFormat> format;  // none: by the file's ending
  std::vector<RunRange> runs;  // none: every run (the start-up run left out, below)
  bool keepStartUp = false;  // show run 1, the start-up from the built-in values,
                             // when later runs exist and no runs were chosen
  bool overlay = false;  // the chosen runs on one time axis, aligned at their starts
  QuantityPanels panels;  // none: the figure's four panels
  std::optional<TimeStretch> time;  // none: the whole of the shown runs, each scale from 0
};

// The format a figure goes out in: the one chosen, else that of the name's ending, else PNG for
// standard output, a device or a pipe; none when a file's name gives none.
std::optional<PlotFormat> FormatFor(const PlotChoice& choice, const std::string& path);

// Where each shown run stands on the figure's time axis (minutes): laid end to end from 0, or,
// overlaid, each from 0.
struct Placed {
  const TraceRun* run;
  double start;  // minutes
};
// Overlaid runs each have a dash of their own: no more than this many are overlaid.
inline constexpr std::size_t MaxOverlaid = 12;
// The runs a figure shows, placed, of them only those that reach into the chosen stretch of
// time; false with `error` set when a chosen run is not there, when none reaches into the
// stretch, or when more runs than MaxOverlaid would be overlaid.
bool PlaceRuns(const SessionTrace& trace, const PlotChoice& choice, std::vector<Placed>& placed, std::string& error);

// One figure of the session for a slide: arterial pressures, filling pressures, flows and
// volumes in four stacked panels against time, each scaled to its data (from 0 unless the data
// go below), each run's start marked, numbered and annotated with what was changed before it,
// live adjustments as ticks where they happened. NaN and the infinities are gaps in the lines
// and take no part in the scales. A chosen stretch of time is the whole axis, and each scale is
// then that of the stretch's own data, not from 0, so that small swings can be seen. The figure is put in place when
// complete. False with `error` set on failure.
bool WritePlot(const SessionTrace& trace, const PlotChoice& choice, OutputFile& out, std::string& error);
// The same into the file at `path`.
bool WritePlot(const SessionTrace& trace, const PlotChoice& choice, const std::string& path, std::string& error);

}  // namespace outputs::plot
