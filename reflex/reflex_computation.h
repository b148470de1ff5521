#pragma once
#include "console/text_console.h"
#include "core/model_state.h"

namespace reflex {

// Open loop: the receptors see the user's receptor inputs.
void UpdateReflexOpenLoop(console::TextConsole& con, core::Model& m);
// Closed loop: the receptors see slot N - 1 of the model, before the step rewrites it.
void UpdateReflexClosedLoop(console::TextConsole& con, core::Model& m, core::Real n);

}  // namespace reflex
