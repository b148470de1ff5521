#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "chart/chart_choice.h"
#include "chart/chart_style.h"
#include "chart/growing_scale.h"
#include "chart/session_event.h"

namespace chart {

// A place on the chart's time axis where something happened, with a short label for beside
// the mark and the whole of it for those who read on ("loop OFF → CLOSED", "stressed volume
// 10.26 → 8").
enum class MarkKind : std::uint8_t { RunStart, LiveKey };
struct ChartMark {
  std::uint64_t step = 0;
  MarkKind kind = MarkKind::RunStart;
  std::string label;  // "run 2: loop OFF → CLOSED", "VT −"
  std::string detail;  // every change, "; " between them
};

// One quantity of a panel and its values over the time window, one a step.
struct ChartSeries {
  Column column;
  LineStyle style;
  std::vector<float> values;  // from the window's first step on; NaN and infinities as they came
  float current() const { return values.empty() ? 0.0f : values.back(); }
};

struct ChartPanel {
  std::string heading;  // "Arterial pressures"; the names of the quantities for a mixed panel
  std::string_view unit;  // "mmHg"
  std::vector<ChartSeries> series;
  GrowingScale scale;
};

// The live chart of a session, the same for every front-end: the chosen quantities over the
// latest stretch of model time, the marks of run starts and live keys, and whether it is shown.
// It is fed by the session's events and tells by its two counts what a drawing must renew:
// nothing while they stand (idle at a prompt), the frame and all when frameVersion() moves
// (the time window turned, a scale grew, shown or hidden), else only what came since.
//
// The time window is `windowSteps` long and turns by half of it when the steps reach its end,
// as a strip chart's paper moves on: the axes stay put in between.
class ChartModel {
 public:
  explicit ChartModel(const PanelChoice& panels = DefaultChartPanels(), std::uint64_t windowSteps = 1200);

  void take(const SessionEvent& e);

  std::uint64_t version() const { return version_; }
  std::uint64_t frameVersion() const { return frameVersion_; }

  const std::vector<ChartPanel>& panels() const { return panels_; }
  const std::vector<ChartMark>& marks() const { return marks_; }
  // The time axis: steps windowStart() to windowStart() + windowSteps(), of which the first
  // stepsHeld() have values.
  std::uint64_t windowStart() const { return windowStart_; }
  std::uint64_t windowSteps() const { return windowSteps_; }
  std::uint64_t stepsHeld() const { return held_; }
  static double MinutesAt(std::uint64_t step) { return static_cast<double>(step) * MinutesPerStep; }
  // The latest event told in words ("run 2 ended: steady state"), for a text beside the chart.
  const std::string& lastEvent() const { return lastEvent_; }

  // Shown or hidden, by the front-ends' key; shown at first.
  bool shown() const { return shown_; }
  void toggle();

  // A text for the room under the panels (a lesson's caption); empty for none.
  const std::string& caption() const { return caption_; }
  void setCaption(std::string text);

 private:
  void stepShown(const StepShown& s);
  void turnWindow();
  void mark(std::uint64_t step, MarkKind kind, std::string label, std::string detail);
  void moved(bool frame);

  std::vector<ChartPanel> panels_;
  std::vector<ChartMark> marks_;
  std::uint64_t windowSteps_;
  std::uint64_t windowStart_ = 0;
  std::uint64_t held_ = 0;
  bool started_ = false;
  bool shown_ = true;
  std::string caption_;
  std::string lastEvent_;
  std::uint64_t version_ = 0, frameVersion_ = 0;
};

}  // namespace chart
