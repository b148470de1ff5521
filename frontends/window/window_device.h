#pragma once
#include <SDL2/SDL_events.h>

#include <memory>
#include <string>

#include "frontends/shared/device.h"
#include "frontends/shared/own_keys.h"
#include "frontends/window/chart_beside.h"
#include "frontends/window/key_translation.h"
#include "frontends/window/open_window.h"
#include "frontends/window/sdl_window.h"
#include "frontends/window/speaker_output.h"

namespace frontends::window {

// The window as the driver's device: the adapter in a window, the speaker through SDL audio,
// the keys from window events, the lesson and any notes in the title bar. Every wait sleeps in
// SDL's event wait.
class WindowDevice : public Device {
 public:
  // Starts video and opens the window; nothing, with `error` set, when either fails. No sound
  // device is no error: the program runs silently with one line on stderr.
  static std::unique_ptr<WindowDevice> Open(const WindowSettings& settings, std::string& error,
                                            bool* noDisplay = nullptr);
  ~WindowDevice() override;

  // Ends the program (ProgramEnd, status 0) once the window is closed.
  void wait(machine::Clock& clock, double until, DeviceInput& input) override;
  double frameMs(const machine::Adapter&) const override { return frameMs_; }
  void present(const machine::Adapter& adapter) override {
    shown_ = &adapter;
    window_->present(adapter);
  }
  void play(machine::Speaker& speaker, double now) override { speaker_.take(speaker, now); }
  void showLesson(LessonStatus status, const std::string& title) override;
  void showCaption(const LessonCaption& caption) override { window_->captionBand().set(caption); }
  // An end with an error keeps its message on the screen until a key; the title says so.
  bool showEnd(const machine::Adapter& adapter, const machine::ProgramEnd& end) override;

  SdlWindow& window() { return *window_; }
  bool hasSound() const { return speaker_.isOpen(); }

 private:
  explicit WindowDevice(const WindowSettings& settings) : settings_(settings), title_(settings.title) {}

  void handle(const SDL_Event& event, const machine::Clock& clock, DeviceInput& input);
  // A key of the front-end's own: what it does beside the screen.
  void ownKey(OwnKey key, DeviceInput& input);
  void screenshot(const machine::Clock& clock);
  // A note in the title for a while (a screenshot saved), then the title as it was.
  void showNote(const std::string& note, double now);

  WindowSettings settings_;
  std::unique_ptr<ChartBeside> chart_;  // before the window, which draws it
  std::unique_ptr<SdlWindow> window_;
  SpeakerOutput speaker_;
  KeyTranslator translator_;
  const machine::Adapter* shown_ = nullptr;  // the screen last presented, for a screenshot
  bool videoStarted_ = false;
  bool closesOnHangUp_ = false;  // SIGHUP given SDL's close handler, to be given back at the end
  bool closed_ = false;
  double frameMs_ = 1000.0 / 60;
  std::string title_;  // the title when no note is shown: the program's, and the lesson's
  double titleResetAt_ = -1;  // clock time to put `title_` back; < 0: none due
};

}  // namespace frontends::window
