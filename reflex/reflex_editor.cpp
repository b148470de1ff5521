// PLACEHOLDER until the editor lands: clears the screen, as the caller expects on return.
#include "reflex/reflex_editor.h"

namespace reflex {

void RunReflexEditor(console::TextConsole& con, core::Model&) { con.ClearScreen(); }

}  // namespace reflex
