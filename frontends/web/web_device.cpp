#include "frontends/web/web_device.h"

#include <algorithm>

#include "frontends/shared/cursor_mark.h"
#include "frontends/web/page_bridge.h"
#include "frontends/web/page_caption.h"
#include "machine/screen_render.h"

namespace frontends::web {

WebDevice::WebDevice(const WebSettings& settings) : settings_(settings) { ShowRunning(); }

WebDevice::~WebDevice() {
  if (attached_) ExposeScreen(nullptr);
}

void WebDevice::wait(machine::Clock& clock, double until, DeviceInput& input) {
  const double now = clock.now();
  // A turn of the browser costs more than a step: a look without waiting gives it one only
  // once a frame, which is enough for the page to stay alive in a run at full speed.
  if (until < 0 || until > now || now - lastYield_ >= settings_.frameMs) {
    YieldUntilKeyOr(until < 0 ? -1 : std::max(0.0, until - now));
    lastYield_ = clock.now();
  }
  while (auto k = TakePageKey()) input.typed.push_back(*k);
}

void WebDevice::present(const machine::Adapter& adapter) {
  if (!attached_) {
    attached_ = true;
    ExposeScreen(&adapter);
  }
  machine::RgbImage image = machine::RenderScreen(adapter);
  DrawCursorMark(image, adapter);
  PresentImage(image);
}

void WebDevice::play(machine::Speaker& speaker, double now) {
  while (!speaker.pending.empty()) {
    const machine::Tone t = speaker.pending.front();
    speaker.pending.pop_front();
    // A tone whose time has partly gone plays only what is left of it, so that the sound keeps
    // its place on the clock.
    const double delay = t.start - now;
    const double length = delay >= 0 ? t.duration : t.duration + delay;
    if (t.frequency > 0 && length > 0) PlayTone(t.frequency, std::max(delay, 0.0), length);
  }
}

void WebDevice::showLesson(LessonStatus status, const std::string& title) {
  switch (status) {
    case LessonStatus::None: ShowScriptDone(); break;  // the student has the keyboard from the start
    case LessonStatus::Playing: ShowLessonPlaying(title); break;
    case LessonStatus::Ended: ShowScriptDone(); break;
    case LessonStatus::Left:
      ShowScriptDone();  // no key of the lesson is left to give
      ShowLessonLeft();
      break;
  }
}

void WebDevice::showCaption(const LessonCaption& caption) { ShowPageCaption(caption); }

bool WebDevice::showEnd(const machine::Adapter& adapter, const machine::ProgramEnd& end) {
  present(adapter);
  KeepLastScreen(adapter);
  attached_ = false;
  ended_ = true;
  ShowEnd(end.status, end.message);
  return false;
}

}  // namespace frontends::web
