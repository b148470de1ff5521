#include "console/text_console.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "machine/font8x8.h"

namespace console {

using machine::Adapter;
using machine::ScreenMode;

namespace {

constexpr int ScrollRows = 24;  // rows 1 to 24 scroll; row 25 stays

// A glyph row (leftmost pixel in the high bit) as the two bytes of the 320 x 200 buffer that
// hold its eight pixels: colour 3 where the glyph is set, 0 elsewhere.
using WideRow = std::array<std::uint8_t, 2>;
constexpr std::array<WideRow, 256> WideRows = [] {
  std::array<WideRow, 256> t{};
  for (unsigned bits = 0; bits < 256; ++bits) {
    for (int i = 0; i < 8; ++i) {
      if (bits & (0x80u >> i)) t[bits][i / 4] = static_cast<std::uint8_t>(t[bits][i / 4] | (3 << (6 - 2 * (i % 4))));
    }
  }
  return t;
}();

// Draws a character into its cell of a graphics mode: in 320 x 200 the glyph's pixels get
// colour 3 and the rest of the cell colour 0; in 640 x 200 the glyph is colour 1 on 0. A cell's
// top pixel row is even, so its row dy lies at the top row's byte plus the byte of row dy.
void DrawCell(Adapter& a, int row, int column, unsigned char c) {
  const machine::Glyph& g = machine::GlyphOf(c);
  const bool wide = a.mode() == ScreenMode::Graphics320;
  // A 320 x 200 cell is two bytes of each row (pixels 0-3 and 4-7), a 640 x 200 cell one.
  const std::size_t at = Adapter::rowByte(8 * (row - 1), wide ? 2 * (column - 1) : column - 1);
  a.editVideo([&](std::span<std::uint8_t, Adapter::VideoBytes> video) {
    for (int dy = 0; dy < 8; ++dy) {
      const std::size_t o = at + Adapter::rowByte(dy, 0);
      const std::uint8_t bits = g[static_cast<std::size_t>(dy)];
      if (wide) {
        std::memcpy(&video[o], WideRows[bits].data(), 2);
      } else {
        video[o] = bits;
      }
    }
  });
}

constexpr std::string_view BlankLine =
    "                                                                                ";
static_assert(BlankLine.size() == Adapter::MaxColumns);

}  // namespace

void TextConsole::ClearAll() {
  Adapter& a = pc_.adapter;
  a.fillCells(0x20);
  a.fillVideo(0);
  a.setCursor(1, 1);
}

void TextConsole::SetScreenMode(ScreenMode mode) {
  Adapter& a = pc_.adapter;
  int columns = a.columns();
  bool burst = true;
  switch (mode) {
    case ScreenMode::Graphics320: columns = 40; break;
    case ScreenMode::Graphics640: columns = 80; break;
    case ScreenMode::Text: burst = false; break;
  }
  if (a.mode() == mode && a.columns() == columns && a.colourBurst() == burst) return;
  a.setMode(mode);
  a.setColumns(columns);
  a.setColourBurst(burst);
  // Default colours of the new mode: black background, palette 0.
  a.setBackground(0);
  a.setPalette(0);
  ClearAll();
}

void TextConsole::SetTextWidth(int columns) {
  Adapter& a = pc_.adapter;
  if (a.columns() == columns) return;
  a.setColumns(columns);
  ClearAll();
}

void TextConsole::SetColours(std::uint8_t background, std::uint8_t palette) {
  pc_.adapter.setBackground(background);
  pc_.adapter.setPalette(palette);
}

void TextConsole::ClearScreen() { ClearAll(); }

void TextConsole::MoveCursor(int row, int column, Cursor cursor) {
  Adapter& a = pc_.adapter;
  a.setCursor(std::clamp(row, 1, Adapter::Rows), std::clamp(column, 1, a.columns()));
  a.setCursorVisible(cursor == Cursor::Shown);
}

void TextConsole::BlankRow(int row) {
  Adapter& a = pc_.adapter;
  a.setCells(row, 1, BlankLine.substr(0, static_cast<std::size_t>(a.columns())));
  if (a.graphics()) {
    for (int y = 8 * (row - 1); y < 8 * row; ++y) a.fillPixelRow(y, 0);
  }
}

void TextConsole::ScrollUp() {
  Adapter& a = pc_.adapter;
  a.moveRowsUp(2, ScrollRows);
  if (a.graphics()) {
    // Pixel rows 8..191 move up by one text row; rows 184..191 become background.
    for (int y = 0; y < 8 * (ScrollRows - 1); ++y) a.copyPixelRow(y + 8, y);
  }
  BlankRow(ScrollRows);
}

void TextConsole::LineEnd() {
  Adapter& a = pc_.adapter;
  if (a.cursorRow() >= ScrollRows) {
    ScrollUp();
    a.setCursor(ScrollRows, 1);
  } else {
    a.setCursor(a.cursorRow() + 1, 1);
  }
}

void TextConsole::PutCell(int row, int column, unsigned char c) {
  Adapter& a = pc_.adapter;
  a.setCell(row, column, c);
  if (a.graphics()) DrawCell(a, row, column, c);
}

void TextConsole::PutCharacter(unsigned char c) {
  Adapter& a = pc_.adapter;
  PutCell(a.cursorRow(), a.cursorColumn(), c);
  a.setCursor(a.cursorRow(), a.cursorColumn() + 1);
  if (a.cursorColumn() > a.columns()) LineEnd();
}

void TextConsole::WriteRaw(std::string_view text) {
  Adapter& a = pc_.adapter;
  // A run of characters is written a row at a time (in the text modes one copy): the same cells
  // and cursor as one character at a time, with the line end whenever the cursor passes the
  // last column.
  while (!text.empty()) {
    const auto room = static_cast<std::size_t>(a.columns() - a.cursorColumn() + 1);
    const std::size_t n = std::min(room, text.size());
    a.setCells(a.cursorRow(), a.cursorColumn(), text.substr(0, n));
    if (a.graphics()) {
      const int row = a.cursorRow();
      const int column = a.cursorColumn();
      for (std::size_t i = 0; i < n; ++i) {
        DrawCell(a, row, column + static_cast<int>(i), static_cast<unsigned char>(text[i]));
      }
    }
    text.remove_prefix(n);
    a.setCursor(a.cursorRow(), a.cursorColumn() + static_cast<int>(n));
    if (a.cursorColumn() > a.columns()) LineEnd();
  }
}

void TextConsole::WriteText(std::string_view text, Ending ending) {
  const int left = width() - column() + 1;
  if (static_cast<int>(text.size()) > left && column() != 1) LineEnd();
  WriteRaw(text);
  if (ending == Ending::NewLine) LineEnd();
}

}  // namespace console
