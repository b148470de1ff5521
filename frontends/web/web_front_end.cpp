#include "frontends/web/web_front_end.h"

#include <algorithm>
#include <utility>

#include "frontends/shared/cursor_mark.h"
#include "frontends/web/page_bridge.h"
#include "machine/screen_render.h"

namespace frontends::web {

WebFrontEnd::WebFrontEnd(const WebSettings& settings, KeyScript script)
    : settings_(settings), script_(std::move(script)) {}

WebFrontEnd::~WebFrontEnd() {
  if (attached_) ExposePc(nullptr);
}

void WebFrontEnd::attach(machine::Pc& pc) {
  if (attached_ == &pc) return;
  attached_ = &pc;
  ExposePc(&pc);
}

void WebFrontEnd::takeTones(machine::Pc& pc) {
  const double now = pc.clock.now();
  while (!pc.speaker.pending.empty()) {
    const machine::Tone t = pc.speaker.pending.front();
    pc.speaker.pending.pop_front();
    // A tone whose time has partly gone plays only what is left of it, so that the sound keeps
    // its place on the clock.
    const double delay = t.start - now;
    const double length = delay >= 0 ? t.duration : t.duration + delay;
    if (t.frequency > 0 && length > 0) PlayTone(t.frequency, std::max(delay, 0.0), length);
  }
}

void WebFrontEnd::takePageKeys() {
  while (auto k = TakePageKey()) pageKeys_.push_back(*k);
}

void WebFrontEnd::deliverPageKeys(machine::Pc& pc) {
  takePageKeys();
  // The script's keys come first; what was typed meanwhile waits behind them.
  if (!script_.usedUp()) return;
  if (!scriptDone_) {
    scriptDone_ = true;
    ShowScriptDone();
  }
  while (!pageKeys_.empty()) {
    pc.keyboard.push(pageKeys_.front());
    pageKeys_.pop_front();
  }
}

void WebFrontEnd::presentIfDue(machine::Pc& pc) {
  const double now = pc.clock.now();
  if (!frameWanted(pc) || now - lastPresent_ < settings_.frameMs) return;
  machine::RgbImage image = machine::RenderScreen(pc.adapter);
  DrawCursorMark(image, pc.adapter);
  PresentImage(image);
  presentedCount_ = pc.adapter.changeCount();
  redraw_ = false;
  lastPresent_ = now;
}

void WebFrontEnd::yieldUntil(machine::Pc& pc, double until) {
  const double now = pc.clock.now();
  double wake = until;
  if (frameWanted(pc)) {
    const double frame = lastPresent_ + settings_.frameMs;
    if (wake < 0 || frame < wake) wake = frame;
  }
  YieldUntilKeyOr(wake < 0 ? -1 : std::max(0.0, wake - now));
  deliverPageKeys(pc);
  presentIfDue(pc);
}

void WebFrontEnd::poll(machine::Pc& pc) {
  attach(pc);
  takeTones(pc);
  if (auto k = script_.nextForPoll()) pc.keyboard.push(*k);
  deliverPageKeys(pc);
  presentIfDue(pc);
  if (!pace_.paced()) {
    // Unpaced, the run still gives the browser a turn once a frame, or the page would freeze.
    if (pc.clock.now() - lastYield_ >= settings_.frameMs) {
      YieldUntilKeyOr(0);
      deliverPageKeys(pc);
      lastYield_ = pc.clock.now();
    }
    return;
  }
  const double deadline = pace_.nextStep(pc.clock.now());
  do {
    yieldUntil(pc, deadline);
  } while (pc.clock.now() < deadline);
}

void WebFrontEnd::waitForKey(machine::Pc& pc) {
  attach(pc);
  takeTones(pc);
  presentIfDue(pc);
  if (!script_.usedUp()) {
    // A script's answer is typed at a pace a class can follow (unless the pace is off).
    const double due = pace_.nextTyped(script_, pc.clock.now());
    while (pc.clock.now() < due) yieldUntil(pc, due);
    if (auto k = script_.nextForWait()) {
      pc.keyboard.push(*k);
      pace_.typed(pc.clock.now());
      return;
    }
  }
  deliverPageKeys(pc);
  while (pc.keyboard.empty()) yieldUntil(pc, -1);
}

void WebFrontEnd::waitUntil(machine::Pc& pc, double time) {
  attach(pc);
  takeTones(pc);
  deliverPageKeys(pc);
  presentIfDue(pc);
  while (pc.clock.now() < time) yieldUntil(pc, time);
}

void WebFrontEnd::showEnd(machine::Pc& pc, const machine::ProgramEnd& end) {
  // The last screen stays on the canvas; what ended the program is told beside it.
  redraw_ = true;
  lastPresent_ = -1e9;
  presentIfDue(pc);
  KeepLastScreen(pc);
  attached_ = nullptr;
  ended_ = true;
  ShowEnd(end.status, end.message);
}

}  // namespace frontends::web
