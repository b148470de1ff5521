#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "frontends/terminal/cell_frame.h"
#include "frontends/terminal/colour_depth.h"

namespace frontends::terminal {

// Keeps what the terminal shows, cell by cell, and turns the next frame into the bytes that
// change only what differs. Cursor position and colours are carried across the frame, so a run
// of changed cells in one colour costs one colour sequence, and a short gap of unchanged cells
// is written over when that is shorter than moving the cursor past it.
class CellDiffer {
 public:
  // With `asciiOnly`, no character beyond ASCII is ever written for a blank.
  explicit CellDiffer(ColourDepth depth, bool asciiOnly = false) : depth_(depth), asciiOnly_(asciiOnly) {}

  // The bytes that bring the terminal from the last frame to `next`; empty when nothing
  // differs. A frame of another size than the last one is written whole.
  std::string update(const CellFrame& next);
  // Forget what the terminal shows (after a resize, a resume, an image, a clear): the next
  // update writes every cell and states colours and cursor afresh.
  void invalidate();

  ColourDepth depth() const { return depth_; }

 private:
  // The cells of `next` to write into todo_ (all of them when `whole`).
  void collect(const CellFrame& next, bool whole);
  void placeCursor(std::string& out, const CellFrame& next);
  void moveTo(std::string& out, int row, int column, const CellFrame& next);
  // Writes the cell, as the terminal is to show it, at the cursor.
  void put(std::string& out, const Cell& cell, int column, int width);
  void colours(std::string& out, const Cell& cell);
  // The cell as this terminal can show it.
  Cell shownAs(const Cell& cell) const;
  // Colour sequences the cell would need now.
  int colourChanges(const Cell& cell) const;

  ColourDepth depth_;
  bool asciiOnly_;
  CellFrame shown_;
  bool known_ = false;
  // What the terminal is in now; -1: not known.
  int row_ = -1;
  int column_ = -1;
  std::int64_t fg_ = -1;
  std::int64_t bg_ = -1;
  int cursorShown_ = -1;
  // A cell to write: as the terminal shows it, and as its block symbol's complement in swapped
  // colours (the same look), whichever needs fewer colour sequences when its turn comes.
  struct Pending {
    int row, column;
    Cell cell, swapped;
    bool done;
  };
  std::vector<Pending> todo_;
};

// The character's UTF-8 bytes appended to `out`.
void AppendUtf8(std::string& out, char32_t ch);

}  // namespace frontends::terminal
