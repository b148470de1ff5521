#pragma once
#include <cstdint>
#include <memory>
#include <optional>

#include "frontends/shared/device.h"
#include "frontends/shared/key_script.h"
#include "frontends/shared/pace.h"
#include "machine/pc.h"

namespace frontends {

// The one front-end of every way the program is shown, over a device of the platform's own.
// At the PC's blocking points it gives the key script's keys (a run's polls and the questions'
// blocking reads), then what a person types; the first key typed while the script still has
// keys ends the script, and that key then acts. It paces a run and the script's typed answers,
// presents a frame when the screen has changed and one is due, and sleeps in the device's wait
// in between, never spinning.
class Driver : public machine::FrontEnd {
 public:
  Driver(std::unique_ptr<Device> device, KeyScript script, unsigned speed);

  void poll(machine::Pc& pc) override;
  void waitForKey(machine::Pc& pc) override;
  void waitUntil(machine::Pc& pc, double time) override;
  void showEnd(machine::Pc& pc, const machine::ProgramEnd& end) override;

  Device& device() { return *device_; }
  // The device, for another session over it (a lesson chosen on it); the driver is done.
  std::unique_ptr<Device> releaseDevice() { return std::move(device_); }

 private:
  bool scriptPlays() const { return !script_.usedUp(); }
  // Tells the device of the lesson at the first blocking point, and when its last key is given.
  void followLesson();
  // A lesson waits at its pauses where a person watches it at its pace; where nobody does, or
  // it plays as fast as it can (speed 0), it passes them at once.
  bool holdsPauses() const { return pace_.paced() && device_->holdsPauses(); }
  // Tells the device of the caption and of a pause, when either has changed since last told.
  void tellCaption();
  // The script's key for a poll; where nobody watches, pauses are passed through at once.
  std::optional<machine::Key> scriptPoll();
  // Before a blocking read: the script's captions up to its next key are shown, and each
  // pause before that key held until a person goes on.
  void holdPauses(machine::Pc& pc);
  // One wait of the device until `until` (< 0: until something comes), or less when a frame
  // falls due; what was typed is kept, not yet given.
  void waitEvents(machine::Pc& pc, double until);
  // The keys typed so far to the keyboard, ending a script that still plays.
  void deliverTyped(machine::Pc& pc);
  // A look at the device without waiting, the typed keys given.
  void look(machine::Pc& pc);
  // Waits until the clock reaches `until`, presenting frames as they fall due; with
  // `untilKey`, also ends once the keyboard holds a key.
  void sleepUntil(machine::Pc& pc, double until, bool untilKey);
  void presentIfDue(machine::Pc& pc);
  bool frameWanted(const machine::Pc& pc) const { return pc.adapter.changeCount() != presentedCount_ || input_.redraw; }
  // After an end the device keeps in view: waits for a key (or the device's end).
  void holdEnd(machine::Pc& pc);

  std::unique_ptr<Device> device_;
  KeyScript script_;
  Pace pace_;
  DeviceInput input_;
  bool lessonTold_ = false;  // the device knows of the lesson (or that there is none)
  bool lessonPlays_ = false;
  std::uint64_t captionShown_ = 0;  // the script's caption count when the device was last told
  bool waitingShown_ = false;
  std::uint64_t presentedCount_ = 0;  // the adapter's change count when last presented
  double lastPresent_ = -1e9;
};

}  // namespace frontends
