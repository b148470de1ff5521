#pragma once
#include <functional>
#include <string_view>

#include "console/text_console.h"
#include "core/menu_state.h"
#include "core/model_state.h"

namespace screens {

// Blanks the first 70 columns of the input row 23 around each question.
inline constexpr std::string_view BlankLine = "                                                                      ";

// After a run that ended: the tune, the 80-column text screen, the OLD/NEW summary and the
// parameter menu; returns when the user chooses item 0 (MenuChoice = 0). `summaryShown` is
// told once, when the summary's values are settled and before the menu can change anything:
// the OLD and NEW rows as the screen shows them, the parameters as the run had them.
void ShowResults(console::TextConsole& con, core::Model& m, core::MenuState& menu,
                 const std::function<void()>& summaryShown = {});

// The summary rows 1 to 6, then the OLD unstressed volume taken for the next drawing.
void RedrawResults(console::TextConsole& con, core::Model& m);
// Rows 1 to 6: the last Calculate's values (OLD) beside the last slot of the run (NEW).
void ShowSummaryRows(console::TextConsole& con, const core::Model& m);
// Rows 7 to 22: the 16 parameter items and, from column 59, the items 17 to 30.
void ShowParameterRows(console::TextConsole& con, core::Model& m, const core::MenuState& menu);
// The question of the item number, from column 1 of row 23.
inline constexpr std::string_view MenuPrompt = "Input number of parameter to change ";
// The item number, asked on row 23 into MenuChoice.
void AskMenuChoice(console::TextConsole& con, core::MenuState& menu);

// What the menu does after an item.
enum class MenuOutcome {
  Calculate,  // item 0: leave the results screen for the next run
  Redraw,  // the reflex table editor left an empty screen: draw everything again
  Menu,  // anything else: the parameter rows again and the next question
};
// Carries out the item that MenuChoice names; only whole numbers 0 to 26 and 28 to 30 do
// anything.
MenuOutcome ApplyMenuChoice(console::TextConsole& con, core::Model& m, core::MenuState& menu);

}  // namespace screens
