#pragma once
#include <string>

#include "frontends/shared/device.h"

namespace frontends::terminal {

// The rows under the simulated screen that a terminal taller than it gives a lesson's caption:
// up to three, none when it has no row to spare (the screen keeps its 25 rows whole).
int CaptionRows(int rows, bool captioned);

// The bytes that write CAPTION into the last `count` rows of a terminal `columns` wide and
// `rows` high, each row cleared first, the note of a pause in bold; the cursor is put back where
// it was. Only printable ASCII of the caption reaches the terminal.
std::string CaptionRowsText(const LessonCaption& caption, int columns, int rows, int count);

}  // namespace frontends::terminal
