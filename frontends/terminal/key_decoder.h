#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "machine/keyboard.h"

namespace frontends::terminal {

// Turns the bytes a terminal sends into the keys of the PC keyboard. Printable ASCII gives its
// character; Enter 13; Backspace (127 or 8) 8; Tab 9; Ctrl+C 3 (the terminal's own signal keys
// are off); the escape sequences of cursor and function keys in their xterm, VT220 and Linux
// console forms give code 0 and the PC's scan code, whatever modifiers they carry. A lone Esc
// cannot be told from the start of a sequence until a moment has passed without more bytes:
// the caller then calls `expire`. Bytes of characters beyond ASCII and unknown sequences are
// dropped, as the PC keyboard could not type them.
class KeyDecoder {
 public:
  std::vector<machine::Key> feed(std::string_view bytes);
  // True while the bytes so far may still be the start of a sequence.
  bool pending() const { return !pending_.empty(); }
  // No more bytes came in time: what is pending is taken as typed (a lone Esc is Esc).
  std::vector<machine::Key> expire();

 private:
  void decode(std::vector<machine::Key>& keys);

  std::string pending_;
};

}  // namespace frontends::terminal
