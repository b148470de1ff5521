#pragma once
#include "console/text_console.h"
#include "core/model_state.h"

namespace screens {

// After a run that ended: the tune, the 80-column text screen, the OLD/NEW summary and the
// parameter menu; returns when the user chooses item 0.
void ShowResults(console::TextConsole& con, core::Model& m);

}  // namespace screens
