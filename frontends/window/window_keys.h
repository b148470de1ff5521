#pragma once
#include <span>
#include <string>
#include <vector>

namespace frontends::window {

// What the window does itself with a key, instead of handing it to the program.
enum class WindowAction { None, ToggleFullScreen, Screenshot, Help, Lessons, Mute };

// One of the window's own keys: none of them is a key the simulated program reads (it takes
// characters, Enter, Backspace, Esc, Tab and Ctrl+C, and ignores every function key), so
// taking them away from it changes nothing it does.
struct WindowKey {
  const char* key;  // as a person names it: "F1", "Alt+Enter"
  const char* does;
  WindowAction action;
};

// The window's own keys, in the order the help lists them.
std::span<const WindowKey> WindowKeys();

// The table as lines for a help screen: the key, then what it does.
std::vector<std::string> WindowKeyLines();

}  // namespace frontends::window
