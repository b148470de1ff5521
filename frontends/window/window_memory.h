#pragma once
#include <optional>
#include <string>

namespace frontends::window {

// What the window keeps from one run to the next: its last size out of full screen, and
// whether it was in full screen when the program ended.
struct WindowMemory {
  int width = 0;
  int height = 0;
  bool fullScreen = false;
  bool operator==(const WindowMemory&) const = default;
};

// The file it is kept in: circulus/window in the user's configuration folder
// ($XDG_CONFIG_HOME, else ~/.config); empty when neither can be found.
std::string WindowMemoryFile();

// The remembered window; nothing when the file is not there (no error), or with `error` set
// naming the file when it cannot be read or holds no sensible size.
std::optional<WindowMemory> ReadWindowMemory(const std::string& file, std::string& error);

// Writes the file (and its folder) whole, or leaves what was there; false with `error` set
// naming the file.
bool WriteWindowMemory(const std::string& file, const WindowMemory& memory, std::string& error);

}  // namespace frontends::window
