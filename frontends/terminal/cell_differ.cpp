#include "frontends/terminal/cell_differ.h"

#include <algorithm>

namespace frontends::terminal {

namespace {

// A blank shows only its background: a change of the foreground alone leaves it as it looks.
bool LooksSame(const Cell& a, const Cell& b) { return a.ch == b.ch && a.bg == b.bg && (a.ch == U' ' || a.fg == b.fg); }

// A block symbol and the one that covers the rest of the cell: the same look with the two
// colours swapped. (A blank is never a full block: a ground is drawn in its background colour,
// which leaves no gaps between a font's rows.)
char32_t Complement(char32_t ch) {
  static constexpr std::pair<char32_t, char32_t> Pairs[] = {{U'\u2580', U'\u2584'}, {U'\u258C', U'\u2590'},
                                                            {U'\u2596', U'\u259C'}, {U'\u2597', U'\u259B'},
                                                            {U'\u2598', U'\u259F'}, {U'\u259D', U'\u2599'},
                                                            {U'\u259A', U'\u259E'}};
  for (const auto& [a, b] : Pairs) {
    if (ch == a) return b;
    if (ch == b) return a;
  }
  return 0;
}

// What a cell needs of the terminal's colours: a blank shows only its background (the full
// block needs both, its background showing in the gaps between a font's rows).
bool NeedsFg(const Cell& c) { return c.ch != U' '; }
bool NeedsBg(const Cell&) { return true; }

int Utf8Length(char32_t ch) { return ch < 0x80 ? 1 : ch < 0x800 ? 2 : ch < 0x10000 ? 3 : 4; }

void AppendNumber(std::string& out, std::uint32_t n) {
  char digits[10];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n > 0);
  while (count > 0) out += digits[--count];
}

void AppendColour(std::string& out, std::uint32_t colour, bool foreground, ColourDepth depth) {
  switch (depth) {
    case ColourDepth::Full:
      out += foreground ? "38;2;" : "48;2;";
      AppendNumber(out, colour >> 16 & 0xFF);
      out += ';';
      AppendNumber(out, colour >> 8 & 0xFF);
      out += ';';
      AppendNumber(out, colour & 0xFF);
      return;
    case ColourDepth::Colours256:
      out += foreground ? "38;5;" : "48;5;";
      AppendNumber(out, colour);
      return;
    case ColourDepth::Colours16:
    case ColourDepth::Colours8:
      AppendNumber(out, (colour < 8 ? (foreground ? 30 : 40) : (foreground ? 90 - 8 : 100 - 8)) + colour);
      return;
    case ColourDepth::None: return;
  }
}

}  // namespace

void AppendUtf8(std::string& out, char32_t ch) {
  const auto c = static_cast<std::uint32_t>(ch);
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | c >> 6);
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | c >> 12);
    out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | c >> 18);
    out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

void CellDiffer::invalidate() {
  known_ = false;
  row_ = column_ = -1;
  fg_ = bg_ = -1;
  cursorShown_ = -1;
}

Cell CellDiffer::shownAs(const Cell& cell) const {
  switch (depth_) {
    case ColourDepth::Colours8: return OnEightBackgrounds(cell, asciiOnly_);
    case ColourDepth::None: return Cell{cell.ch, 0, 0};
    default: return cell.ch == U'\u2588' ? Cell{cell.ch, cell.fg, cell.fg} : cell;
  }
}

int CellDiffer::colourChanges(const Cell& cell) const {
  return (NeedsFg(cell) && fg_ != static_cast<std::int64_t>(cell.fg)) +
         (NeedsBg(cell) && bg_ != static_cast<std::int64_t>(cell.bg));
}

void CellDiffer::colours(std::string& out, const Cell& cell) {
  if (depth_ == ColourDepth::None) {
    fg_ = bg_ = 0;  // the terminal's own colours throughout
    return;
  }
  const bool fg = NeedsFg(cell) && fg_ != static_cast<std::int64_t>(cell.fg);
  const bool bg = NeedsBg(cell) && bg_ != static_cast<std::int64_t>(cell.bg);
  if (!fg && !bg) return;
  out += "\x1b[";
  if (fg) {
    AppendColour(out, cell.fg, true, depth_);
    fg_ = cell.fg;
  }
  if (bg) {
    if (fg) out += ';';
    AppendColour(out, cell.bg, false, depth_);
    bg_ = cell.bg;
  }
  out += 'm';
}

void CellDiffer::moveTo(std::string& out, int row, int column, const CellFrame& next) {
  if (row == row_ && column == column_) return;
  if (row == row_ && column > column_ && column_ >= 0) {
    // Writing the unchanged cells of a short gap again can be shorter than a cursor move,
    // when they need no colour sequence of their own.
    const int gap = column - column_;
    const std::size_t move = 3 + std::to_string(gap).size();
    std::size_t rewrite = 0;
    bool possible = true;
    for (int c = column_; c < column && possible; ++c) {
      const Cell cell = shownAs(next.at(row, c));
      possible = cell.bg == bg_ && (cell.ch == U' ' || cell.fg == fg_);
      rewrite += static_cast<std::size_t>(Utf8Length(cell.ch));
    }
    if (possible && rewrite <= move) {
      for (int c = column_; c < column; ++c) AppendUtf8(out, shownAs(next.at(row, c)).ch);
    } else {
      out += "\x1b[";
      if (gap > 1) AppendNumber(out, static_cast<std::uint32_t>(gap));
      out += 'C';
    }
  } else {
    out += "\x1b[";
    AppendNumber(out, static_cast<std::uint32_t>(row + 1));
    if (column > 0) {
      out += ';';
      AppendNumber(out, static_cast<std::uint32_t>(column + 1));
    }
    out += 'H';
  }
  row_ = row;
  column_ = column;
}

void CellDiffer::put(std::string& out, const Cell& cell, int column, int width) {
  colours(out, cell);
  AppendUtf8(out, cell.ch);
  // After the last column the cursor waits at the edge in a state that terminals differ on.
  column_ = column + 1 < width ? column + 1 : -1;
  if (column_ < 0) row_ = -1;
}

void CellDiffer::collect(const CellFrame& next, bool whole) {
  // The cells to write, in reading order, each as the terminal shows it and as its look-alike.
  todo_.clear();
  for (int r = 0; r < next.rows; ++r) {
    for (int c = 0; c < next.columns; ++c) {
      if (!whole && LooksSame(next.at(r, c), shown_.at(r, c))) continue;
      const Cell cell = shownAs(next.at(r, c));
      const char32_t other = depth_ == ColourDepth::None ? 0 : Complement(cell.ch);
      Cell swapped{other, cell.bg, cell.fg};
      if (other == 0 || (depth_ == ColourDepth::Colours8 && NeedsBg(swapped) && swapped.bg >= 8)) swapped = cell;
      todo_.push_back(Pending{r, c, cell, swapped, false});
    }
  }
}

void CellDiffer::placeCursor(std::string& out, const CellFrame& next) {
  if (next.cursorVisible) {
    if (next.cursorRow != row_ || next.cursorColumn != column_) {
      out += "\x1b[";
      AppendNumber(out, static_cast<std::uint32_t>(next.cursorRow + 1));
      out += ';';
      AppendNumber(out, static_cast<std::uint32_t>(next.cursorColumn + 1));
      out += 'H';
      row_ = next.cursorRow;
      column_ = next.cursorColumn;
    }
    if (cursorShown_ != 1) {
      out += "\x1b[?25h";
      cursorShown_ = 1;
    }
  } else if (cursorShown_ != 0) {
    out += "\x1b[?25l";
    cursorShown_ = 0;
  }
}

std::string CellDiffer::update(const CellFrame& next) {
  std::string out;
  const bool whole = !known_ || next.columns != shown_.columns || next.rows != shown_.rows;
  const bool anyCell = whole || next.cells != shown_.cells;
  if (anyCell && cursorShown_ != 0) {
    // The cursor is hidden while cells are written, so that it never flickers across them.
    out += "\x1b[?25l";
    cursorShown_ = 0;
  }
  if (whole && fg_ < 0) out += "\x1b[0m";
  collect(next, whole);
  // A colour sequence costs three times a cursor move, so after each one every cell still to
  // write in those colours follows before the next.
  const auto writeAt = [&](Pending& p, const Cell& as) {
    moveTo(out, p.row, p.column, next);
    put(out, as, p.column, next.columns);
    p.done = true;
  };
  while (!todo_.empty()) {
    Pending& p = todo_.front();
    writeAt(p, colourChanges(p.swapped) < colourChanges(p.cell) ? p.swapped : p.cell);
    for (Pending& q : todo_) {
      if (q.done) continue;
      if (colourChanges(q.cell) == 0) {
        writeAt(q, q.cell);
      } else if (colourChanges(q.swapped) == 0) {
        writeAt(q, q.swapped);
      }
    }
    todo_.erase(std::remove_if(todo_.begin(), todo_.end(), [](const Pending& q) { return q.done; }), todo_.end());
  }
  placeCursor(out, next);
  shown_ = next;
  known_ = true;
  return out;
}

}  // namespace frontends::terminal
