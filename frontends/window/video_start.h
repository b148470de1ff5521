#pragma once
#include <string>

namespace frontends::window {

// Starts SDL's video and tells whether there is a display to open a window on. When there is
// none SDL falls back to its offscreen driver, which shows nothing to anyone: that counts as
// a display only when it was asked for by name (SDL_VIDEODRIVER, as the tests do). On false,
// `why` says what is missing and video is stopped again.
bool StartVideo(std::string& why);

}  // namespace frontends::window
