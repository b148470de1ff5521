#pragma once
#include <string>
#include <string_view>

namespace frontends::terminal {

// What the terminal says of itself when asked: whether it draws sixel images (its primary
// device attributes list 4) or kitty's (it answers a query of that protocol), the largest image
// it takes (XTSMGRAPHICS), the pixel size of its cells; and the bytes that came in between
// (keys typed meanwhile).
struct TerminalAnswers {
  bool answered = false;  // the device attributes came: everything asked before them has come too
  bool sixel = false;
  bool kitty = false;
  int maxWidth = 0, maxHeight = 0;  // 0: not said
  int cellWidth = 0, cellHeight = 0;  // 0: not said
  std::string typed;
};

// The questions, in the order the answers come: kitty's query, the sixel geometry, the cell
// size, and last the device attributes, which every terminal answers.
extern const char* const TerminalQuestions;

// The answers among `bytes` so far.
TerminalAnswers ReadAnswers(std::string_view bytes);

// Asks the terminal (in raw mode) and waits up to `timeoutMs` for the answers.
TerminalAnswers AskTerminal(int in, int out, int timeoutMs);

}  // namespace frontends::terminal
