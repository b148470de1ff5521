#include "screens/results_screen.h"

namespace screens {

using console::Ending;

void ShowResults(console::TextConsole& con, core::Model& m, core::MenuState& menu,
                 const std::function<void()>& summaryShown) {
  // The run's display stays on the screen while the tune plays.
  con.PlayTune("cac");
  // Both kinds of run come back by way of the 640 x 200 mode, which gives the text mode its
  // 80 columns (the picture run leaves 40).
  con.SetScreenMode(machine::ScreenMode::Graphics640);
  con.SetScreenMode(machine::ScreenMode::Text);
  con.ClearScreen();
  // The filling pressure of the run's last slot, with the bare compliances.
  m.MCFP = core::MeanFillingPressure(m, m.currentSlot());
  if (summaryShown) summaryShown();
  for (;;) {
    RedrawResults(con, m);
    MenuOutcome outcome;
    do {
      ShowParameterRows(con, m, menu);
      AskMenuChoice(con, menu);
      outcome = ApplyMenuChoice(con, m, menu);
      if (outcome == MenuOutcome::Calculate) return;
    } while (outcome == MenuOutcome::Menu);
  }
}

void RedrawResults(console::TextConsole& con, core::Model& m) {
  ShowSummaryRows(con, m);
  // The OLD unstressed volume is the one of the previous drawing of the summary.
  m.old.VU = m.p.VU;
}

void AskMenuChoice(console::TextConsole& con, core::MenuState& menu) {
  con.MoveCursor(23, 1, console::Cursor::Shown);
  con.WriteText(BlankLine, Ending::Stay);
  con.MoveCursor(23, 1, console::Cursor::Shown);
  menu.MenuChoice = con.ReadNumber(MenuPrompt);
  // The answer's line end left the cursor on row 24; the question and answer go from row 23.
  con.MoveCursor(23, 1, console::Cursor::Shown);
  con.WriteText(BlankLine, Ending::Stay);
  con.MoveCursor(23, 1, console::Cursor::Shown);
}

}  // namespace screens
