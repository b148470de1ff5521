#pragma once
#include <cstdint>
#include <functional>
#include <optional>

#include "machine/adapter.h"
#include "machine/clock.h"
#include "machine/keyboard.h"
#include "machine/program_end.h"
#include "machine/speaker.h"

namespace machine {

class Pc;

// What presents the virtual PC (a window, a terminal, nothing) and feeds it keys. It is driven
// from the PC's blocking points only: that is where it pumps events, presents the screen and
// paces a run; nothing else of the program ever calls it.
class FrontEnd {
 public:
  virtual ~FrontEnd() = default;
  // A look at the keyboard without waiting (the run's key poll): pump events, present the
  // screen if it changed, pace the run. May push keys.
  virtual void poll(Pc& pc) = 0;
  // Returns once the keyboard holds a key; sleeps meanwhile. May end the program (ProgramEnd).
  virtual void waitForKey(Pc& pc) = 0;
  // Returns once the clock has reached `time`; sleeps meanwhile.
  virtual void waitUntil(Pc& pc, double time) = 0;
  // After the program has ended: a front-end may keep an error in view until it is read.
  virtual void showEnd(Pc& pc, const ProgramEnd& end) {
    (void)pc;
    (void)end;
  }
};

// The virtual PC that every screen of the program runs on.
class Pc {
 public:
  explicit Pc(ClockKind clockKind = ClockKind::Virtual) : clock(clockKind) {}

  Adapter adapter;
  Keyboard keyboard;
  Speaker speaker;
  Clock clock;
  std::uint8_t equipment = 0x20;  // BIOS equipment byte: bits 4-5 = 10, 80 x 25 colour
  FrontEnd* frontEnd = nullptr;
  // Told of every read of the keyboard, in order: what a poll found (a key or nothing), or the
  // key a blocking read took (`blocking`). What keeps a session's keys sets it.
  std::function<void(std::optional<Key> key, bool blocking)> keyRead;

  // Non-blocking: the next key if one is waiting.
  std::optional<Key> pollKey() {
    if (frontEnd) frontEnd->poll(*this);
    std::optional<Key> k;
    if (!keyboard.empty()) k = keyboard.pop();
    if (keyRead) keyRead(k, false);
    return k;
  }
  // Blocking: the next key, waiting for it without using the processor.
  Key waitKey() {
    while (keyboard.empty()) {
      // With nothing attached that could ever bring a key, waiting would last for ever.
      if (!frontEnd) throw ProgramEnd{0, ""};
      frontEnd->waitForKey(*this);
    }
    const Key k = keyboard.pop();
    if (keyRead) keyRead(k, true);
    return k;
  }
  void waitUntil(double time) {
    if (frontEnd) {
      frontEnd->waitUntil(*this, time);
    } else {
      clock.advanceTo(time);
    }
  }
};

}  // namespace machine
