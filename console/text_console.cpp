#include "console/text_console.h"

#include <algorithm>

#include "machine/font8x8.h"

namespace console {

using machine::Adapter;
using machine::ScreenMode;

namespace {

constexpr int ScrollRows = 24;  // rows 1 to 24 scroll; row 25 stays

// Draws a character into its cell of a graphics mode: in 320 x 200 the glyph's pixels get
// colour 3 and the rest of the cell colour 0; in 640 x 200 the glyph is colour 1 on 0.
void DrawCell(Adapter& a, int row, int column, unsigned char c) {
  const machine::Glyph& g = machine::GlyphOf(c);
  const int x0 = 8 * (column - 1);
  const int y0 = 8 * (row - 1);
  for (int dy = 0; dy < 8; ++dy) {
    const int y = y0 + dy;
    if (a.mode == ScreenMode::Graphics320) {
      // A cell is two bytes of the buffer: pixels 0-3 and 4-7.
      const std::uint8_t bits = g[static_cast<std::size_t>(dy)];
      for (int half = 0; half < 2; ++half) {
        std::uint8_t b = 0;
        for (int i = 0; i < 4; ++i) {
          if (bits & (0x80 >> (4 * half + i))) b = static_cast<std::uint8_t>(b | (3 << (6 - 2 * i)));
        }
        a.video[Adapter::rowByte(y, x0 / 4 + half)] = b;
      }
    } else {
      a.video[Adapter::rowByte(y, x0 / 8)] = g[static_cast<std::size_t>(dy)];
    }
  }
  a.changed = true;
}

}  // namespace

void TextConsole::ClearAll() {
  Adapter& a = pc_.adapter;
  a.chars.fill(0x20);
  a.video.fill(0);
  a.cursorRow = 1;
  a.cursorColumn = 1;
  a.changed = true;
}

void TextConsole::SetScreenMode(ScreenMode mode) {
  Adapter& a = pc_.adapter;
  int columns = a.columns;
  bool burst = true;
  switch (mode) {
    case ScreenMode::Graphics320: columns = 40; break;
    case ScreenMode::Graphics640: columns = 80; break;
    case ScreenMode::Text: burst = false; break;
  }
  if (a.mode == mode && a.columns == columns && a.colourBurst == burst) return;
  a.mode = mode;
  a.columns = columns;
  a.colourBurst = burst;
  // Default colours of the new mode: black background, palette 0.
  a.background = 0;
  a.palette = 0;
  ClearAll();
}

void TextConsole::SetTextWidth(int columns) {
  Adapter& a = pc_.adapter;
  if (a.columns == columns) return;
  a.columns = columns;
  ClearAll();
}

void TextConsole::ClearScreen() { ClearAll(); }

void TextConsole::HideKeyLegend() {
  if (!legendShown_) return;
  legendShown_ = false;
  BlankRow(25);
}

void TextConsole::MoveCursor(int row, int column, bool shown) {
  Adapter& a = pc_.adapter;
  a.cursorRow = std::clamp(row, 1, Adapter::Rows);
  a.cursorColumn = std::clamp(column, 1, a.columns);
  a.cursorVisible = shown;
  a.changed = true;
}

void TextConsole::BlankRow(int row) {
  Adapter& a = pc_.adapter;
  for (int c = 1; c <= a.columns; ++c) a.cell(row, c) = 0x20;
  if (a.graphics()) {
    for (int y = 8 * (row - 1); y < 8 * row; ++y) {
      for (int b = 0; b < 80; ++b) a.video[Adapter::rowByte(y, b)] = 0;
    }
  }
  a.changed = true;
}

void TextConsole::ScrollUp() {
  Adapter& a = pc_.adapter;
  std::copy(a.chars.begin() + Adapter::MaxColumns, a.chars.begin() + ScrollRows * Adapter::MaxColumns,
            a.chars.begin());
  if (a.graphics()) {
    // Pixel rows 8..191 move up by one text row; rows 184..191 become background.
    for (int y = 0; y < 8 * (ScrollRows - 1); ++y) {
      std::copy_n(a.video.begin() + static_cast<std::ptrdiff_t>(Adapter::rowByte(y + 8, 0)), 80,
                  a.video.begin() + static_cast<std::ptrdiff_t>(Adapter::rowByte(y, 0)));
    }
  }
  BlankRow(ScrollRows);
}

void TextConsole::LineEnd() {
  Adapter& a = pc_.adapter;
  a.cursorColumn = 1;
  if (a.cursorRow >= ScrollRows) {
    ScrollUp();
    a.cursorRow = ScrollRows;
  } else {
    ++a.cursorRow;
  }
  a.changed = true;
}

void TextConsole::PutCell(int row, int column, unsigned char c) {
  Adapter& a = pc_.adapter;
  a.cell(row, column) = c;
  if (a.graphics()) {
    DrawCell(a, row, column, c);
  } else {
    a.changed = true;
  }
}

void TextConsole::PutCharacter(unsigned char c) {
  Adapter& a = pc_.adapter;
  PutCell(a.cursorRow, a.cursorColumn, c);
  if (++a.cursorColumn > a.columns) LineEnd();
}

void TextConsole::WriteRaw(std::string_view text) {
  Adapter& a = pc_.adapter;
  if (a.graphics()) {
    for (char ch : text) PutCharacter(static_cast<unsigned char>(ch));
    return;
  }
  // In the text modes a run of characters is one copy per row: the same cells and cursor as
  // one character at a time, with the line end whenever the cursor passes the last column.
  while (!text.empty()) {
    const auto room = static_cast<std::size_t>(a.columns - a.cursorColumn + 1);
    const std::size_t n = std::min(room, text.size());
    std::copy_n(text.data(), n, &a.cell(a.cursorRow, a.cursorColumn));
    text.remove_prefix(n);
    a.cursorColumn += static_cast<int>(n);
    a.changed = true;
    if (a.cursorColumn > a.columns) LineEnd();
  }
}

void TextConsole::WriteText(std::string_view text, Ending ending) {
  const int left = width() - column() + 1;
  if (static_cast<int>(text.size()) > left && column() != 1) LineEnd();
  WriteRaw(text);
  if (ending == Ending::NewLine) LineEnd();
}

}  // namespace console
