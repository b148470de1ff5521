#pragma once
#include <cstdint>
#include <span>

namespace machine {

// The 3 x 5 font of the small figures drawn into the background picture (the scales of the
// gauges): five rows of three bits, the leftmost pixel in bit 2, drawn 4 pixels apart. Not a
// font of the adapter: front-ends use it to read those figures back as characters.
struct SmallGlyph {
  char c;
  std::uint8_t rows[5];
};
std::span<const SmallGlyph> SmallFont();
// The glyph of a character, or nullptr when the font has none.
const SmallGlyph* SmallGlyphOf(char c);
inline constexpr int SmallAdvance = 4;

}  // namespace machine
