#include "outputs/progress_line.h"

#include <cmath>
#include <utility>

namespace outputs {

namespace {
constexpr double Delay = 1.0;  // a run shorter than this shows nothing
constexpr double Interval = 0.25;  // seconds between two updates of the line
constexpr std::uint64_t Look = 256;  // steps between two looks at the time
}  // namespace

ProgressLine::ProgressLine(std::FILE* out, Seconds now, std::uint64_t total)
    : out_(out), now_(std::move(now)), total_(total) {
  start_ = now_();
  lastTime_ = start_;
}

void ProgressLine::step(std::uint64_t steps) {
  if (steps % Look != 0) return;
  const double t = now_();
  if (t - start_ < Delay || t - lastTime_ < Interval) return;
  const double rate = static_cast<double>(steps - lastSteps_) / (t - lastTime_);
  const auto done = static_cast<unsigned long long>(steps);
  if (total_ > 0) {
    // Tenths of a per cent, rounded down, so that 100 % is shown only when the run is done.
    const double share = std::floor(1000.0 * static_cast<double>(steps) / static_cast<double>(total_)) / 10.0;
    std::fprintf(out_, "\rcirculus: %llu of %llu steps (%.1f %%), %.0f steps/s\033[K", done,
                 static_cast<unsigned long long>(total_), share, rate);
  } else {
    std::fprintf(out_, "\rcirculus: %llu steps, %.0f steps/s\033[K", done, rate);
  }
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
