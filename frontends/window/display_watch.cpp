#include "frontends/window/display_watch.h"

#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>

#include <csignal>

#include "machine/program_end.h"

namespace frontends::window {

namespace {

// Xlib's handlers take no context of their own: one display is watched at a time.
Display* watched = nullptr;
bool brokenConnection = false;
bool windowDestroyed = false;
XErrorHandler previousError = nullptr;
XIOErrorHandler previousIoError = nullptr;

int NoteError(Display* display, XErrorEvent* error) {
  if (display == watched && (error->error_code == BadWindow || error->error_code == BadDrawable)) {
    windowDestroyed = true;
  }
  return 0;
}

int NoteBrokenConnection(Display* display) {
  if (display == watched) brokenConnection = true;
  return 0;
}

std::string BrokenConnectionText() {
  return std::string("the display has gone (the connection to ") + DisplayString(watched) + " broke)";
}

// Xlib would exit once the handler returns, and a wait of its own for an event (one of SDL's
// calls) would go round for ever on the dead display: the end is thrown from here instead,
// through Xlib and SDL (both unwind, as C built for this platform does) to the program's end,
// which writes the outputs. Nothing is asked of that display afterwards.
void EndAfterBrokenConnection(Display*, void*) { throw machine::ProgramEnd{128 + SIGHUP, BrokenConnectionText()}; }

}  // namespace

void DisplayWatch::watch(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (watched != nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  watched = info.info.x11.display;
  display_ = watched;
  brokenConnection = windowDestroyed = false;
  previousError = XSetErrorHandler(NoteError);
  previousIoError = XSetIOErrorHandler(NoteBrokenConnection);
  XSetIOErrorExitHandler(watched, EndAfterBrokenConnection, nullptr);
}

std::string DisplayWatch::lost() const {
  if (display_ == nullptr) return "";
  if (brokenConnection)
    return std::string("the display has gone (the connection to ") + DisplayString(watched) + " broke)";
  if (windowDestroyed) return "the display has gone (the window was destroyed from outside)";
  return "";
}

void DisplayWatch::release() {
  if (display_ == nullptr) return;
  if (!brokenConnection) XSync(watched, False);
  XSetErrorHandler(previousError);
  XSetIOErrorHandler(previousIoError);
  watched = nullptr;
  display_ = nullptr;
}

}  // namespace frontends::window
