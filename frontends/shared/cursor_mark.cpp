/*
 * Paints the text cursor straight over the pixels of an already rendered image, which stays
 * untouched when the cursor is hidden, off the screen or beyond the image's edges.
 */
#include "frontends/shared/cursor_mark.h"

namespace frontends {

namespace {
constexpr std::uint32_t CharacterColour = 0xAAAAAA;  // light grey, the text modes' colour
constexpr int CellSize = 8;
}  // namespace

void DrawCursorMark(machine::RgbImage& image, const machine::Adapter& a) {
  if (a.graphics() || !a.cursorVisible()) return;
  const int row = a.cursorRow(), column = a.cursorColumn();
  if (row < 1 || row > machine::Adapter::Rows || column < 1 || column > a.columns()) return;
  const int x0 = (column - 1) * CellSize;
  const int y0 = (row - 1) * CellSize;
  if (x0 + CellSize > image.width || y0 + CellSize > image.height) return;
  for (int line = 0; line < CellSize; ++line) {
    const int start = a.cursorStartLine(), end = a.cursorEndLine();
    const bool lit = start <= end ? (line >= start && line <= end) : (line >= start || line <= end);
    if (!lit) continue;
    for (int x = x0; x < x0 + CellSize; ++x) {
      image.pixels[static_cast<std::size_t>((y0 + line) * image.width + x)] = CharacterColour;
    }
  }
}

}  // namespace frontends
