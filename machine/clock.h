#pragma once
#include <chrono>

namespace machine {

// Virtual: waiting only moves the time on (headless runs and tests); real: the wall clock.
enum class ClockKind { Virtual, Real };

// Milliseconds since the start of the program: real for the interactive front-ends, virtual
// for headless runs, where waiting only moves the time on, so tests never sleep.
class Clock {
 public:
  explicit Clock(ClockKind kind = ClockKind::Virtual) : virtual_(kind == ClockKind::Virtual) {}
  double now() const {
    if (virtual_) return virtualNow_;
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count();
  }
  void advanceTo(double ms) {
    if (virtual_ && ms > virtualNow_) virtualNow_ = ms;
  }

 private:
  bool virtual_;
  double virtualNow_ = 0;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace machine
