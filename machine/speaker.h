#pragma once
#include <deque>
#include <vector>

namespace machine {

// One tone of the speaker: a pitch (0 is a rest) from a start time for a duration, in clock
// milliseconds.
struct Tone {
  int frequency = 0;
  double start = 0;
  double duration = 0;
  double end() const { return start + duration; }
};

// The speaker plays queued tones one after the other, timed by the clock. `played` keeps every
// tone ever queued, for tests and for the audio front-ends, which take them from `pending`.
class Speaker {
 public:
  // Queues a tone that starts when the tones before it have ended (or now); returns its end.
  double play(int frequency, double duration, double now) {
    Tone t{frequency, end_ > now ? end_ : now, duration};
    end_ = t.end();
    played.push_back(t);
    pending.push_back(t);
    return end_;
  }
  double queueEnd() const { return end_; }

  std::vector<Tone> played;
  std::deque<Tone> pending;

 private:
  double end_ = 0;
};

}  // namespace machine
