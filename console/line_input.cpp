#include <string>
#include <vector>

#include "console/text_console.h"
#include "machine/program_end.h"

namespace console {

namespace {

constexpr std::size_t MaxLine = 255;
constexpr std::uint8_t Delete = 127;
// The short beep of a full line.
constexpr int BeepHertz = 800;
constexpr double BeepMilliseconds = 125;

// Shows the cursor while a line is typed and puts back what it was, however the line ends.
class CursorShown {
 public:
  explicit CursorShown(machine::Adapter& a) : a_(a), was_(a.cursorVisible()) { a_.setCursorVisible(true); }
  ~CursorShown() { a_.setCursorVisible(was_); }
  CursorShown(const CursorShown&) = delete;
  CursorShown& operator=(const CursorShown&) = delete;

 private:
  machine::Adapter& a_;
  bool was_;
};

struct Place {
  int row;
  int column;
};

}  // namespace

std::string TextConsole::ReadLine() {
  machine::Adapter& a = pc_.adapter;
  const CursorShown cursor(a);
  std::string line;
  // Where each typed character stands, so that Backspace and Esc find it again even after the
  // echo has wrapped onto the next row or scrolled the rows above.
  std::vector<Place> placed;
  const auto eraseLast = [&] {
    const Place p = placed.back();
    placed.pop_back();
    line.pop_back();
    if (p.row >= 1) PutCell(p.row, p.column, ' ');
    MoveCursor(p.row, p.column, Cursor::Shown);
  };

  for (;;) {
    const machine::Key k = pc_.waitKey();
    if (k.code == 0) continue;  // cursor and function keys type nothing
    if (k.code == machine::CtrlC) {
      // Ctrl+C and Ctrl+Break both arrive as code 3 and end the program at a prompt.
      LineEnd();
      WriteText("*Break*");
      throw machine::ProgramEnd{0, "", true};
    }
    if (k.code == machine::EnterKey.code) return line;
    if (k.code == machine::BackspaceKey.code) {
      if (!placed.empty()) eraseLast();
      continue;
    }
    if (k.code == machine::EscKey.code) {
      while (!placed.empty()) eraseLast();
      continue;
    }
    if (k.code < 32 && k.code != machine::TabKey.code) continue;  // other control keys type nothing
    if (k.code == Delete) continue;
    if (line.size() >= MaxLine) {
      pc_.speaker.play(BeepHertz, BeepMilliseconds, pc_.clock.now());
      continue;
    }
    const Place here{a.cursorRow(), a.cursorColumn()};
    const bool scrolls = here.column == a.columns() && here.row >= 24;
    placed.push_back(here);
    line += static_cast<char>(k.code);
    // A tab stands in the line as it was typed and shows as a blank.
    PutCharacter(k.code == machine::TabKey.code ? ' ' : k.code);
    if (scrolls) {
      for (Place& p : placed) {
        if (p.row <= 24) --p.row;  // row 25 never scrolls
      }
    }
  }
}

}  // namespace console
