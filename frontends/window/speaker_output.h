#pragma once
#include <SDL2/SDL_audio.h>

#include <cstdint>
#include <string>
#include <vector>

#include "machine/speaker.h"

namespace frontends::window {

// Appends `count` samples of a square wave (the speaker's own shape) at `frequency` Hz; a
// frequency of 0, or one too high for the sample rate to carry, is silence. `phase` (0..1)
// carries the wave on from one call to the next, so a tone split over calls has no click.
void AppendSquareWave(std::vector<std::int16_t>& out, int frequency, std::size_t count, int sampleRate, double& phase);

// The PC speaker through SDL audio: the tones the program queues are put on the audio queue
// at their place on the clock. Without an audio device the program runs silently.
class SpeakerOutput {
 public:
  SpeakerOutput() = default;
  SpeakerOutput(const SpeakerOutput&) = delete;
  SpeakerOutput& operator=(const SpeakerOutput&) = delete;
  ~SpeakerOutput();

  // Opens the default output device; false, with `error` set, when there is none.
  bool open(std::string& error);
  bool isOpen() const { return device_ != 0; }
  void close();

  // Takes the tones waiting in the speaker; `now` is the clock's time in milliseconds. Tones
  // are dropped when no device is open, so that nothing piles up.
  void take(machine::Speaker& speaker, double now);
  // Drops what is queued and not yet heard (the sound turned off mid-tune).
  void silence();

 private:
  std::size_t samplesFor(double ms) const;

  SDL_AudioDeviceID device_ = 0;
  int rate_ = 44100;
  double queueEnd_ = 0;  // clock time at which the queued sound runs out
  double phase_ = 0;
  bool audioStarted_ = false;
};

}  // namespace frontends::window
