#pragma once
#include <memory>
#include <string>
#include <utility>

#include "frontends/shared/device.h"
#include "frontends/shared/driver.h"
#include "frontends/shared/key_script.h"
#include "machine/program_end.h"

namespace frontends::headless {

// No output device: keys come from a script, time is virtual (a wait only moves it on), and the
// program ends cleanly (status 0) when it would wait for a key that the script no longer has.
// Tones stay in the speaker's queue, where a test reads what was played. A noted SIGINT, SIGTERM
// or SIGHUP ends the program at the next blocking point: the run's key poll comes after the
// step's display and record, so the step in progress is always finished.
class HeadlessDevice : public Device {
 public:
  void wait(machine::Clock& clock, double until, DeviceInput& input) override {
    if (until < 0) {
      input.end = machine::ProgramEnd{0, ""};  // nothing will ever be typed
      return;
    }
    clock.advanceTo(until);
  }
  double frameMs(const machine::Adapter&) const override { return 0; }
  void present(const machine::Adapter&) override {}
  void play(machine::Speaker&, double) override {}
  void showLesson(LessonStatus, const std::string&) override {}
  // Nobody watches: a lesson's pauses are passed at once.
  bool holdsPauses() const override { return false; }
  bool showEnd(const machine::Adapter&, const machine::ProgramEnd&) override { return false; }
};

// The headless front-end: the one driver over no device, unpaced.
class HeadlessDriver : public Driver {
 public:
  explicit HeadlessDriver(KeyScript script) : Driver(std::make_unique<HeadlessDevice>(), std::move(script), 0) {}
};

}  // namespace frontends::headless
