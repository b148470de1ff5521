#include "frontends/shared/driver.h"

#include <algorithm>
#include <utility>

#include "frontends/shared/interrupt.h"

namespace frontends {

Driver::Driver(std::unique_ptr<Device> device, KeyScript script, unsigned speed)
    : device_(std::move(device)), script_(std::move(script)), pace_(speed) {
  input_.redraw = true;  // the first frame, whatever the adapter holds
}

void Driver::followLesson() {
  if (!lessonTold_) {
    lessonTold_ = true;
    lessonPlays_ = scriptPlays();
    device_->showLesson(lessonPlays_ ? LessonStatus::Playing : LessonStatus::None, script_.title());
  }
  tellCaption();
  if (lessonPlays_ && !scriptPlays()) {
    lessonPlays_ = false;
    device_->showLesson(LessonStatus::Ended, script_.title());
  }
}

void Driver::tellCaption() {
  const bool waiting = script_.paused() && holdsPauses();
  if (script_.captionCount() == captionShown_ && waiting == waitingShown_) return;
  captionShown_ = script_.captionCount();
  waitingShown_ = waiting;
  device_->showCaption(LessonCaption{script_.caption(), waiting});
  input_.redraw = true;  // the caption is drawn with the next frame
}

std::optional<machine::Key> Driver::scriptPoll() {
  auto k = script_.nextForPoll();
  while (!k && script_.paused() && !holdsPauses()) {
    script_.goOn();
    k = script_.nextForPoll();
  }
  return k;
}

void Driver::holdPauses(machine::Pc& pc) {
  for (script_.reachForWait(); script_.paused(); script_.reachForWait()) {
    followLesson();
    if (!holdsPauses()) script_.goOn();
    while (script_.paused()) {
      presentIfDue(pc);
      waitEvents(pc, -1);
      deliverTyped(pc);
    }
  }
  followLesson();
}

void Driver::waitEvents(machine::Pc& pc, double until) {
  double wake = until;
  if (frameWanted(pc)) {
    const double frame = std::max(pc.clock.now(), lastPresent_ + device_->frameMs(pc.adapter));
    if (wake < 0 || frame < wake) wake = frame;
  }
  EndIfInterrupted();
  device_->wait(pc.clock, wake, input_);
  // The one place where the program ends from outside: a signal, or a device that has gone.
  EndIfInterrupted();
  if (input_.end) throw *input_.end;
}

void Driver::deliverTyped(machine::Pc& pc) {
  if (input_.typed.empty()) return;
  followLesson();
  if (script_.paused()) {
    // The lesson waits for a person: the key says go on, and goes no further.
    input_.typed.clear();
    script_.goOn();
    followLesson();
    return;
  }
  if (lessonPlays_) {
    // A person has taken over from the lesson: its keys are dropped, and theirs act at once.
    lessonPlays_ = false;
    const std::string title = script_.title();
    script_ = KeyScript{};
    device_->showLesson(LessonStatus::Left, title);
    tellCaption();
  }
  for (const machine::Key& k : input_.typed) pc.keyboard.push(k);
  input_.typed.clear();
}

void Driver::look(machine::Pc& pc) {
  waitEvents(pc, pc.clock.now());
  followLesson();
}

void Driver::presentIfDue(machine::Pc& pc) {
  const double now = pc.clock.now();
  device_->play(pc.speaker, now);
  if (!frameWanted(pc) || now - lastPresent_ < device_->frameMs(pc.adapter)) return;
  device_->present(pc.adapter);
  presentedCount_ = pc.adapter.changeCount();
  input_.redraw = false;
  lastPresent_ = now;
}

void Driver::sleepUntil(machine::Pc& pc, double until, bool untilKey) {
  while (pc.clock.now() < until && !(untilKey && !pc.keyboard.empty())) {
    waitEvents(pc, until);
    deliverTyped(pc);
    presentIfDue(pc);
  }
}

void Driver::poll(machine::Pc& pc) {
  look(pc);
  // The script's key for this poll goes before a key typed at the same moment.
  if (scriptPlays()) {
    if (auto k = scriptPoll()) pc.keyboard.push(*k);
    followLesson();
  }
  deliverTyped(pc);
  presentIfDue(pc);
  if (pace_.paced()) sleepUntil(pc, pace_.nextStep(pc.clock.now()), false);
}

void Driver::waitForKey(machine::Pc& pc) {
  look(pc);
  deliverTyped(pc);
  presentIfDue(pc);
  if (pc.keyboard.empty() && scriptPlays()) holdPauses(pc);
  if (pc.keyboard.empty() && scriptPlays()) {
    // A script's answer is typed at a pace a class can follow (unless the pace is off).
    sleepUntil(pc, pace_.nextTyped(script_, pc.clock.now()), true);
    if (!pc.keyboard.empty()) return;  // typed meanwhile: the person has taken over
    if (auto k = script_.nextForWait()) {
      pc.keyboard.push(*k);
      pace_.typed(pc.clock.now());
      followLesson();
      return;
    }
  }
  while (pc.keyboard.empty()) {
    waitEvents(pc, -1);
    deliverTyped(pc);
    presentIfDue(pc);
  }
}

void Driver::waitUntil(machine::Pc& pc, double time) {
  look(pc);
  deliverTyped(pc);
  presentIfDue(pc);
  sleepUntil(pc, time, false);
}

void Driver::holdEnd(machine::Pc& pc) {
  input_.typed.clear();
  pc.keyboard.clear();
  // A script with an answer left gives it, as a person would, so that a scripted session ends.
  if (script_.nextForWait()) return;
  try {
    while (input_.typed.empty()) {
      presentIfDue(pc);
      waitEvents(pc, -1);
    }
  } catch (const machine::ProgramEnd&) {
    // The device has gone (a closed window): nothing is left to keep in view.
  }
}

void Driver::showEnd(machine::Pc& pc, const machine::ProgramEnd& end) {
  input_.redraw = true;
  if (device_->showEnd(pc.adapter, end)) holdEnd(pc);
}

}  // namespace frontends
