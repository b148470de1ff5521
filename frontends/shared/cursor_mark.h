#pragma once
#include "machine/adapter.h"
#include "machine/screen_render.h"

namespace frontends {

// Draws the text cursor into a rendered text screen: the scan lines cursorStartLine to
// cursorEndLine of its 8-line cell in the character colour, as the adapter shows it. A start
// line below the end line wraps round the cell, as on the adapter. Graphics modes show no
// cursor, nor does a hidden one.
void DrawCursorMark(machine::RgbImage& image, const machine::Adapter& adapter);

}  // namespace frontends
