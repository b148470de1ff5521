#include "frontends/window/window_keys.h"

#include <array>

namespace frontends::window {

std::span<const WindowKey> WindowKeys() {
  static constexpr std::array<WindowKey, 5> keys = {{
      {"F1", "help: the keys of what the program waits for", WindowAction::Help},
      {"F2", "the lessons: choose one to play it", WindowAction::Lessons},
      {"F4", "sound off and on", WindowAction::Mute},
      {"Alt+Enter", "full screen on and off", WindowAction::ToggleFullScreen},
      {"F12", "save the picture as shown (PNG)", WindowAction::Screenshot},
  }};
  return keys;
}

std::vector<std::string> WindowKeyLines() {
  std::vector<std::string> lines;
  for (const WindowKey& k : WindowKeys()) {
    std::string key = k.key;
    key.resize(11, ' ');
    lines.push_back(key + k.does);
  }
  return lines;
}

}  // namespace frontends::window
