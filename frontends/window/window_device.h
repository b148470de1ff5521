#pragma once
#include <SDL2/SDL_events.h>

#include <memory>
#include <optional>
#include <string>

#include "frontends/shared/device.h"
#include "frontends/shared/own_keys.h"
#include "frontends/window/chart_beside.h"
#include "frontends/window/display_watch.h"
#include "frontends/window/key_translation.h"
#include "frontends/window/lesson_picker.h"
#include "frontends/window/open_window.h"
#include "frontends/window/sdl_window.h"
#include "frontends/window/speaker_output.h"
#include "frontends/window/title_bar.h"

namespace frontends::window {

// The window as the driver's device: the adapter in a window, the speaker through SDL audio,
// the keys from window events, the lesson, the keys' legend and any notes in the title bar.
// The front-ends' own keys (own_keys.h) never reach the program: help and the lessons are
// panels over the screen, which the next key (or Esc) takes away again. Every wait sleeps in
// SDL's event wait.
class WindowDevice : public Device {
 public:
  // Starts video and opens the window; nothing, with `error` set, when either fails. No sound
  // device is no error: the program runs silently with one line on stderr.
  static std::unique_ptr<WindowDevice> Open(const WindowSettings& settings, std::string& error,
                                            bool* noDisplay = nullptr);
  ~WindowDevice() override;

  // Ends the program (ProgramEnd, status 0) once the window is closed or a lesson is chosen,
  // and as a hang-up (status 129) once the display has gone.
  void wait(machine::Clock& clock, double until, DeviceInput& input) override;
  double frameMs(const machine::Adapter&) const override { return frameMs_; }
  void present(const machine::Adapter& adapter) override;
  void play(machine::Speaker& speaker, double now) override;
  void showLesson(LessonStatus status, const std::string& title) override;
  void showCaption(const LessonCaption& caption) override { window_->captionBand().set(caption); }
  // An end with an error, and *Break*, keep the screen in view until a key; the title says so.
  bool showEnd(const machine::Adapter& adapter, const machine::ProgramEnd& end) override;
  std::optional<std::string> takeChosenLesson() override;

  SdlWindow& window() { return *window_; }
  bool hasSound() const { return speaker_.isOpen(); }
  bool muted() const { return muted_; }

 private:
  enum class Panel { None, Help, Lessons };

  explicit WindowDevice(const WindowSettings& settings);

  void handle(const SDL_Event& event, const machine::Clock& clock, DeviceInput& input);
  // A key of the front-ends' own that the window has: what it does beside the program.
  void ownKey(OwnKey key, const machine::Clock& clock, DeviceInput& input);
  // A key typed while a panel is shown: it belongs to the panel, not to the program.
  void panelKey(machine::Key k, DeviceInput& input);
  // The screen as shown: the adapter's picture, and the panel over it.
  machine::RgbImage shownImage() const;
  void screenshot(const machine::Clock& clock);
  // A note in the title for a while (a screenshot saved), then the title as it was.
  void showNote(const std::string& note, double now);
  void updateTitle();
  void remember() const;

  WindowSettings settings_;
  std::unique_ptr<ChartBeside> chart_;  // before the window, which draws it
  std::unique_ptr<SdlWindow> window_;
  SpeakerOutput speaker_;
  KeyTranslator translator_;
  DisplayWatch watch_;
  const machine::Adapter* shown_ = nullptr;  // the screen last presented, for a screenshot
  bool videoStarted_ = false;
  bool closesOnHangUp_ = false;  // SIGHUP given SDL's close handler, to be given back at the end
  bool closed_ = false;
  bool gone_ = false;  // the display has gone: nothing more can be shown
  bool muted_ = false;
  Panel panel_ = Panel::None;
  LessonPicker picker_;
  std::optional<std::string> chosen_;  // the lesson's file, once one was chosen
  double frameMs_ = 1000.0 / 60;
  TitleParts title_;
  std::string titleShown_;
  double titleResetAt_ = -1;  // clock time to take the note away; < 0: none due
};

}  // namespace frontends::window
