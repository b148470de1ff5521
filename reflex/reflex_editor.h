#pragma once
#include "console/text_console.h"
#include "core/model_state.h"

namespace reflex {

// The receptor gain table on the 80-column screen, one entry changed per cycle of three
// questions; a row answer above 9 clears the screen and returns.
void RunReflexEditor(console::TextConsole& con, core::ReflexTable& table);

}  // namespace reflex
