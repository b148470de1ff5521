#pragma once
#include <string>

#include "frontends/shared/device.h"
#include "frontends/shared/pace.h"

namespace frontends::web {

struct WebSettings {
  unsigned speed = DefaultSpeed;  // steps per second at the run's key poll; 0: no limit
  double frameMs = 1000.0 / 60;  // at most one frame a display refresh
};

// The browser page as the driver's device: the adapter on a canvas, the speaker through Web
// Audio, the keys from the page's key events, the lesson on the page's status line. Every wait
// yields to the browser, so the page stays alive while the program waits, and no wait spins: the
// browser wakes the program for a key or at the time it asked for.
class WebDevice : public Device {
 public:
  // The page is told that the program runs as soon as it has its device.
  explicit WebDevice(const WebSettings& settings);
  ~WebDevice() override;

  // Yields to the browser, but a look without waiting only once a frame.
  void wait(machine::Clock& clock, double until, DeviceInput& input) override;
  // Every tone queued at once on Web Audio, each at its time.
  void play(machine::Speaker& speaker, double now) override;
  double frameMs(const machine::Adapter&) const override { return settings_.frameMs; }
  // On the page's status line.
  void showLesson(LessonStatus status, const std::string& title) override;
  // Under the picture, and in a live region.
  void showCaption(const LessonCaption& caption) override;
  // The screen on the canvas, which the page may also read as text.
  void present(const machine::Adapter& adapter) override;
  // The last screen stays on the canvas; what ended the program is told beside it.
  bool showEnd(const machine::Adapter& adapter, const machine::ProgramEnd& end) override;
  // The program has ended and the page was told.
  bool ended() const { return ended_; }

 private:
  WebSettings settings_;
  bool attached_ = false;  // the page reads the screen from the adapter
  bool ended_ = false;
  // Clock time the program last gave the browser a turn; it starts on one, the page having just
  // called it, so that the first picture comes without a turn before it.
  double lastYield_ = 0;
};

}  // namespace frontends::web
