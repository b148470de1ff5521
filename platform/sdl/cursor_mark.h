#pragma once
#include "platform/adapter.h"
#include "platform/screen_render.h"

namespace platform::sdl {

// Draws the text cursor into a rendered text screen: the scan lines cursorStartLine to
// cursorEndLine of its 8-line cell in the character colour, as the adapter shows it. A start
// line below the end line wraps round the cell, as on the adapter. Graphics modes show no
// cursor, nor does a hidden one.
void DrawCursorMark(RgbImage& image, const Adapter& adapter);

}  // namespace platform::sdl
