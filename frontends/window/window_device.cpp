#include "frontends/window/window_device.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <ctime>

#include "frontends/shared/driver.h"
#include "frontends/shared/interrupt.h"
#include "frontends/window/screenshot.h"
#include "frontends/window/video_start.h"
#include "machine/program_end.h"

namespace frontends::window {

namespace {
constexpr double TitleNoteMs = 4000;  // how long the title tells of a saved screenshot
constexpr int SignalLookMs = 100;  // the longest a noted signal waits to end the program

// SDL turns SIGINT and SIGTERM into a close of the window, so that the program ends as when the
// window is closed: outputs written, record in place. A hang-up (the terminal the window was
// started from going away) is passed on as SIGTERM rather than killing the program; one that
// was ignored when the program started (nohup) stays ignored.
extern "C" void HangUpAsTerminate(int) { std::raise(SIGTERM); }

bool CloseOnHangUp() {
  struct sigaction hangUp {
  }, terminate{};
  if (::sigaction(SIGHUP, nullptr, &hangUp) != 0 || hangUp.sa_handler != SIG_DFL) return false;
  if (::sigaction(SIGTERM, nullptr, &terminate) != 0) return false;
  if (terminate.sa_handler == SIG_DFL || terminate.sa_handler == SIG_IGN) return false;
  struct sigaction passOn {};
  passOn.sa_handler = HangUpAsTerminate;
  sigemptyset(&passOn.sa_mask);
  return ::sigaction(SIGHUP, &passOn, nullptr) == 0;
}
}  // namespace

std::unique_ptr<WindowDevice> WindowDevice::Open(const WindowSettings& settings, std::string& error, bool* noDisplay) {
  std::unique_ptr<WindowDevice> fe(new WindowDevice(settings));
  if (!StartVideo(error)) {
    if (noDisplay != nullptr) *noDisplay = true;
    return nullptr;
  }
  fe->videoStarted_ = true;
  fe->closesOnHangUp_ = CloseOnHangUp();
  fe->window_ = SdlWindow::Open(settings.title, error, settings.chart != nullptr);
  if (!fe->window_) return nullptr;
  if (settings.chart != nullptr) {
    fe->chart_ = std::make_unique<ChartBeside>(*settings.chart);
    fe->window_->setBeside(fe->chart_.get());
  }
  fe->frameMs_ = 1000.0 / fe->window_->refreshRate();
  std::string why;
  if (!fe->speaker_.open(why)) std::fprintf(stderr, "circulus: no sound (%s); running silently\n", why.c_str());
  SDL_StartTextInput();
  return fe;
}

WindowDevice::~WindowDevice() {
  if (!videoStarted_) return;
  SDL_StopTextInput();
  speaker_.close();
  window_.reset();
  if (closesOnHangUp_) std::signal(SIGHUP, SIG_DFL);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  // The last user of SDL stops it altogether (its hints and event state go with it).
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

WindowOpening OpenWindow(const WindowSettings& settings) {
  WindowOpening opening;
  opening.device = WindowDevice::Open(settings, opening.error, &opening.noDisplay);
  return opening;
}

void WindowDevice::showNote(const std::string& note, double now) {
  window_->setTitle(title_ + " - " + note);
  titleResetAt_ = now + TitleNoteMs;
}

void WindowDevice::showLesson(LessonStatus status, const std::string& title) {
  if (status == LessonStatus::None) return;  // the title stays the program's own
  title_ = settings_.title + " - " + LessonNote(status, title);
  if (titleResetAt_ < 0) window_->setTitle(title_);
}

void WindowDevice::screenshot(const machine::Clock& clock) {
  std::string error = "nothing shown yet";
  const std::string name = shown_ ? SaveScreenshot(*shown_, std::time(nullptr), error) : "";
  if (name.empty()) {
    std::fprintf(stderr, "circulus: screenshot not saved: %s\n", error.c_str());
    showNote("screenshot not saved: " + error, clock.now());
  } else {
    showNote("saved " + name, clock.now());
  }
}

void WindowDevice::handle(const SDL_Event& e, const machine::Clock& clock, DeviceInput& input) {
  switch (e.type) {
    case SDL_QUIT: closed_ = true; return;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) closed_ = true;
      input.redraw = true;  // resized, exposed, shown again: draw afresh
      return;
    case SDL_RENDER_DEVICE_RESET:
      window_->forgetTextures();
      input.redraw = true;
      return;
    case SDL_RENDER_TARGETS_RESET: input.redraw = true; return;
    case SDL_KEYDOWN:
    case SDL_TEXTINPUT: {
      const Translation t = translator_.translate(e);
      if (t.action == WindowAction::ToggleFullScreen) {
        window_->toggleFullScreen();
        input.redraw = true;
      } else if (t.action == WindowAction::Screenshot) {
        screenshot(clock);
      }
      for (const machine::Key k : t.keys) {
        if (const std::optional<OwnKey> own = OwnKeyOf(k)) {
          ownKey(*own, input);
        } else {
          input.typed.push_back(k);
        }
      }
      return;
    }
    default: return;
  }
}

void WindowDevice::ownKey(OwnKey key, DeviceInput& input) {
  if (key == OwnKey::ToggleChart && chart_) {
    chart_->model().toggle();
    input.redraw = true;  // the screen moves aside for the chart, or back
  }
}

void WindowDevice::wait(machine::Clock& clock, double until, DeviceInput& input) {
  const double now = clock.now();
  double wake = until;
  if (titleResetAt_ >= 0 && (wake < 0 || titleResetAt_ < wake)) wake = titleResetAt_;
  // SDL's wait cannot be woken by a noted signal: it is looked at a few times a second.
  int timeout = SignalLookMs;
  if (wake >= 0) timeout = std::min(timeout, static_cast<int>(std::ceil(std::max(0.0, wake - now))));
  SDL_Event e;
  if (SDL_WaitEventTimeout(&e, timeout)) handle(e, clock, input);
  while (SDL_PollEvent(&e)) handle(e, clock, input);
  if (titleResetAt_ >= 0 && clock.now() >= titleResetAt_) {
    window_->setTitle(title_);
    titleResetAt_ = -1;
  }
  // A chart that moved without the screen (a caption) is shown at the next frame.
  if (chart_ && chart_->behind()) input.redraw = true;
  if (closed_) input.end = machine::ProgramEnd{0, ""};
}

bool WindowDevice::showEnd(const machine::Adapter&, const machine::ProgramEnd& end) {
  // A signal does not wait for a key either: it was the end, or it ends the wait.
  if (end.status == 0 || closed_ || InterruptSignal() != 0) return false;
  window_->setTitle(settings_.title + " - " + (end.message.empty() ? "ended" : end.message) +
                    " (press a key to close)");
  titleResetAt_ = -1;
  return true;
}

}  // namespace frontends::window
