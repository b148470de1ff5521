#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace frontends::terminal {

// What the terminal says of itself when asked: its name and version (XTVERSION), its device
// attributes (primary: 4 among them for sixel images; secondary: the kind of terminal), the
// pixel size of its cells, and, when asked after that, the largest sixel image it takes
// (XTSMGRAPHICS), whether it answers kitty's image query, and two of its modes (DECRQM); and
// the bytes that came in between (keys typed meanwhile).
struct TerminalAnswers {
  int fences = 0;  // primary device attributes come last to each round: the round is complete
  std::vector<int> attributes;  // primary device attributes
  std::vector<int> secondary;  // secondary device attributes
  std::string version;  // XTVERSION's text, such as "XTerm(390)"; empty: not said
  bool sixel = false;  // the primary attributes list 4
  bool kitty = false;
  int maxWidth = 0, maxHeight = 0;  // 0: not said
  int cellWidth = 0, cellHeight = 0;  // 0: not said
  // DECRQM's answers for bracketed paste (2004) and sixel display mode (80): 1 set, 2 reset,
  // 0 not said.
  int bracketedPaste = 0, sixelDisplay = 0;
  bool status = false;  // it answers a status request (DSR 5)
  std::string typed;

  bool answered() const { return fences > 0; }
};

// The first round of questions, which every terminal takes without showing anything: XTVERSION,
// the secondary and the cell size, a status request, and last the primary device attributes, which every terminal
// answers.
extern const char* const FirstQuestions;

// The second round, after the first one's answers: only what those answers say the terminal
// may take (its modes where it named itself; its images where it might draw them, never
// inside a multiplexer, which could show a query it does not know as a title), ending with the
// primary device attributes again; empty when there is nothing to ask.
std::string SecondQuestions(const TerminalAnswers& first, bool byEnvironment);

// The answers among `bytes` so far.
TerminalAnswers ReadAnswers(std::string_view bytes);

// Asks the terminal (in raw mode) both rounds, waiting up to `timeoutMs` for each.
TerminalAnswers AskTerminal(int in, int out, int timeoutMs, bool multiplexer);

// Whether the program runs inside a multiplexer: as its environment says (`byEnvironment`), or
// as the terminal that answered names itself.
bool InMultiplexer(bool byEnvironment, const TerminalAnswers& answers);

// Whether the terminal that answered so is one of those known to draw kitty's images.
bool NamesKittyImages(const TerminalAnswers& answers);

}  // namespace frontends::terminal
