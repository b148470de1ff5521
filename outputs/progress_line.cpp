#include "outputs/progress_line.h"

#include <utility>

namespace outputs {

namespace {
constexpr double Delay = 1.0;      // a run shorter than this shows nothing
constexpr double Interval = 0.25;  // seconds between two updates of the line
constexpr std::uint64_t Look = 256;  // steps between two looks at the time
}  // namespace

ProgressLine::ProgressLine(std::FILE* out, Seconds now) : out_(out), now_(std::move(now)) {
  start_ = now_();
  lastTime_ = start_;
}

void ProgressLine::step(std::uint64_t steps) {
  if (steps % Look != 0) return;
  const double t = now_();
  if (t - start_ < Delay || t - lastTime_ < Interval) return;
  const double rate = static_cast<double>(steps - lastSteps_) / (t - lastTime_);
  std::fprintf(out_, "\rcirculus: %llu steps, %.0f steps/s\033[K", static_cast<unsigned long long>(steps), rate);
  std::fflush(out_);
  shown_ = true;
  lastTime_ = t;
  lastSteps_ = steps;
}

void ProgressLine::finish() {
  if (!shown_) return;
  std::fputs("\r\033[K", out_);
  std::fflush(out_);
  shown_ = false;
}

}  // namespace outputs
