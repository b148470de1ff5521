#include "frontends/shared/waiting_for.h"

#include <string_view>

namespace frontends {

namespace {

// The characters of one row from `column` on, as last written (also on the picture screen).
std::string RowText(const machine::Adapter& a, int row, int column = 1) {
  std::string text;
  for (int c = column; c <= a.columns(); ++c) text += static_cast<char>(a.cell(row, c));
  return text;
}

bool Begins(std::string_view text, std::string_view start) { return text.substr(0, start.size()) == start; }

Waiting PromptOf(const machine::Adapter& a) {
  std::string row = RowText(a, a.cursorRow());
  row.erase(0, row.find_first_not_of(' '));
  if (Begins(row, "Input number of parameter to change")) return Waiting::Menu;
  for (std::string_view reflex : {"RECEPTOR AREA", "OUTPUT FACTOR", "NEW FACTOR NUMBER"}) {
    if (Begins(row, reflex)) return Waiting::ReflexTable;
  }
  return Waiting::Value;
}

}  // namespace

Waiting WaitingFor(const machine::Adapter& a) {
  if (a.cursorVisible()) return PromptOf(a);
  // The question's row keeps its prompt until the dialogue puts the picture's label back.
  const std::string row4 = RowText(a, 4);
  if (Begins(row4, "Sys Pul")) return Waiting::SysOrPul;
  if (Begins(row4, "Art or Ven")) return Waiting::ArtOrVen;
  if (Begins(row4, "R or L")) return Waiting::RightOrLeft;
  return Waiting::Run;
}

std::string KeyLegend(Waiting waiting) {
  switch (waiting) {
    case Waiting::Run: return "S stops; R C I V, then + or -, change by 5 %";
    case Waiting::SysOrPul: return "S systemic or P pulmonary";
    case Waiting::ArtOrVen: return "A arteries or V veins";
    case Waiting::RightOrLeft: return "R right or L left heart";
    case Waiting::Menu: return "a number and Enter: 0 runs, 1-25 change, 26 loop, 28 continuous, 29 display, 30 reflex";
    case Waiting::Value: return "the new value and Enter; Esc clears";
    case Waiting::ReflexTable: return "row, column, then the new gain, each with Enter; row 10 leaves";
  }
  return "";
}

std::vector<std::string> KeyHelp(Waiting waiting) {
  switch (waiting) {
    case Waiting::Run:
      return {"S          stop the run: the results and the menu follow",
              "R C I V    choose a resistance, capacity (compliance),",
              "           inotropy (Starling slope) or the volume",
              "+ or =     the chosen quantity up by 5 %",
              "- or _     the chosen quantity down by 5 %",
              "           (after R and C: S or P, then A or V; after I: R or L)"};
    case Waiting::SysOrPul:
      return {"S          the systemic circulation", "P          the pulmonary circulation",
              "           (S answers here: it does not stop the run)"};
    case Waiting::ArtOrVen: return {"A          the arteries", "V          the veins"};
    case Waiting::RightOrLeft: return {"R          the right heart", "L          the left heart"};
    case Waiting::Menu:
      return {"a number, then Enter:",
              "0          the next run, from the last state",
              "1 to 25    a new value (a parameter, the volume, a receptor)",
              "26         the reflex: OFF, OPEN, CLOSED",
              "28         continuous runs on or off",
              "29         picture or numbers",
              "30         the reflex gain table",
              "Ctrl+C     end the program"};
    case Waiting::Value:
      return {"the number, then Enter (empty: 0)", "Backspace  rub out a character", "Esc        clear the answer",
              "Ctrl+C     end the program"};
    case Waiting::ReflexTable:
      return {"a row (receptor 0 to 9) and Enter,", "a column (output 0 to 9) and Enter,",
              "then the new gain and Enter", "10         as the row: back to the results",
              "Ctrl+C     end the program"};
  }
  return {};
}

}  // namespace frontends
