#include <cstddef>
#include <string_view>

#include "screens/menu_items.h"
#include "screens/results_screen.h"

namespace screens {

using console::Ending;

namespace {

// The flags as the menu shows them; the loop's three texts are six characters each.
std::string_view LoopText(core::LoopMode mode) {
  switch (mode) {
    case core::LoopMode::Off: return "OFF   ";
    case core::LoopMode::Open: return "OPEN  ";
    case core::LoopMode::Closed: return "CLOSED";
  }
  return "";
}

std::string_view ContinuousText(core::ContinuousMode mode) { return mode == core::ContinuousMode::On ? "Y" : "N"; }

std::string_view DisplayText(core::DisplayMode mode) { return mode == core::DisplayMode::Picture ? "P" : "N"; }

}  // namespace

void ShowParameterRows(console::TextConsole& con, core::Model& m, const core::MenuState& menu) {
  con.MoveCursor(7, 1, console::Cursor::Hidden);
  for (std::size_t i = 0; i < ParameterItems.size(); ++i) {
    const ParameterItem& item = ParameterItems[i];
    const core::Real value = item.value(m);
    const core::Real factor = m.F[static_cast<std::size_t>(item.factor)];
    // Each row writes where the one before left the cursor: a field wider than its picture
    // pushes the rest of the row, and the rows below, onward.
    con.WriteText(item.label, Ending::Stay);
    con.WriteFormatted("####.####", {value, menu.reference[i + 1], factor, value * factor}, Ending::Stay);

    const int row = static_cast<int>(i) + 7;
    if (row == 7) {
      con.WriteText("    RECEPTOR PRESSURE", Ending::NewLine);
    } else if (row <= 16) {
      const ReceptorItem& receptor = ReceptorItems[i - 1];
      con.WriteText(receptor.label, Ending::Stay);
      con.WriteFormatted("###", {m.receptorInputs[static_cast<std::size_t>(receptor.row)]}, Ending::NewLine);
    } else if (row == 17) {
      con.WriteText("  26. LOOP ", Ending::Stay);
      con.WriteText(LoopText(menu.loop), Ending::NewLine);
    } else if (row == 18) {
      con.LineEnd();
    } else if (row == 19) {
      // No line end: the next 22-character label does not fit into the columns left, so the
      // fitting rule starts it on the next row.
      con.WriteText("   0. Calculate", Ending::Stay);
    } else if (row == 20) {
      con.WriteText("  28. Continuous ", Ending::Stay);
      con.WriteText(ContinuousText(menu.continuous), Ending::NewLine);
    } else if (row == 21) {
      // "Dipslay" is misspelled on purpose: kept as the program has always shown it.
      con.WriteText("  29. Dipslay ", Ending::Stay);
      con.WriteText(DisplayText(menu.display), Ending::Stay);
    } else {
      con.WriteText("  30. NEURO PARA", Ending::NewLine);
    }
  }
}

}  // namespace screens
