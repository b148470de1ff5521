#pragma once
#include "frontends/terminal/colour_depth.h"
#include "frontends/terminal/screen_painter.h"

namespace frontends::terminal {

// The colour depth the terminal takes, from COLORTERM and TERM through chafa's terminal
// database (`environment` as `environ` is: NAME=VALUE strings ending in a null pointer).
ColourDepth DetectColourDepth(char** environment);
// The pixel protocol the terminal speaks, by the same database: kitty's, else sixel, else none.
PixelMode DetectPixelMode(char** environment);

}  // namespace frontends::terminal
