#include "frontends/window/window_front_end.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <csignal>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "machine/program_end.h"
#include "frontends/shared/interrupt.h"
#include "frontends/window/screenshot.h"
#include "frontends/window/video_start.h"

namespace frontends::window {

namespace {
constexpr double TitleNoteMs = 4000;  // how long the title tells of a saved screenshot
constexpr int SignalLookMs = 100;      // the longest a noted signal waits to end the program

// SDL turns SIGINT and SIGTERM into a close of the window, so that the program ends as when the
// window is closed: outputs written, record in place. A hang-up (the terminal the window was
// started from going away) is passed on as SIGTERM rather than killing the program; one that
// was ignored when the program started (nohup) stays ignored.
extern "C" void HangUpAsTerminate(int) { std::raise(SIGTERM); }

bool CloseOnHangUp() {
  struct sigaction hangUp {}, terminate {};
  if (::sigaction(SIGHUP, nullptr, &hangUp) != 0 || hangUp.sa_handler != SIG_DFL) return false;
  if (::sigaction(SIGTERM, nullptr, &terminate) != 0) return false;
  if (terminate.sa_handler == SIG_DFL || terminate.sa_handler == SIG_IGN) return false;
  struct sigaction passOn {};
  passOn.sa_handler = HangUpAsTerminate;
  sigemptyset(&passOn.sa_mask);
  return ::sigaction(SIGHUP, &passOn, nullptr) == 0;
}
}  // namespace

std::unique_ptr<WindowFrontEnd> WindowFrontEnd::Open(const WindowSettings& settings, KeyScript script,
                                                     std::string& error, bool* noDisplay) {
  std::unique_ptr<WindowFrontEnd> fe(new WindowFrontEnd(settings, std::move(script)));
  if (!StartVideo(error)) {
    if (noDisplay != nullptr) *noDisplay = true;
    return nullptr;
  }
  fe->videoStarted_ = true;
  fe->closesOnHangUp_ = CloseOnHangUp();
  fe->window_ = SdlWindow::Open(settings.title, error);
  if (!fe->window_) return nullptr;
  fe->frameMs_ = 1000.0 / fe->window_->refreshRate();
  std::string why;
  if (!fe->speaker_.open(why)) std::fprintf(stderr, "circulus: no sound (%s); running silently\n", why.c_str());
  SDL_StartTextInput();
  return fe;
}

WindowFrontEnd::~WindowFrontEnd() {
  if (!videoStarted_) return;
  SDL_StopTextInput();
  speaker_.close();
  window_.reset();
  if (closesOnHangUp_) std::signal(SIGHUP, SIG_DFL);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  // The last user of SDL stops it altogether (its hints and event state go with it).
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

void WindowFrontEnd::showEnd(machine::Pc& pc, const machine::ProgramEnd& end) {
  if (end.status != 0) holdUntilKey(pc, end.message);
}

WindowOpening OpenWindow(const WindowSettings& settings, KeyScript script) {
  WindowOpening opening;
  opening.frontEnd = WindowFrontEnd::Open(settings, std::move(script), opening.error, &opening.noDisplay);
  return opening;
}

void WindowFrontEnd::throwIfClosed() const {
  EndIfInterrupted();
  if (closed_) throw machine::ProgramEnd{0, ""};
}

void WindowFrontEnd::showTitle(const std::string& note, double now) {
  window_->setTitle(settings_.title + " - " + note);
  titleResetAt_ = now + TitleNoteMs;
}

void WindowFrontEnd::screenshot(const machine::Pc& pc) {
  std::string error;
  const std::string name = SaveScreenshot(pc.adapter, std::time(nullptr), error);
  if (name.empty()) {
    std::fprintf(stderr, "circulus: screenshot not saved: %s\n", error.c_str());
    showTitle("screenshot not saved: " + error, pc.clock.now());
  } else {
    showTitle("saved " + name, pc.clock.now());
  }
}

void WindowFrontEnd::handle(const SDL_Event& e, machine::Pc& pc) {
  switch (e.type) {
    case SDL_QUIT:
      closed_ = true;
      return;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) closed_ = true;
      windowDirty_ = true;  // resized, exposed, shown again: draw afresh
      return;
    case SDL_RENDER_DEVICE_RESET:
      window_->forgetTextures();
      windowDirty_ = true;
      return;
    case SDL_RENDER_TARGETS_RESET:
      windowDirty_ = true;
      return;
    case SDL_KEYDOWN:
    case SDL_TEXTINPUT: {
      const Translation t = translator_.translate(e);
      if (t.action == WindowAction::ToggleFullScreen) {
        window_->toggleFullScreen();
        windowDirty_ = true;
      } else if (t.action == WindowAction::Screenshot) {
        screenshot(pc);
      }
      realKeys_.insert(realKeys_.end(), t.keys.begin(), t.keys.end());
      return;
    }
    default:
      return;
  }
}

void WindowFrontEnd::deliverRealKeys(machine::Pc& pc) {
  // The script's keys come first; what was typed meanwhile waits behind them.
  if (!script_.usedUp()) return;
  while (!realKeys_.empty()) {
    pc.keyboard.push(realKeys_.front());
    realKeys_.pop_front();
  }
}

void WindowFrontEnd::handleWaiting(machine::Pc& pc) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) handle(e, pc);
  if (titleResetAt_ >= 0 && pc.clock.now() >= titleResetAt_) {
    window_->setTitle(settings_.title);
    titleResetAt_ = -1;
  }
  deliverRealKeys(pc);
}

void WindowFrontEnd::presentIfDue(machine::Pc& pc) {
  const double now = pc.clock.now();
  if (!frameWanted(pc) || now - lastPresent_ < frameMs_) return;
  window_->present(pc.adapter);
  presentedCount_ = pc.adapter.changeCount();
  windowDirty_ = false;
  lastPresent_ = now;
}

void WindowFrontEnd::waitEvents(machine::Pc& pc, double until) {
  const double now = pc.clock.now();
  double wake = until;
  auto earlier = [&](double t) {
    if (t >= 0 && (wake < 0 || t < wake)) wake = t;
  };
  if (frameWanted(pc)) earlier(lastPresent_ + frameMs_);
  earlier(titleResetAt_);
  // SDL's wait cannot be woken by a noted signal: it is looked at a few times a second.
  int timeout = SignalLookMs;
  if (wake >= 0) timeout = std::min(timeout, static_cast<int>(std::ceil(std::max(0.0, wake - now))));
  SDL_Event e;
  if (SDL_WaitEventTimeout(&e, timeout)) handle(e, pc);
  handleWaiting(pc);
}

void WindowFrontEnd::poll(machine::Pc& pc) {
  speaker_.take(pc.speaker, pc.clock.now());
  handleWaiting(pc);
  throwIfClosed();
  if (auto k = script_.nextForPoll()) pc.keyboard.push(*k);
  deliverRealKeys(pc);
  presentIfDue(pc);
  if (!pace_.paced()) return;
  const double deadline = pace_.nextStep(pc.clock.now());
  while (pc.clock.now() < deadline) {
    waitEvents(pc, deadline);
    throwIfClosed();
    presentIfDue(pc);
  }
}

bool WindowFrontEnd::waitForKeyFor(machine::Pc& pc, double timeoutMs) {
  speaker_.take(pc.speaker, pc.clock.now());
  handleWaiting(pc);
  throwIfClosed();
  presentIfDue(pc);
  if (!script_.usedUp()) {
    // A script's answer is typed at a pace a class can follow (unless the pace is off).
    const double due = pace_.nextTyped(script_, pc.clock.now());
    while (pc.clock.now() < due) {
      waitEvents(pc, due);
      throwIfClosed();
      presentIfDue(pc);
    }
    if (auto k = script_.nextForWait()) {
      pc.keyboard.push(*k);
      pace_.typed(pc.clock.now());
      return true;
    }
  }
  const double until = timeoutMs < 0 ? -1 : pc.clock.now() + timeoutMs;
  while (pc.keyboard.empty()) {
    if (until >= 0 && pc.clock.now() >= until) return false;
    waitEvents(pc, until);
    throwIfClosed();
    presentIfDue(pc);
  }
  return true;
}

void WindowFrontEnd::waitForKey(machine::Pc& pc) {
  while (!waitForKeyFor(pc, -1)) {
  }
}

void WindowFrontEnd::waitUntil(machine::Pc& pc, double time) {
  speaker_.take(pc.speaker, pc.clock.now());
  handleWaiting(pc);
  throwIfClosed();
  presentIfDue(pc);
  while (pc.clock.now() < time) {
    waitEvents(pc, time);
    throwIfClosed();
    presentIfDue(pc);
  }
}

void WindowFrontEnd::holdUntilKey(machine::Pc& pc, const std::string& message) {
  speaker_.take(pc.speaker, pc.clock.now());
  window_->setTitle(settings_.title + " - " + (message.empty() ? "ended" : message) + " (press a key to close)");
  titleResetAt_ = -1;
  windowDirty_ = true;
  realKeys_.clear();
  pc.keyboard.clear();
  if (script_.nextForWait()) return;
  for (;;) {
    presentIfDue(pc);
    // A signal does not wait for the key: it was the end, or it ends the wait.
    if (closed_ || !realKeys_.empty() || !pc.keyboard.empty() || InterruptSignal() != 0) return;
    waitEvents(pc, -1);
  }
}

}  // namespace frontends::window
