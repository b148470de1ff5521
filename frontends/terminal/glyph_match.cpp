/*
 * Finds the character for an 8 x 8 pattern by comparing whole glyphs as 64-bit numbers, first the
 * likely one, then through a map built once, when first needed.
 */
#include "frontends/terminal/glyph_match.h"

#include <unordered_map>

#include "machine/font8x8.h"

namespace frontends::terminal {

std::uint64_t GlyphPattern(unsigned char character) {
  std::uint64_t p = 0;
  for (std::uint8_t row : machine::GlyphOf(character)) p = p << 8 | row;
  return p;
}

std::optional<unsigned char> MatchGlyph(std::uint64_t pattern, unsigned char likely) {
  if (pattern == 0) return std::nullopt;
  if (GlyphPattern(likely) == pattern) return likely;
  static const std::unordered_map<std::uint64_t, unsigned char> byPattern = [] {
    std::unordered_map<std::uint64_t, unsigned char> m;
    // Counting down lets the lowest code overwrite any other with the same glyph.
    for (int c = 126; c > 32; --c) m[GlyphPattern(static_cast<unsigned char>(c))] = static_cast<unsigned char>(c);
    return m;
  }();
  const auto it = byPattern.find(pattern);
  if (it == byPattern.end()) return std::nullopt;
  return it->second;
}

}  // namespace frontends::terminal
