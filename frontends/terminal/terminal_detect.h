#pragma once
#include <string>

#include "frontends/terminal/colour_depth.h"
#include "frontends/terminal/symbol_cells.h"

namespace frontends::terminal {

// What the terminal that the environment names can show, by the terminfo database: whether it
// can take the program at all (it must place the cursor), its colours (COLORTERM's word for
// 24-bit colour first, then terminfo's), and the symbols its font is sure to have (fewer than
// sixteen colours: a console's font, with halves but no quadrants; none: ASCII).
struct TerminalKind {
  std::string refusal;  // why the program cannot run there; empty when it can
  ColourDepth depth = ColourDepth::Colours16;
  SymbolSet symbols = SymbolSet::Blocks;
};

// `environment` as `environ` is: NAME=VALUE strings ending in a null pointer.
TerminalKind DetectTerminal(char** environment);

}  // namespace frontends::terminal
