#pragma once
#include <optional>
#include <string>
#include <vector>

#include "machine/adapter.h"
#include "machine/clock.h"
#include "machine/keyboard.h"
#include "machine/program_end.h"
#include "machine/speaker.h"

namespace frontends {

// What came in while a device waited: the keys typed, in order, whether the device needs a
// whole frame whatever the adapter says (a resize, an exposure, a screen given back), and the
// end of the program when the device is gone (a closed window, a hung-up terminal) or nothing
// could ever come in (headless). The driver acts on the end, as on a signal that asks for one.
struct DeviceInput {
  std::vector<machine::Key> typed;
  bool redraw = false;
  std::optional<machine::ProgramEnd> end;
};

// Where a lesson (the key script given at the start) has got to, as a device tells the class.
enum class LessonStatus {
  None,  // there is no lesson: the person at the keyboard has it from the start
  Playing,  // its keys are being given; the title says which lesson
  Ended,  // all its keys were given: the person at the keyboard carries on
  Left,  // a person typed a key while it played, which ended it
};

// What a title bar says of the lesson: its title while it plays (or "lesson" when it has none),
// then how it ended.
inline std::string LessonNote(LessonStatus status, const std::string& title) {
  switch (status) {
    case LessonStatus::None: return "";
    case LessonStatus::Playing: return title.empty() ? "lesson" : title;
    case LessonStatus::Ended: return "lesson ended: carry on";
    case LessonStatus::Left: return "lesson left: carry on";
  }
  return "";
}

// What a lesson says to the class at the point its script has reached: its caption (empty when
// it has none there), and whether it waits for a person to go on.
struct LessonCaption {
  std::string text;
  bool waiting = false;
};
// What a device shows while a lesson waits at a pause.
inline constexpr const char* GoOnNote = "press a key to go on";

// The platform's part of a front-end that people watch: a window, a terminal, a browser page
// (or nothing, for the headless runs). The one driver (driver.h) does everything else: the
// script's keys, the pace, the frame throttle, the wait loop. A device only does what its
// platform must.
class Device {
 public:
  virtual ~Device() = default;

  // Sleeps until the clock reaches `until` (< 0: no time set), or less: when something comes in
  // (keys, a resize) or a time of the device's own falls due (a lone Esc that turns into the Esc
  // key, a note of the speaker, a title to put back). With `until` not after now it only looks
  // at what is waiting. A signal that asks for the end wakes it too (InterruptWakeFd); the
  // device says it is gone through `input.end`, and never ends the program itself.
  virtual void wait(machine::Clock& clock, double until, DeviceInput& input) = 0;
  // The shortest time between two frames, in ms: the display's refresh, or what a slow line
  // carries of this screen.
  virtual double frameMs(const machine::Adapter& adapter) const = 0;
  // Shows the screen as the adapter holds it.
  virtual void present(const machine::Adapter& adapter) = 0;
  // Takes the speaker's tones: those due by `now`, or all of them with their times.
  virtual void play(machine::Speaker& speaker, double now) = 0;
  // Tells where the lesson has got to (a title bar, a status line); `title` may be empty.
  virtual void showLesson(LessonStatus status, const std::string& title) = 0;
  // Shows the lesson's caption beside the screen, never over it, until the next one comes (a
  // device that has no room for captions leaves this as it is).
  virtual void showCaption(const LessonCaption& /*caption*/) {}
  // Whether a person watches, for whom the lesson waits at its pauses; where nobody does
  // (headless), pauses are passed at once, as if they were not there.
  virtual bool holdsPauses() const { return true; }
  // The program has ended (`adapter` holds its last screen). True when the device keeps an
  // error in view until a key is typed, which the driver then waits for.
  virtual bool showEnd(const machine::Adapter& adapter, const machine::ProgramEnd& end) = 0;
  // After the end: the file of a lesson the person chose on the device, which ended the
  // session so that the lesson can start afresh; the device is then ready for that session.
  virtual std::optional<std::string> takeChosenLesson() { return std::nullopt; }
};

}  // namespace frontends
