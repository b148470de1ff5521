// PLACEHOLDER until the results screen lands.
#include "screens/results_screen.h"

namespace screens {

void ShowResults(console::TextConsole&, core::Model& m) { m.MenuChoice = 0; }

}  // namespace screens
