#pragma once
#include <algorithm>

#include "frontends/shared/key_script.h"

namespace frontends {

// Steps a second of a run that people watch, unless --speed says otherwise: a run of a few
// hundred steps then lasts some seconds, long enough to follow the picture.
inline constexpr unsigned DefaultSpeed = 20;

// The pace at which a front-end that people watch shows the program: a run at `speed` steps a
// second, and a script's answers typed a key at a time. Times are clock milliseconds; a speed
// of 0 sets no pace at all.
class Pace {
 public:
  explicit Pace(unsigned speed) : speed_(speed) {}
  bool paced() const { return speed_ != 0; }

  // When the step after the one just shown may go on: one step per interval, and after a pause
  // (a menu, a slow frame) the pace starts afresh rather than rushing to catch up. Paced only.
  double nextStep(double now) {
    lastStep_ = std::max(lastStep_ + 1000.0 / speed_, now);
    return lastStep_;
  }
  // When the script may type the key that the next blocking read takes; at once when unpaced.
  double nextTyped(const KeyScript& script, double now) const {
    return paced() ? lastTyped_ + script.typingDelayMs() : now;
  }
  void typed(double now) { lastTyped_ = now; }

 private:
  unsigned speed_;
  double lastStep_ = -1e9;
  double lastTyped_ = -1e9;
};

}  // namespace frontends
