#pragma once
#include <utility>

#include "platform/headless/key_script.h"
#include "platform/pc.h"
#include "platform/program_end.h"

namespace platform::headless {

// No output device: keys come from a script, time is virtual, and the program ends cleanly
// (status 0) when it would wait for a key that the script no longer has.
class HeadlessFrontEnd : public FrontEnd {
 public:
  explicit HeadlessFrontEnd(KeyScript script) : script_(std::move(script)) {}

  void poll(Pc& pc) override {
    if (auto k = script_.nextForPoll()) pc.keyboard.push(*k);
  }
  void waitForKey(Pc& pc) override {
    auto k = script_.nextForWait();
    if (!k) throw ProgramEnd{0, ""};
    pc.keyboard.push(*k);
  }
  void waitUntil(Pc& pc, double time) override { pc.clock.advanceTo(time); }

 private:
  KeyScript script_;
};

}  // namespace platform::headless
