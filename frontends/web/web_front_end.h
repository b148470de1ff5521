#pragma once
#include <cstdint>
#include <deque>
#include <string>

#include "frontends/shared/key_script.h"
#include "frontends/shared/pace.h"
#include "machine/pc.h"

namespace frontends::web {

struct WebSettings {
  unsigned speed = 20;  // steps per second at the run's key poll; 0: no limit
  double frameMs = 1000.0 / 60;  // at most one frame a display refresh
};

// The browser page as front-end: the adapter on a canvas, the speaker through Web Audio, the
// keyboard from the page's key events (after the keys of a link's script, if one was given).
// Every blocking point yields to the browser, so the page stays alive while the program waits,
// and no wait spins: the browser wakes the program for a key or at the time it asked for.
class WebFrontEnd : public machine::FrontEnd {
 public:
  WebFrontEnd(const WebSettings& settings, KeyScript script);
  ~WebFrontEnd() override;

  void poll(machine::Pc& pc) override;
  void waitForKey(machine::Pc& pc) override;
  void waitUntil(machine::Pc& pc, double time) override;
  void showEnd(machine::Pc& pc, const machine::ProgramEnd& end) override;
  // The program has ended and the page was told.
  bool ended() const { return ended_; }

 private:
  // Yields until `until` (clock ms; < 0: until a key), or less when a frame falls due.
  void yieldUntil(machine::Pc& pc, double until);
  void takeTones(machine::Pc& pc);
  void takePageKeys();
  void deliverPageKeys(machine::Pc& pc);
  void presentIfDue(machine::Pc& pc);
  void attach(machine::Pc& pc);
  bool frameWanted(const machine::Pc& pc) const {
    return pc.adapter.changeCount() != presentedCount_ || redraw_;
  }

  WebSettings settings_;
  KeyScript script_;
  std::deque<machine::Key> pageKeys_;  // typed while the script still had keys
  const machine::Pc* attached_ = nullptr;
  bool scriptDone_ = false;
  bool ended_ = false;
  std::uint64_t presentedCount_ = 0;  // the adapter's change count when last presented
  bool redraw_ = true;  // the page is to be drawn afresh, changed or not
  double lastPresent_ = -1e9;
  frontends::Pace pace_{settings_.speed};
  double lastYield_ = -1e9;  // clock time an unpaced run last gave the browser a turn
};

}  // namespace frontends::web
