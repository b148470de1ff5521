#pragma once
#include <string>

#include "frontends/terminal/colour_depth.h"
#include "frontends/terminal/symbol_cells.h"
#include "frontends/terminal/terminal_query.h"

namespace frontends::terminal {

// What the terminal that the environment names can show, by the terminfo database: whether it
// can take the program at all (it must place the cursor), its colours (COLORTERM's word for
// 24-bit colour first, then terminfo's), and the symbols its font is sure to have (fewer than
// sixteen colours: a console's font, with halves but no quadrants; none: ASCII; and ASCII too
// where the locale's characters are not UTF-8, whose bytes beyond ASCII such a terminal would
// take for controls); whether it runs inside a multiplexer (tmux, GNU screen).
struct TerminalKind {
  std::string refusal;  // why the program cannot run there; empty when it can
  ColourDepth depth = ColourDepth::Colours16;
  SymbolSet symbols = SymbolSet::Blocks;
  bool utf8 = true;  // the locale's characters are UTF-8
  bool multiplexer = false;  // tmux or GNU screen, by their variables or the terminal's name
  bool tmux = false;  // tmux by its variable
  bool gnuScreen = false;  // GNU screen by its variable, or a "screen" terminal that is not tmux
  bool console = false;  // the Linux console, which has no title
};

// `environment` as `environ` is: NAME=VALUE strings ending in a null pointer.
TerminalKind DetectTerminal(char** environment);

// Whether the locale that the environment names (LC_ALL, else LC_CTYPE, else LANG) has UTF-8
// characters.
bool LocaleIsUtf8(char** environment);

// The colours of a terminal whose terminfo entry says fewer than it has (TERM=xterm, xterm's
// own default, says eight), by what the terminal said of itself: xterm and tmux have 256, VTE
// and the newer emulators that name themselves 24-bit colour. A terminal said to have none
// keeps none.
ColourDepth AnsweredDepth(ColourDepth described, const TerminalAnswers& answers);

// Whether the program may set the terminal's title: only where the title it had is put back
// after (tmux and xterm keep a stack of titles; GNU screen would keep the program's in its
// status line for good, and the Linux console has none).
bool TitleComesBack(const TerminalKind& kind, const TerminalAnswers& answers);

}  // namespace frontends::terminal
