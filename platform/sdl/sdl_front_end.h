#pragma once
#include <SDL2/SDL_events.h>

#include <deque>
#include <memory>
#include <string>

#include "platform/headless/key_script.h"
#include "platform/pc.h"
#include "platform/sdl/key_translation.h"
#include "platform/sdl/sdl_window.h"
#include "platform/sdl/speaker_output.h"

namespace platform::sdl {

struct WindowSettings {
  unsigned speed = 20;  // steps per second at the run's key poll; 0: as fast as it goes
  std::string title = "Circulus";
};

// The window front-end: the adapter in a window, the speaker through SDL audio, the keyboard
// from window events (after the keys of a script, if one was given). Everything happens at
// the PC's blocking points, and every wait sleeps in SDL's event wait.
class SdlFrontEnd : public FrontEnd {
 public:
  // Opens the window; video must have been started (StartVideo). No sound device is no error:
  // the program runs silently with one line on stderr.
  static std::unique_ptr<SdlFrontEnd> Open(const WindowSettings& settings, headless::KeyScript script,
                                           std::string& error);
  ~SdlFrontEnd() override;

  void poll(Pc& pc) override;
  void waitForKey(Pc& pc) override;
  void waitUntil(Pc& pc, double time) override;

  // Waits at most `timeoutMs` for a key; true when the keyboard holds one. Ends the program
  // (ProgramEnd) when the window is closed.
  bool waitForKeyFor(Pc& pc, double timeoutMs);
  // After the program ended with an error on the screen: keeps showing it until a key is
  // pressed or the window is closed; the title says so.
  void holdUntilKey(Pc& pc, const std::string& message);

  SdlWindow& window() { return *window_; }
  bool hasSound() const { return speaker_.isOpen(); }
  // Clock time of the last frame shown (negative before the first).
  double lastPresent() const { return lastPresent_; }

 private:
  SdlFrontEnd(const WindowSettings& settings, headless::KeyScript script)
      : settings_(settings), script_(std::move(script)) {}

  // Sleeps in the event wait until `until` (clock ms; < 0: until an event), or less when a
  // frame or the title falls due, and handles what came.
  void waitEvents(Pc& pc, double until);
  void handleWaiting(Pc& pc);
  void handle(const SDL_Event& event, Pc& pc);
  void deliverRealKeys(Pc& pc);
  void presentIfDue(Pc& pc);
  bool frameWanted(const Pc& pc) const { return pc.adapter.changed || windowDirty_; }
  void throwIfClosed() const;
  void screenshot(const Pc& pc);
  void showTitle(const std::string& note, double now);

  WindowSettings settings_;
  headless::KeyScript script_;
  std::unique_ptr<SdlWindow> window_;
  SpeakerOutput speaker_;
  KeyTranslator translator_;
  std::deque<Key> realKeys_;  // typed while the script still had keys
  bool videoStarted_ = false;
  bool closed_ = false;
  bool windowDirty_ = true;
  double frameMs_ = 1000.0 / 60;
  double lastPresent_ = -1e9;
  double lastStep_ = -1e9;
  double titleResetAt_ = -1;  // clock time to put the plain title back; < 0: none due
};

}  // namespace platform::sdl
