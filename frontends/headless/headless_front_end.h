#pragma once
#include <utility>

#include "frontends/shared/interrupt.h"
#include "frontends/shared/key_script.h"
#include "machine/pc.h"
#include "machine/program_end.h"

namespace frontends::headless {

// No output device: keys come from a script, time is virtual, and the program ends cleanly
// (status 0) when it would wait for a key that the script no longer has. A noted SIGINT, SIGTERM
// or SIGHUP ends the program at the next blocking point: the run's key poll comes after the
// step's display and record, so the step in progress is always finished.
class HeadlessFrontEnd : public machine::FrontEnd {
 public:
  explicit HeadlessFrontEnd(KeyScript script) : script_(std::move(script)) {}

  void poll(machine::Pc& pc) override {
    EndIfInterrupted();
    if (auto k = script_.nextForPoll()) pc.keyboard.push(*k);
  }
  void waitForKey(machine::Pc& pc) override {
    EndIfInterrupted();
    auto k = script_.nextForWait();
    if (!k) throw machine::ProgramEnd{0, ""};
    pc.keyboard.push(*k);
  }
  void waitUntil(machine::Pc& pc, double time) override {
    EndIfInterrupted();
    pc.clock.advanceTo(time);
  }

 private:
  KeyScript script_;
};

}  // namespace frontends::headless
