#pragma once
#include <SDL2/SDL_video.h>

#include <string>

namespace frontends::window {

// Watches the X display a window is on, so that losing it ends the program as a hang-up does
// (the outputs written) rather than as Xlib would end it: its own lines on stderr and an exit
// on the spot. A broken connection (the X server ended, a logout) ends the program at once,
// from inside whichever call of SDL found it, as machine::ProgramEnd with status 129; a window
// destroyed from outside is noted, and the device ends the program when it next looks. Every
// other X error is passed over. Elsewhere than on X (Wayland: SDL ends such a session by its quit event) it
// watches nothing.
class DisplayWatch {
 public:
  DisplayWatch() = default;
  DisplayWatch(const DisplayWatch&) = delete;
  DisplayWatch& operator=(const DisplayWatch&) = delete;
  ~DisplayWatch() { release(); }

  void watch(SDL_Window* window);
  // Why the display is gone, for the line on stderr; empty while it is there.
  std::string lost() const;
  // Before the window is closed: what is still owed by the server is awaited with the errors
  // of a window already gone passed over, then Xlib gets its own handlers back.
  void release();

 private:
  void* display_ = nullptr;  // the X Display
};

}  // namespace frontends::window
