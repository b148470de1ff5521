#pragma once
#include <cstdint>

namespace frontends::terminal {

// How many colours the terminal is told about: 24-bit colour, the 256-colour palette, the
// sixteen colours of most colour terminals, the eight of a terminal such as the Linux console
// (sixteen for the characters, bright ones by their own codes, but only the eight dark ones
// behind them), or none at all (the terminal's own two).
enum class ColourDepth { Full, Colours256, Colours16, Colours8, None };

// A colour as the terminal is told it at `depth`: 0xRRGGBB at full depth, else the index of the
// nearest palette colour (the 6 x 6 x 6 cube and the grey ramp of the 256 colours, so that the
// picture does not depend on the terminal's theme; the sixteen colours by their ANSI numbers,
// also for eight colours, where only a character may take a bright one); 0 without colours.
std::uint32_t TerminalColour(std::uint32_t rgb, ColourDepth depth);

// The colour a terminal shows for `rgb` told at `depth` (the palette's colour at 256 colours, the
// usual one of the sixteen): an image beside cells takes this, so that no seam shows between.
std::uint32_t ShownColour(std::uint32_t rgb, ColourDepth depth);

// At eight colours, a cell whose background would be bright: shown with that colour in the
// character where the cell's character has a counterpart that covers the other part of the
// cell (a blank and the full block, the upper and lower halves, the left and right ones),
// else with the dark colour of the same hue behind it (also behind a full block, and for a blank
// where only ASCII may be sent).
struct Cell;
Cell OnEightBackgrounds(const Cell& cell, bool asciiOnly = false);

}  // namespace frontends::terminal
