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
template <class Choice>
struct Answer {
  char key;
  std::string_view shown;
  Choice choice;
};

// The character of a key as a capital letter; 0 for a key without a character.
char Capital(machine::Key k) {
  const char c = static_cast<char>(k.code);
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Writes the prompt on row 4 and waits for one of the two answers, ignoring every other key
// while the prompt stays. Shows the answer's word at `row` and returns the answer's choice.
template <class Choice>
Choice AskQuestion(TextConsole& con, std::string_view prompt, Answer<Choice> first, Answer<Choice> second, int row) {
  WriteAt(con, PromptRow, prompt);
  for (;;) {
    const char c = Capital(con.WaitKey());
    if (c == 0) continue;  // cursor and function keys
    for (const Answer<Choice>& answer : {first, second}) {
      if (c == answer.key) {
        WriteAt(con, row, answer.shown);
        return answer.choice;
      }
    }
  }
}

// The run control hands over R, C, I and V only, in either case.
Function FunctionOfKey(char capital) {
  switch (capital) {
    case 'R': return Function::Resistance;
    case 'C': return Function::Capacity;
    case 'I': return Function::Inotropy;
    default: return Function::Volume;
  }
}

std::string_view FunctionName(Function f) {
  switch (f) {
    case Function::Resistance: return "Resistance";
    case Function::Capacity: return "Capacity  ";
    case Function::Inotropy: return "Inotropy  ";
    default: return "Volume    ";
  }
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
  const bool pulmonic = a.CircuitChoice == Circuit::Pulmonary;
  const bool systemic = a.CircuitChoice == Circuit::Systemic;
  const bool arteries = a.VesselChoice == Vessel::Arteries;
  const bool veins = a.VesselChoice == Vessel::Veins;
  switch (a.AdjustFunction) {
    case Function::None: return {};
    // The volume is that of the slot just computed, from which the next step starts.
    case Function::Volume: return {&m.s.VSV[m.currentSlot()], "VT ", true};
    case Function::Inotropy:
      if (a.SideChoice == Side::Right) return {&p.SlopeR, "MR ", false};
      if (a.SideChoice == Side::Left) return {&p.SlopeL, "ML ", false};
      return {};
    case Function::Capacity:
      if (pulmonic && arteries) return {&p.CPA, "CPA ", false};
      if (pulmonic && veins) return {&p.CPV, "CPV ", false};
      if (systemic && arteries) return {&p.CSA, "CSA ", false};
      if (systemic && veins) return {&p.CSV, "CSV ", false};
      return {};
    case Function::Resistance:
      if (systemic && arteries) return {&p.RSA, "RSA ", false};
      if (pulmonic && arteries) return {&p.RP, "RP  ", false};
      // The venous resistance is one, whichever circuit was answered.
      if (veins) return {&p.RV, "RV  ", true};
      return {};
  }
  return {};
}

}  // namespace

void SelectAdjustment(TextConsole& con, machine::Key PolledKey, AdjustmentChoice& a) {
  for (int row = PromptRow; row <= ReadoutRow; ++row) WriteAt(con, row, "          ");

  a.AdjustFunction = FunctionOfKey(Capital(PolledKey));
  WriteAt(con, FunctionRow, FunctionName(a.AdjustFunction));

  if (a.AdjustFunction == Function::Inotropy) {
    a.SideChoice =
        AskQuestion<Side>(con, "R or L    ", {'R', "Right", Side::Right}, {'L', "Left ", Side::Left}, FirstAnswerRow);
  } else if (a.AdjustFunction == Function::Resistance || a.AdjustFunction == Function::Capacity) {
    a.CircuitChoice = AskQuestion<Circuit>(con, "Sys Pul  ", {'S', "Systemic", Circuit::Systemic},
                                           {'P', "Pulmonic", Circuit::Pulmonary}, FirstAnswerRow);
    a.VesselChoice = AskQuestion<Vessel>(con, "Art or Ven", {'A', "Arteries", Vessel::Arteries},
                                         {'V', "Veins   ", Vessel::Veins}, SecondAnswerRow);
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
  if (a.AdjustFunction == Function::Volume) {
    core::ScaleVenousVolume(m, a.AdjustFactor);  // the slot's volume sums follow
  } else {
    *target.quantity = *target.quantity * a.AdjustFactor;
  }

  WriteAt(con, ReadoutRow, target.label);
  con.WriteFormatted("##.###", {ReadoutOf(m, a)->value}, target.lineEnd ? Ending::NewLine : Ending::Stay);
}

std::optional<Readout> ReadoutOf(core::Model& m, const AdjustmentChoice& a) {
  const Target target = ChosenQuantity(m, a);
  if (target.quantity == nullptr) return std::nullopt;
  if (a.AdjustFunction != Function::Volume) return Readout{target.label, *target.quantity};
  const core::ModelState& s = m.s;
  const std::size_t n = m.currentSlot();
  return Readout{target.label, ((s.VSV[n] + s.VSA[n]) + s.VPV[n]) + s.VPA[n]};
}

}  // namespace picture
