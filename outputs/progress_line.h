#pragma once
#include <cstdint>
#include <cstdio>
#include <functional>

namespace outputs {

// A one-line indicator of a long run's progress (steps done, steps per second), kept on one
// terminal line and rewritten in place; nothing is written during the first second, and the
// line is cleared at the end so that the terminal is left as it was.
class ProgressLine {
 public:
  using Seconds = std::function<double()>;
  ProgressLine(std::FILE* out, Seconds now);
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
  double start_;
  double lastTime_;
  std::uint64_t lastSteps_ = 0;
  bool shown_ = false;
};

}  // namespace outputs
