#include "frontends/window/speaker_output.h"

#include <SDL2/SDL.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace frontends::window {

namespace {
// A quarter of full scale: clearly audible, and no harsher than a speaker needs to be.
constexpr std::int16_t Amplitude = 8192;

// The sound libraries under SDL write their own complaints about a missing sound card to
// stderr, many lines of them; the program says it in one. Quiet while the device is sought.
class QuietStderr {
 public:
  QuietStderr() {
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    if (null >= 0) ::close(null);
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;
  ~QuietStderr() {
    std::fflush(stderr);
    if (saved_ >= 0) {
      dup2(saved_, STDERR_FILENO);
      ::close(saved_);
    }
  }

 private:
  int saved_ = -1;
};

}  // namespace

void AppendSquareWave(std::vector<std::int16_t>& out, int frequency, std::size_t count, int sampleRate, double& phase) {
  if (frequency <= 0 || sampleRate <= 0 || 2 * frequency > sampleRate) {
    out.insert(out.end(), count, 0);
    return;
  }
  const double step = static_cast<double>(frequency) / sampleRate;
  for (std::size_t i = 0; i < count; ++i) {
    out.push_back(phase < 0.5 ? Amplitude : static_cast<std::int16_t>(-Amplitude));
    phase += step;
    if (phase >= 1.0) phase -= 1.0;
  }
}

SpeakerOutput::~SpeakerOutput() { close(); }

void SpeakerOutput::close() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  device_ = 0;
  if (audioStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  audioStarted_ = false;
}

bool SpeakerOutput::open(std::string& error) {
  QuietStderr quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return false;
  }
  audioStarted_ = true;
  SDL_AudioSpec want{};
  want.freq = rate_;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 512;  // about 12 ms: a tone starts when the program says so
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts to the device, and the samples stay what we write.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    error = SDL_GetError();
    return false;
  }
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

std::size_t SpeakerOutput::samplesFor(double ms) const {
  return ms <= 0 ? 0 : static_cast<std::size_t>(std::llround(ms * rate_ / 1000.0));
}

void SpeakerOutput::silence() {
  if (device_ != 0) SDL_ClearQueuedAudio(device_);
  queueEnd_ = 0;
}

void SpeakerOutput::take(machine::Speaker& speaker, double now) {
  if (device_ == 0) {
    speaker.pending.clear();
    return;
  }
  if (speaker.pending.empty()) return;
  // Where the queued sound runs out: by what the device still holds, but never later than by
  // the clock's own account of what was queued, since a device that lags behind the clock (a
  // loaded machine) would otherwise eat into the silence between two notes.
  const double queued = static_cast<double>(SDL_GetQueuedAudioSize(device_)) / sizeof(std::int16_t) * 1000.0 / rate_;
  queueEnd_ = queued <= 0 ? now : std::min(queueEnd_, now + queued);
  std::vector<std::int16_t> samples;
  while (!speaker.pending.empty()) {
    const machine::Tone t = speaker.pending.front();
    speaker.pending.pop_front();
    // Each tone keeps its place on the clock: a gap before it is silence, and a part already
    // past (the program was busy) is not played late.
    if (t.start > queueEnd_) {
      AppendSquareWave(samples, 0, samplesFor(t.start - queueEnd_), rate_, phase_);
      queueEnd_ = t.start;
    }
    if (t.end() <= queueEnd_) continue;
    AppendSquareWave(samples, t.frequency, samplesFor(t.end() - queueEnd_), rate_, phase_);
    queueEnd_ = t.end();
  }
  if (!samples.empty()) {
    SDL_QueueAudio(device_, samples.data(), static_cast<Uint32>(samples.size() * sizeof(std::int16_t)));
  }
}

}  // namespace frontends::window
