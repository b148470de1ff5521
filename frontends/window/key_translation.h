#pragma once
#include <SDL2/SDL_events.h>

#include <vector>

#include "frontends/window/window_keys.h"
#include "machine/keyboard.h"

namespace frontends::window {

struct Translation {
  std::vector<machine::Key> keys;  // in the order the PC's keyboard would have given them
  WindowAction action = WindowAction::None;
};

// Turns SDL keyboard events into the keys of the PC keyboard. Printable characters come only
// from text input (so that the keyboard layout and Shift are the system's), keys without a
// character from key presses. The one piece of state: a Ctrl combination swallows the text
// event that some systems send after it, so that Ctrl+C is code 3 and never also a "c".
class KeyTranslator {
 public:
  Translation translate(const SDL_Event& event);

 private:
  bool swallowText_ = false;
};

}  // namespace frontends::window
