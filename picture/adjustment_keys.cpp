#include "picture/adjustment_keys.h"

#include <string_view>

#include "core/stressed_volume.h"

namespace picture {

namespace {

using console::Ending;
using console::TextConsole;
using core::Real;

// The dialogue's area: rows 4 to 11, columns 1 to 10, the same on the 40-column picture and on
// the 80-column numeric screen.
constexpr int PromptRow = 4;
constexpr int FunctionRow = 6;
constexpr int FirstAnswerRow = 7;
constexpr int SecondAnswerRow = 8;
constexpr int PlusMinusRow = 10;
constexpr int ReadoutRow = 11;

void WriteAt(TextConsole& con, int row, std::string_view text, Ending ending = Ending::Stay) {
  con.MoveCursor(row, 1, console::Cursor::Hidden);
  con.WriteText(text, ending);
}

// One of the two answers of a question; a small letter counts as its capital.
struct Answer {
  char key;
  std::string_view shown;
};

// The character of a key as a capital letter; 0 for a key without a character.
char Capital(machine::Key k) {
  const char c = static_cast<char>(k.code);
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Writes the prompt on row 4 and waits for one of the two answers, ignoring every other key
// while the prompt stays. Shows the answer's word at `row` and returns the answer's capital.
std::string AskQuestion(TextConsole& con, std::string_view prompt, Answer first, Answer second,
                        int row) {
  WriteAt(con, PromptRow, prompt);
  for (;;) {
    const char c = Capital(con.WaitKey());
    if (c == 0) continue;  // cursor and function keys
    for (const Answer& answer : {first, second}) {
      if (c == answer.key) {
        WriteAt(con, row, answer.shown);
        return std::string(1, c);
      }
    }
  }
}

std::string_view FunctionName(const std::string& function) {
  if (function == "R") return "Resistance";
  if (function == "C") return "Capacity  ";
  if (function == "I") return "Inotropy  ";
  return "Volume    ";
}

// The quantity that the current choice scales, with its readout label and whether the readout
// ends its line; none while nothing was chosen.
struct Target {
  Real* quantity = nullptr;
  std::string_view label;
  bool lineEnd = false;
};

Target ChosenQuantity(core::Model& m, const AdjustmentChoice& a) {
  core::ParameterTable& p = m.p;
  const std::string& f = a.AdjustFunction;
  const std::string& circuit = a.CircuitChoice;
  const std::string& vessel = a.VesselChoice;
  // The volume is that of the slot just computed, from which the next step starts.
  if (f == "V") return {&m.s.VSV[m.currentSlot()], "VT ", true};
  if (f == "I" && a.SideChoice == "R") return {&p.SlopeR, "MR ", false};
  if (f == "I" && a.SideChoice == "L") return {&p.SlopeL, "ML ", false};
  if (f == "C" && circuit == "P" && vessel == "A") return {&p.CPA, "CPA ", false};
  if (f == "C" && circuit == "P" && vessel == "V") return {&p.CPV, "CPV ", false};
  if (f == "C" && circuit == "S" && vessel == "A") return {&p.CSA, "CSA ", false};
  if (f == "C" && circuit == "S" && vessel == "V") return {&p.CSV, "CSV ", false};
  if (f == "R" && circuit == "S" && vessel == "A") return {&p.RSA, "RSA ", false};
  if (f == "R" && circuit == "P" && vessel == "A") return {&p.RP, "RP  ", false};
  // The venous resistance is one, whichever circuit was answered.
  if (f == "R" && vessel == "V") return {&p.RV, "RV  ", true};
  return {};
}

}  // namespace

void SelectAdjustment(TextConsole& con, machine::Key PolledKey, AdjustmentChoice& a) {
  for (int row = PromptRow; row <= ReadoutRow; ++row) WriteAt(con, row, "          ");

  const std::string function(1, Capital(PolledKey));
  a.AdjustFunction = function;
  WriteAt(con, FunctionRow, FunctionName(function));

  if (function == "I") {
    a.SideChoice = AskQuestion(con, "R or L    ", {'R', "Right"}, {'L', "Left "}, FirstAnswerRow);
  } else if (function == "R" || function == "C") {
    a.CircuitChoice =
        AskQuestion(con, "Sys Pul  ", {'S', "Systemic"}, {'P', "Pulmonic"}, FirstAnswerRow);
    a.VesselChoice =
        AskQuestion(con, "Art or Ven", {'A', "Arteries"}, {'V', "Veins   "}, SecondAnswerRow);
  }

  // Puts the picture's label back over the last prompt.
  WriteAt(con, PromptRow, "Rs,Cp,In,V", Ending::NewLine);
  WriteAt(con, PlusMinusRow, "+ OR -   ");
}

void ApplyAdjustment(TextConsole& con, core::Model& m, machine::Key PolledKey, AdjustmentChoice& a) {
  // "=" and "_" are "+" and "-" without the shift key.
  const bool increase = PolledKey.code == '+' || PolledKey.code == '=';
  WriteAt(con, ReadoutRow, increase ? "Increase" : "Decrease");
  a.AdjustFactor = increase ? 1.05f : 0.95f;

  const Target target = ChosenQuantity(m, a);
  if (target.quantity == nullptr) return;
  if (a.AdjustFunction == "V") {
    core::ScaleVenousVolume(m, a.AdjustFactor);  // the slot's volume sums follow
  } else {
    *target.quantity = *target.quantity * a.AdjustFactor;
  }

  Real shown = *target.quantity;
  if (a.AdjustFunction == "V") {
    const core::ModelState& s = m.s;
    const std::size_t n = m.currentSlot();
    shown = ((s.VSV[n] + s.VSA[n]) + s.VPV[n]) + s.VPA[n];
  }
  WriteAt(con, ReadoutRow, target.label);
  con.WriteFormatted("##.###", {shown}, target.lineEnd ? Ending::NewLine : Ending::Stay);
}

}  // namespace picture
