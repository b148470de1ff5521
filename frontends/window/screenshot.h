#pragma once
#include <ctime>
#include <string>

#include "machine/adapter.h"

namespace frontends::window {

// "circulus-YYYYMMDD-HHMMSS.png" for the local time `when`.
std::string ScreenshotName(std::time_t when);

// Saves the screen as a PNG in the current directory under the name for `when`; a second
// picture in the same second gets "-2", "-3", ... before ".png" rather than replacing the
// first. Returns the name written, or "" with `error` set.
std::string SaveScreenshot(const machine::Adapter& adapter, std::time_t when, std::string& error);

}  // namespace frontends::window
