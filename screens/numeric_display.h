#pragma once
#include "console/text_console.h"
#include "core/model_state.h"

namespace screens {

// Prepares the 80-column text screen for a numeric run: the header on the fixed row 25.
void ShowNumericHeader(console::TextConsole& con);
// Writes the row of slot N wherever the previous output left the cursor.
void ShowNumericStep(console::TextConsole& con, const core::Model& m);

}  // namespace screens
