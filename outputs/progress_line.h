#pragma once
#include <cstdint>
#include <cstdio>
#include <functional>

namespace outputs {

// A one-line indicator of a long run's progress (steps done, of how many and what share of them
// when a step limit bounds the run, steps per second), kept on one terminal line and rewritten
// in place; nothing is written during the first second, and the
// line is cleared at the end so that the terminal is left as it was.
class ProgressLine {
 public:
  using Seconds = std::function<double()>;
  // `total`: the step limit of the run; 0 for none.
  ProgressLine(std::FILE* out, Seconds now, std::uint64_t total = 0);
  ~ProgressLine() { finish(); }
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  // After each step, with the count of steps so far; looks at the time only now and then.
  void step(std::uint64_t steps);
  // Clears the line if it was shown.
  void finish();

 private:
  std::FILE* out_;
  Seconds now_;
  std::uint64_t total_;
  double start_;
  double lastTime_;
  std::uint64_t lastSteps_ = 0;
  bool shown_ = false;
};

}  // namespace outputs
