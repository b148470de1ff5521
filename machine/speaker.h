#pragma once
#include <cstddef>
#include <deque>

namespace machine {

// One tone of the speaker: a pitch (0 is a rest) from a start time for a duration, in clock
// milliseconds.
struct Tone {
  int frequency = 0;
  double start = 0;
  double duration = 0;
  double end() const { return start + duration; }
};

// The speaker plays queued tones one after the other, timed by the clock. A front-end with
// sound takes them from `pending` as they come; one without sound (headless) leaves them there,
// where a test reads what was played. Either way `pending` stays bounded: beyond MaxPending
// tones the oldest, long past, make room for the new.
class Speaker {
 public:
  static constexpr std::size_t MaxPending = 1024;

  // Queues a tone that starts when the tones before it have ended (or now); returns its end.
  double play(int frequency, double duration, double now) {
    Tone t{frequency, end_ > now ? end_ : now, duration};
    end_ = t.end();
    if (pending.size() == MaxPending) pending.pop_front();
    pending.push_back(t);
    return end_;
  }

  std::deque<Tone> pending;

 private:
  double end_ = 0;
};

}  // namespace machine
