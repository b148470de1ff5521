// PLACEHOLDER until the reflex lands.
#include "reflex/reflex_computation.h"

namespace reflex {

void UpdateReflexOpenLoop(console::TextConsole&, core::Model&) {}
void UpdateReflexClosedLoop(console::TextConsole&, core::Model&, core::Real) {}

}  // namespace reflex
