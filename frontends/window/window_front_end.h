#pragma once
#include <SDL2/SDL_events.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "frontends/shared/key_script.h"
#include "frontends/shared/pace.h"
#include "frontends/window/open_window.h"
#include "machine/pc.h"
#include "frontends/window/key_translation.h"
#include "frontends/window/sdl_window.h"
#include "frontends/window/speaker_output.h"

namespace frontends::window {

// The window front-end: the adapter in a window, the speaker through SDL audio, the keyboard
// from window events (after the keys of a script, if one was given). Everything happens at
// the PC's blocking points, and every wait sleeps in SDL's event wait.
class WindowFrontEnd : public machine::FrontEnd {
 public:
  // Starts video and opens the window; nothing, with `error` set, when either fails. No sound
  // device is no error: the program runs silently with one line on stderr.
  static std::unique_ptr<WindowFrontEnd> Open(const WindowSettings& settings, KeyScript script,
                                              std::string& error, bool* noDisplay = nullptr);
  ~WindowFrontEnd() override;

  void poll(machine::Pc& pc) override;
  void waitForKey(machine::Pc& pc) override;
  void waitUntil(machine::Pc& pc, double time) override;

  // Waits at most `timeoutMs` for a key; true when the keyboard holds one. Ends the program
  // (ProgramEnd) when the window is closed.
  bool waitForKeyFor(machine::Pc& pc, double timeoutMs);
  // After the program ended with an error on the screen: keeps showing it until a key is
  // pressed or the window is closed; the title says so.
  void holdUntilKey(machine::Pc& pc, const std::string& message);
  // An end with an error keeps its message on the screen until a key (holdUntilKey).
  void showEnd(machine::Pc& pc, const machine::ProgramEnd& end) override;

  SdlWindow& window() { return *window_; }
  bool hasSound() const { return speaker_.isOpen(); }
  // Clock time of the last frame shown (negative before the first).
  double lastPresent() const { return lastPresent_; }

 private:
  WindowFrontEnd(const WindowSettings& settings, KeyScript script)
      : settings_(settings), script_(std::move(script)) {}

  // Sleeps in the event wait until `until` (clock ms; < 0: until an event), or less when a
  // frame or the title falls due, and handles what came.
  void waitEvents(machine::Pc& pc, double until);
  void handleWaiting(machine::Pc& pc);
  void handle(const SDL_Event& event, machine::Pc& pc);
  void deliverRealKeys(machine::Pc& pc);
  void presentIfDue(machine::Pc& pc);
  bool frameWanted(const machine::Pc& pc) const {
    return pc.adapter.changeCount() != presentedCount_ || windowDirty_;
  }
  void throwIfClosed() const;
  void screenshot(const machine::Pc& pc);
  void showTitle(const std::string& note, double now);

  WindowSettings settings_;
  KeyScript script_;
  std::unique_ptr<SdlWindow> window_;
  SpeakerOutput speaker_;
  KeyTranslator translator_;
  std::deque<machine::Key> realKeys_;  // typed while the script still had keys
  bool videoStarted_ = false;
  bool closesOnHangUp_ = false;  // SIGHUP given SDL's close handler, to be given back at the end
  bool closed_ = false;
  bool windowDirty_ = true;
  std::uint64_t presentedCount_ = 0;  // the adapter's change count when last presented
  double frameMs_ = 1000.0 / 60;
  double lastPresent_ = -1e9;
  frontends::Pace pace_{settings_.speed};
  double titleResetAt_ = -1;  // clock time to put the plain title back; < 0: none due
};

}  // namespace frontends::window
