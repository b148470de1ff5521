// PLACEHOLDER: every glyph a box, until the real font lands.
#include "platform/font8x8.h"

namespace platform {

const Glyph& GlyphOf(unsigned char c) {
  static const Glyph blank{};
  static const Glyph box{0xFF, 0x81, 0x81, 0x81, 0x81, 0x81, 0x81, 0xFF};
  return c > 32 && c < 127 ? box : blank;
}

}  // namespace platform
