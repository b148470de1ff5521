#pragma once
#include <cstdint>

namespace frontends::terminal {

// How many colours the terminal is told about: 24-bit colour, the 256-colour palette, or the
// sixteen colours that every colour terminal has.
enum class ColourDepth { Full, Colours256, Colours16 };

// A colour as the terminal is told it at `depth`: 0xRRGGBB at full depth, else the index of the
// nearest palette colour (the 6 x 6 x 6 cube and the grey ramp of the 256 colours, so that the
// picture does not depend on the terminal's theme; the sixteen colours by their ANSI numbers).
std::uint32_t TerminalColour(std::uint32_t rgb, ColourDepth depth);

}  // namespace frontends::terminal
