#include "frontends/window/window_device.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <ctime>

#include "frontends/shared/cursor_mark.h"
#include "frontends/shared/interrupt.h"
#include "frontends/shared/waiting_for.h"
#include "frontends/window/overlay_panel.h"
#include "frontends/window/screenshot.h"
#include "frontends/window/video_start.h"
#include "machine/program_end.h"
#include "machine/shown_text.h"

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

// The help panel: the program's keys for what it waits for, then the window's own.
std::vector<PanelLine> HelpLines(Waiting waiting) {
  std::vector<PanelLine> lines{{"The keys now", PanelLine::Kind::Heading}};
  for (std::string& l : KeyHelp(waiting)) lines.push_back({std::move(l)});
  lines.push_back({""});
  lines.push_back({"The window's own keys", PanelLine::Kind::Heading});
  for (const OwnKeyEntry& k : OwnKeys()) {
    if (!k.worksIn(FrontEnd::Window)) continue;
    std::string line(k.name);
    line.resize(11, ' ');
    lines.push_back({line + std::string(k.does)});
  }
  lines.push_back({"Ctrl+C     at a prompt: end the program (*Break*)"});
  lines.push_back({""});
  lines.push_back({"Any key: back to the program", PanelLine::Kind::Heading});
  return lines;
}

// The remembered size, or nothing (an unreadable file is told, and the window opens as new).
std::optional<WindowMemory> Remembered(const std::string& file) {
  if (file.empty()) return std::nullopt;
  std::string error;
  auto memory = ReadWindowMemory(file, error);
  if (!error.empty()) std::fprintf(stderr, "circulus: %s\n", error.c_str());
  return memory;
}
}  // namespace

WindowDevice::WindowDevice(const WindowSettings& settings)
    : settings_(settings), muted_(settings.quiet), picker_(settings.lessons) {
  title_.program = settings.title;
  title_.muted = muted_;
}

std::unique_ptr<WindowDevice> WindowDevice::Open(const WindowSettings& settings, std::string& error, bool* noDisplay) {
  std::unique_ptr<WindowDevice> fe(new WindowDevice(settings));
  if (!StartVideo(error)) {
    if (noDisplay != nullptr) *noDisplay = true;
    return nullptr;
  }
  fe->videoStarted_ = true;
  fe->closesOnHangUp_ = CloseOnHangUp();
  fe->window_ = SdlWindow::Open(settings.title, Remembered(settings.memoryFile), error, settings.chart != nullptr);
  if (!fe->window_) return nullptr;
  fe->watch_.watch(fe->window_->handle());
  if (settings.chart != nullptr) {
    fe->chart_ = std::make_unique<ChartBeside>(*settings.chart);
    fe->window_->setBeside(fe->chart_.get());
  }
  fe->frameMs_ = 1000.0 / fe->window_->refreshRate();
  std::string why;
  if (!fe->speaker_.open(why)) std::fprintf(stderr, "circulus: no sound (%s); running silently\n", why.c_str());
  fe->updateTitle();
  SDL_StartTextInput();
  return fe;
}

WindowDevice::~WindowDevice() {
  if (!videoStarted_) return;
  remember();
  speaker_.close();
  if (closesOnHangUp_) std::signal(SIGHUP, SIG_DFL);
  if (!watch_.lost().empty()) {
    // Nothing on a display that has gone can be closed, and closing SDL's own connections to
    // it would read the errors owed for a window already destroyed, which Xlib answers with an
    // exit: the program is about to end anyway.
    static_cast<void>(window_.release());
    return;
  }
  try {
    SDL_StopTextInput();
    window_.reset();
    watch_.release();
  } catch (const machine::ProgramEnd&) {
    return;  // the display went just now: as above
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  // The last user of SDL stops it altogether (its hints and event state go with it).
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

WindowOpening OpenWindow(const WindowSettings& settings) {
  WindowOpening opening;
  try {
    opening.device = WindowDevice::Open(settings, opening.error, &opening.noDisplay);
  } catch (const machine::ProgramEnd& end) {
    opening.error = end.message;  // the display went while the window opened
  }
  return opening;
}

void WindowDevice::remember() const {
  if (settings_.memoryFile.empty() || !window_) return;
  std::string error;
  if (!WriteWindowMemory(settings_.memoryFile, window_->memory(), error)) {
    std::fprintf(stderr, "circulus: %s\n", error.c_str());
  }
}

void WindowDevice::updateTitle() {
  const std::string text = TitleText(title_);
  if (text == titleShown_ || gone_) return;
  titleShown_ = text;
  window_->setTitle(text);
}

void WindowDevice::showNote(const std::string& note, double now) {
  title_.note = note;
  titleResetAt_ = now + TitleNoteMs;
  updateTitle();
}

void WindowDevice::showLesson(LessonStatus status, const std::string& title) {
  if (status == LessonStatus::None) return;  // the title stays the program's own
  // A window's title takes UTF-8 whatever the locale; controls from the lesson's file go nowhere.
  title_.lesson = LessonNote(status, machine::ShownText(title, machine::ShownTextChars, true));
  updateTitle();
}

machine::RgbImage WindowDevice::shownImage() const {
  machine::RgbImage image = machine::RenderScreen(*shown_);
  DrawCursorMark(image, *shown_);
  if (panel_ == Panel::Help) return PanelOver(image, HelpLines(WaitingFor(*shown_)));
  if (panel_ == Panel::Lessons) return PanelOver(image, picker_.lines());
  return image;
}

void WindowDevice::present(const machine::Adapter& adapter) {
  shown_ = &adapter;
  title_.legend = KeyLegend(WaitingFor(adapter)) + "; " + std::string(EntryOf(OwnKey::Help).name) + " help";
  updateTitle();
  window_->drawImage(shownImage());
  window_->drawCaption();
  window_->show();
}

void WindowDevice::play(machine::Speaker& speaker, double now) {
  if (muted_) {
    speaker.pending.clear();
    return;
  }
  speaker_.take(speaker, now);
}

void WindowDevice::screenshot(const machine::Clock& clock) {
  std::string error = "nothing shown yet";
  const Rect view = window_->viewport();
  const std::string name =
      shown_ ? SaveScreenshot(SlidePicture(shownImage(), view.w, view.h), std::time(nullptr), error) : "";
  if (name.empty()) {
    std::fprintf(stderr, "circulus: screenshot not saved: %s\n", error.c_str());
    showNote("screenshot not saved: " + error, clock.now());
  } else {
    showNote("saved " + name, clock.now());
  }
}

void WindowDevice::ownKey(OwnKey key, const machine::Clock& clock, DeviceInput& input) {
  input.redraw = true;
  switch (key) {
    case OwnKey::FullScreen: window_->toggleFullScreen(); return;
    case OwnKey::Picture: screenshot(clock); return;
    case OwnKey::Help: panel_ = panel_ == Panel::Help ? Panel::None : Panel::Help; return;
    case OwnKey::Lessons: panel_ = panel_ == Panel::Lessons ? Panel::None : Panel::Lessons; return;
    case OwnKey::Mute:
      muted_ = !muted_;
      if (muted_) speaker_.silence();
      title_.muted = muted_;
      updateTitle();
      return;
    case OwnKey::ToggleChart:
      if (chart_) chart_->model().toggle();  // the screen moves aside for the chart, or back
      return;
  }
}

void WindowDevice::panelKey(machine::Key k, DeviceInput& input) {
  input.redraw = true;
  if (panel_ == Panel::Help) {
    panel_ = Panel::None;
    return;
  }
  const LessonPicker::Outcome outcome = picker_.take(k);
  if (outcome == LessonPicker::Outcome::Back) panel_ = Panel::None;
  if (outcome == LessonPicker::Outcome::Chosen) {
    chosen_ = picker_.chosen().path;
    closed_ = true;
  }
}

void WindowDevice::handle(const SDL_Event& e, const machine::Clock& clock, DeviceInput& input) {
  switch (e.type) {
    case SDL_QUIT: closed_ = true; return;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) closed_ = true;
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) window_->sizeChanged();
      window_->invalidate();
      input.redraw = true;  // resized, exposed, shown again: draw afresh
      return;
    case SDL_RENDER_DEVICE_RESET:
      window_->forgetTextures();
      input.redraw = true;
      return;
    case SDL_RENDER_TARGETS_RESET:
      window_->invalidate();
      input.redraw = true;
      return;
    case SDL_KEYDOWN:
    case SDL_TEXTINPUT: {
      // The window's own keys act even over a panel; the other keys typed while a panel is
      // shown belong to it, and none after the one that took it away reaches the program.
      const bool overPanel = panel_ != Panel::None;
      for (const machine::Key k : translator_.translate(e)) {
        const std::optional<OwnKey> own = OwnKeyOf(k);
        if (own && EntryOf(*own).worksIn(FrontEnd::Window)) {
          ownKey(*own, clock, input);
        } else if (panel_ != Panel::None && !closed_) {
          panelKey(k, input);
        } else if (!overPanel && !own) {
          input.typed.push_back(k);
        }
      }
      return;
    }
    default: return;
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
  if (const std::string why = watch_.lost(); !why.empty()) {
    gone_ = true;
    input.end = machine::ProgramEnd{128 + SIGHUP, why};  // as a hang-up
    return;
  }
  if (titleResetAt_ >= 0 && clock.now() >= titleResetAt_) {
    title_.note.clear();
    titleResetAt_ = -1;
    updateTitle();
  }
  // A chart that moved without the screen (a caption) is shown at the next frame.
  if (chart_ && chart_->behind()) input.redraw = true;
  if (closed_) input.end = machine::ProgramEnd{0, ""};
}

std::optional<std::string> WindowDevice::takeChosenLesson() {
  std::optional<std::string> chosen;
  chosen.swap(chosen_);
  if (chosen) {
    closed_ = false;
    panel_ = Panel::None;
    title_.lesson.clear();
  }
  return chosen;
}

bool WindowDevice::showEnd(const machine::Adapter&, const machine::ProgramEnd& end) {
  // A signal does not wait for a key either: it was the end, or it ends the wait.
  gone_ = gone_ || !watch_.lost().empty();
  if (closed_ || gone_ || InterruptSignal() != 0) return false;
  if (!end.byBreak && (end.status == 0 || end.status > 128)) return false;
  panel_ = Panel::None;
  title_.end = end.byBreak ? "*Break*" : end.message.empty() ? "ended" : end.message;
  titleResetAt_ = -1;
  updateTitle();
  return true;
}

}  // namespace frontends::window
