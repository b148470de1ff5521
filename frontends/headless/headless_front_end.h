#pragma once
#include <utility>

#include "frontends/shared/key_script.h"
#include "machine/pc.h"
#include "machine/program_end.h"

namespace frontends::headless {

// No output device: keys come from a script, time is virtual, and the program ends cleanly
// (status 0) when it would wait for a key that the script no longer has.
class HeadlessFrontEnd : public machine::FrontEnd {
 public:
  explicit HeadlessFrontEnd(KeyScript script) : script_(std::move(script)) {}

  void poll(machine::Pc& pc) override {
    if (auto k = script_.nextForPoll()) pc.keyboard.push(*k);
  }
  void waitForKey(machine::Pc& pc) override {
    auto k = script_.nextForWait();
    if (!k) throw machine::ProgramEnd{0, ""};
    pc.keyboard.push(*k);
  }
  void waitUntil(machine::Pc& pc, double time) override { pc.clock.advanceTo(time); }

 private:
  KeyScript script_;
};

}  // namespace frontends::headless
