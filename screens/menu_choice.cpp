#include "reflex/reflex_editor.h"
#include "screens/menu_items.h"
#include "screens/results_screen.h"

namespace screens {

namespace {

// The three steps of the loop: off, open (the typed receptor pressures), closed (the model's own).
core::LoopMode NextLoopMode(core::LoopMode mode) {
  using core::LoopMode;
  if (mode == LoopMode::Off) return LoopMode::Open;
  if (mode == LoopMode::Open) return LoopMode::Closed;
  return LoopMode::Off;
}

// MenuChoice names item k only when it is exactly that whole number: 2.5 names none.
bool Chose(const core::MenuState& menu, int k) { return menu.MenuChoice == static_cast<core::Real>(k); }

}  // namespace

MenuOutcome ApplyMenuChoice(console::TextConsole& con, core::Model& m, core::MenuState& menu) {
  if (Chose(menu, item::Calculate)) return MenuOutcome::Calculate;
  if (Chose(menu, item::ReflexTable)) {
    reflex::RunReflexEditor(con, m.reflex);
    return MenuOutcome::Redraw;
  }
  if (Chose(menu, item::Continuous)) {
    using core::ContinuousMode;
    menu.continuous = menu.continuous == ContinuousMode::On ? ContinuousMode::Off : ContinuousMode::On;
    return MenuOutcome::Menu;
  }
  // Items 1 to 25 ask for their value at row 23, column 1, where the cursor waits, and take any
  // number given.
  for (int k = item::FirstParameter; k <= item::LastParameter; ++k) {
    if (Chose(menu, k)) {
      const ParameterItem& item = ParameterItems[static_cast<std::size_t>(k - item::FirstParameter)];
      const core::Real answer = con.ReadNumber(item.prompt);
      item.value(m) = answer;
      return MenuOutcome::Menu;
    }
  }
  for (int k = item::FirstReceptor; k <= item::LastReceptor; ++k) {
    if (Chose(menu, k)) {
      const ReceptorItem& item = ReceptorItems[static_cast<std::size_t>(k - item::FirstReceptor)];
      const core::Real answer = con.ReadNumber(item.prompt);
      m.receptorInputs[static_cast<std::size_t>(item.row)] = answer;
      return MenuOutcome::Menu;
    }
  }
  if (Chose(menu, item::Loop)) {
    menu.loop = NextLoopMode(menu.loop);
  } else if (Chose(menu, item::Display)) {
    using core::DisplayMode;
    menu.display = menu.display == DisplayMode::Numbers ? DisplayMode::Picture : DisplayMode::Numbers;
  }
  // Any other number (27, above 30, negative, with a fraction) changes nothing.
  return MenuOutcome::Menu;
}

}  // namespace screens
