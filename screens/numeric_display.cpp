// PLACEHOLDER until the numeric display lands.
#include "screens/numeric_display.h"

namespace screens {

void ShowNumericHeader(console::TextConsole&) {}
void ShowNumericStep(console::TextConsole&, const core::Model&) {}

}  // namespace screens
