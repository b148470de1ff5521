#pragma once
#include <array>
#include <cstdint>

namespace machine {

// The 8 x 8 character font of the adapter: eight row bytes a glyph, top row first, the
// leftmost pixel in the most significant bit. Used to draw text into the graphics modes and by
// the front-ends to draw the text modes. Characters without a glyph are blank.
using Glyph = std::array<std::uint8_t, 8>;
const Glyph& GlyphOf(unsigned char character);

}  // namespace machine
