#include "chart/chart_model.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace chart {

namespace {

ChartPanel PanelOf(const std::vector<Column>& columns) {
  ChartPanel panel;
  bool oneFamily = true;
  bool oneUnit = true;
  for (Column c : columns) {
    panel.series.push_back({c, StyleOf(c), {}});
    oneFamily = oneFamily && FamilyOf(c) == FamilyOf(columns.front());
    oneUnit = oneUnit && UnitOf(FamilyOf(c)) == UnitOf(FamilyOf(columns.front()));
  }
  if (columns.empty()) return panel;
  if (oneFamily) {
    panel.heading = HeadingOf(FamilyOf(columns.front()));
  } else {
    for (Column c : columns) panel.heading += (panel.heading.empty() ? "" : ", ") + std::string(NameOf(c));
  }
  // A panel of mixed units says none rather than a wrong one.
  panel.unit = oneUnit ? UnitOf(FamilyOf(columns.front())) : std::string_view();
  return panel;
}

std::string Joined(const std::vector<SettingChange>& changes) {
  std::string out;
  for (const SettingChange& c : changes) out += (out.empty() ? "" : "; ") + c.text();
  return out;
}

std::string_view StopText(RunStop stop) {
  switch (stop) {
    case RunStop::StopKey: return "stop key";
    case RunStop::LastSlot: return "last step";
    case RunStop::SteadyState: return "steady state";
  }
  return "";
}

}  // namespace

ChartModel::ChartModel(const PanelChoice& panels, std::uint64_t windowSteps)
    : windowSteps_(std::max<std::uint64_t>(windowSteps, 2)) {
  for (const std::vector<Column>& p : panels) panels_.push_back(PanelOf(p));
}

void ChartModel::moved(bool frame) {
  ++version_;
  if (frame) ++frameVersion_;
}

void ChartModel::toggle() {
  shown_ = !shown_;
  moved(true);
}

void ChartModel::setCaption(std::string text) {
  if (text == caption_) return;
  caption_ = std::move(text);
  moved(false);
}

void ChartModel::mark(std::uint64_t step, MarkKind kind, std::string label, std::string detail) {
  marks_.push_back({step, kind, std::move(label), std::move(detail)});
  moved(false);
}

void ChartModel::take(const SessionEvent& e) {
  if (const auto* s = std::get_if<StepShown>(&e)) {
    stepShown(*s);
  } else if (const auto* r = std::get_if<RunStarted>(&e)) {
    const std::string run = "run " + std::to_string(r->run);
    std::string label = r->changes.empty() ? run : run + ": " + r->changes.front().text();
    if (r->changes.size() > 1) label += " +" + std::to_string(r->changes.size() - 1);
    lastEvent_ = run + " started" + (r->changes.empty() ? "" : ": " + Joined(r->changes));
    mark(r->step, MarkKind::RunStart, std::move(label), Joined(r->changes));
  } else if (const auto* a = std::get_if<LiveAdjustment>(&e)) {
    const std::string detail = NumberChange(a->name, a->from, a->to).text();
    lastEvent_ = "live key: " + detail;
    mark(a->step, MarkKind::LiveKey, a->quantity + (a->increase ? " +" : " \u2212"), detail);
  } else if (const auto* end = std::get_if<RunEnded>(&e)) {
    lastEvent_ = "run " + std::to_string(end->run) + " ended: " + std::string(StopText(end->stop));
    moved(false);
  }
}

void ChartModel::stepShown(const StepShown& s) {
  if (!started_) {
    // A chart that began late starts its window at the first step it saw.
    windowStart_ = s.step;
    started_ = true;
  }
  if (s.step < windowStart_ + held_) return;  // told twice: kept once
  while (s.step >= windowStart_ + windowSteps_) turnWindow();
  // A step missed (none should be) leaves a gap rather than a line across it.
  const float gap = std::numeric_limits<float>::quiet_NaN();
  bool frame = false;
  for (ChartPanel& panel : panels_) {
    for (ChartSeries& series : panel.series) {
      series.values.resize(static_cast<std::size_t>(s.step - windowStart_), gap);
      const float v = s.values[IndexOf(series.column)];
      series.values.push_back(v);
      frame = panel.scale.take(v) || frame;
    }
  }
  held_ = s.step - windowStart_ + 1;
  moved(frame);
}

// The paper moves on by half a window: the older half goes, and a scale that the remaining
// values use only a small part of fits them again.
void ChartModel::turnWindow() {
  const std::uint64_t by = windowSteps_ / 2;
  windowStart_ += by;
  held_ = held_ > by ? held_ - by : 0;
  for (ChartPanel& panel : panels_) {
    float lowest = std::numeric_limits<float>::infinity(), highest = -lowest;
    for (ChartSeries& series : panel.series) {
      const std::size_t drop = std::min<std::size_t>(series.values.size(), static_cast<std::size_t>(by));
      series.values.erase(series.values.begin(), series.values.begin() + static_cast<std::ptrdiff_t>(drop));
      for (float v : series.values) {
        if (!std::isfinite(v)) continue;
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
      }
    }
    panel.scale.refit(lowest, highest);
  }
  std::erase_if(marks_, [this](const ChartMark& m) { return m.step < windowStart_; });
  moved(true);
}

}  // namespace chart
