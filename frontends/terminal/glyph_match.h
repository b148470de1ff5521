#pragma once
#include <cstdint>
#include <optional>

namespace frontends::terminal {

// The printable character whose glyph in the machine's 8 x 8 font is exactly `pattern` (eight
// row bytes, top row first, in one 64-bit number with the top row in the high byte); `likely`
// is tried first, so that of two characters with one glyph the one written there wins. The
// blank pattern matches nothing: a cell of one colour is no text.
std::optional<unsigned char> MatchGlyph(std::uint64_t pattern, unsigned char likely);

// The glyph of a character as such a 64-bit pattern.
std::uint64_t GlyphPattern(unsigned char character);

}  // namespace frontends::terminal
