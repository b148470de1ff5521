#pragma once
#include <SDL2/SDL_events.h>

#include <vector>

#include "machine/keyboard.h"

namespace frontends::window {

// Turns SDL keyboard events into the keys of the PC keyboard, in the order it would have given
// them. Printable characters come only from text input (so that the keyboard layout and Shift
// are the system's), keys without a character from key presses; the front-ends' own keys
// (own_keys.h) are among the latter. The one piece of state: a Ctrl combination swallows the
// text event that some systems send after it, so that Ctrl+C is code 3 and never also a "c".
class KeyTranslator {
 public:
  std::vector<machine::Key> translate(const SDL_Event& event);

 private:
  bool swallowText_ = false;
};

}  // namespace frontends::window
