#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "chart/step_columns.h"

namespace chart {

// Every event carries `step`: the steps the session had shown before it. A step's values stand
// at model time step x MinutesPerStep; a run that starts at step k shows its first values as
// step k; a live key at step k acts from step k on.

// One setting changed at the menu between two runs, as a person reads it: "stressed volume",
// "10.26", "8" (as many digits as tell the two apart), or "loop", "OFF", "CLOSED".
struct SettingChange {
  std::string what, from, to;
  // A setting told by its new state alone ("continuous off") has no `from`.
  std::string text() const { return from.empty() ? what + " " + to : what + " " + from + " \u2192 " + to; }
  bool operator==(const SettingChange&) const = default;
};
// A number's change, each value in four significant digits, or in as many as tell the two
// apart ("R sys art", 1, 1.05: "1", "1.05").
SettingChange NumberChange(std::string what, float from, float to);

// A run began: the start-up run, or one started from the menu, with what was changed there.
// The continuous wrap goes on within its run and starts none.
struct RunStarted {
  std::uint64_t step = 0;
  long run = 0;  // 1 for the start-up run
  std::string loop;  // the reflex loop it runs with: "OFF", "OPEN", "CLOSED"
  std::vector<SettingChange> changes;  // the loop mode first, then parameters, then the reflex
};

// A step was shown, with the values of the record's columns.
struct StepShown {
  std::uint64_t step = 0;
  long run = 0;
  unsigned slot = 0;  // 1 to 299
  StepValues values{};
};

// A plus or minus key scaled the quantity that the function keys had chosen.
struct LiveAdjustment {
  std::uint64_t step = 0;
  long run = 0;
  bool increase = true;  // "+" (or "="); else "-" (or "_")
  std::string quantity;  // as the picture's readout names it: "RSA", "VT"
  std::string name;  // as a slide names it: "R sys art", "stressed volume"
  float from = 0, to = 0;
};

// How a run ended, once its results screen shows.
enum class RunStop : std::uint8_t { StopKey, LastSlot, SteadyState };

struct RunEnded {
  std::uint64_t step = 0;
  long run = 0;
  RunStop stop = RunStop::StopKey;
};

using SessionEvent = std::variant<RunStarted, StepShown, LiveAdjustment, RunEnded>;

// The one stream of a session's events, told as they happen to everyone who listens (the
// chart, the figure's trace, a front-end's captions), in the order they listened.
class SessionEvents {
 public:
  using Listener = std::function<void(const SessionEvent&)>;
  void listen(Listener l) { listeners_.push_back(std::move(l)); }
  bool heard() const { return !listeners_.empty(); }
  void tell(const SessionEvent& e) const {
    for (const Listener& l : listeners_) l(e);
  }

 private:
  std::vector<Listener> listeners_;
};

}  // namespace chart
