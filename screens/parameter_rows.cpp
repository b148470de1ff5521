#include <cstddef>

#include "screens/menu_items.h"
#include "screens/results_screen.h"

namespace screens {

using console::Ending;

void ShowParameterRows(console::TextConsole& con, core::Model& m) {
  con.MoveCursor(7, 1, console::Cursor::Hidden);
  for (std::size_t i = 0; i < ParameterItems.size(); ++i) {
    const ParameterItem& item = ParameterItems[i];
    const core::Real value = item.value(m);
    const core::Real factor = m.F[static_cast<std::size_t>(item.factor)];
    // Each row writes where the one before left the cursor: a field wider than its picture
    // pushes the rest of the row, and the rows below, onward.
    con.WriteText(item.label, Ending::Stay);
    con.WriteFormatted("####.####", {value, m.reference[i + 1], factor, value * factor},
                       Ending::Stay);

    const int row = static_cast<int>(i) + 7;
    if (row == 7) {
      con.WriteText("    RECEPTOR PRESSURE", Ending::NewLine);
    } else if (row <= 16) {
      const ReceptorItem& receptor = ReceptorItems[i - 1];
      con.WriteText(receptor.label, Ending::Stay);
      con.WriteFormatted("###", {m.receptorInputs[static_cast<std::size_t>(receptor.row)]},
                         Ending::NewLine);
    } else if (row == 17) {
      con.WriteText("  26. LOOP ", Ending::Stay);
      con.WriteText(m.LoopMode, Ending::NewLine);
    } else if (row == 18) {
      con.LineEnd();
    } else if (row == 19) {
      // No line end: the next 22-character label does not fit into the columns left, so the
      // fitting rule starts it on the next row.
      con.WriteText("   0. Calculate", Ending::Stay);
    } else if (row == 20) {
      con.WriteText("  28. Continuous ", Ending::Stay);
      con.WriteText(m.ContinuousMode, Ending::NewLine);
    } else if (row == 21) {
      // "Dipslay" is misspelled on purpose: kept as the program has always shown it.
      con.WriteText("  29. Dipslay ", Ending::Stay);
      con.WriteText(m.DisplayMode, Ending::Stay);
    } else {
      con.WriteText("  30. NEURO PARA", Ending::NewLine);
    }
  }
}

}  // namespace screens
