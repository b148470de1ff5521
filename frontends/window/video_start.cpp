#include "frontends/window/video_start.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <string_view>

namespace frontends::window {

namespace {

const char* Env(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? value : nullptr;
}

std::string MissingDisplay() {
  const char* x = Env("DISPLAY");
  const char* wayland = Env("WAYLAND_DISPLAY");
  if (x == nullptr && wayland == nullptr) return "neither DISPLAY nor WAYLAND_DISPLAY is set";
  std::string why = "could not open";
  if (x != nullptr) why += std::string(" DISPLAY=") + x;
  if (wayland != nullptr) why += std::string(" WAYLAND_DISPLAY=") + wayland;
  return why;
}

}  // namespace

bool StartVideo(std::string& why) {
  // An idle simulator at its menu should let the screen saver start, as any other program.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // Nor is it a game that should switch the desktop's compositing off.
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  const char* asked = Env("SDL_VIDEODRIVER");
  if (asked == nullptr) {
    if (Env("DISPLAY") == nullptr && Env("WAYLAND_DISPLAY") == nullptr) {
      why = MissingDisplay();
      return false;
    }
    // With only an X display named, trying Wayland too would only add its complaints.
    if (Env("WAYLAND_DISPLAY") == nullptr) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    why = asked != nullptr ? std::string(SDL_GetError()) : MissingDisplay() + " (" + SDL_GetError() + ")";
    return false;
  }
  const std::string_view driver = SDL_GetCurrentVideoDriver();
  const bool showsNothing = driver == "offscreen" || driver == "dummy";
  if (showsNothing && (asked == nullptr || SDL_strcasecmp(asked, driver.data()) != 0)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    why = MissingDisplay();
    return false;
  }
  return true;
}

}  // namespace frontends::window
