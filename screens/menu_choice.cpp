#include "reflex/reflex_editor.h"
#include "screens/menu_items.h"
#include "screens/results_screen.h"

namespace screens {

namespace {

// The three steps of the loop: off, open (the typed receptor pressures), closed (the model's own).
std::string NextLoopMode(const std::string& mode) {
  namespace loop = core::loop_mode;
  if (mode == loop::Off) return std::string(loop::Open);
  if (mode == loop::Open) return std::string(loop::Closed);
  return std::string(loop::Off);
}

// MenuChoice names item k only when it is exactly that whole number: 2.5 names none.
bool Chose(const core::Model& m, int k) { return m.MenuChoice == static_cast<core::Real>(k); }

}  // namespace

MenuOutcome ApplyMenuChoice(console::TextConsole& con, core::Model& m) {
  if (Chose(m, 0)) return MenuOutcome::Calculate;
  if (Chose(m, 30)) {
    reflex::RunReflexEditor(con, m);
    return MenuOutcome::Redraw;
  }
  if (Chose(m, 28)) {
    m.ContinuousMode = std::string(m.ContinuousMode == "Y" ? "N" : "Y");
    return MenuOutcome::Menu;
  }
  // Items 1 to 25 ask for their value at row 23, column 1, where the cursor waits, and take any
  // number given.
  for (int k = 1; k < FirstReceptorItem; ++k) {
    if (Chose(m, k)) {
      const ParameterItem& item = ParameterItems[static_cast<std::size_t>(k - 1)];
      const core::Real answer = con.ReadNumber(item.prompt);
      item.value(m) = answer;
      return MenuOutcome::Menu;
    }
  }
  for (int k = FirstReceptorItem; k <= 25; ++k) {
    if (Chose(m, k)) {
      const ReceptorItem& item = ReceptorItems[static_cast<std::size_t>(k - FirstReceptorItem)];
      const core::Real answer = con.ReadNumber(item.prompt);
      m.receptorInputs[static_cast<std::size_t>(item.row)] = answer;
      return MenuOutcome::Menu;
    }
  }
  if (Chose(m, 26)) {
    m.LoopMode = NextLoopMode(m.LoopMode);
  } else if (Chose(m, 29)) {
    m.DisplayMode = std::string(m.DisplayMode == "N" ? "P" : "N");
  }
  // Any other number (27, above 30, negative, with a fraction) changes nothing.
  return MenuOutcome::Menu;
}

}  // namespace screens
