#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

#include "console/text_console.h"
#include "core/model_state.h"
#include "machine/keyboard.h"

namespace picture {

// What a function key chose: a resistance (R), a capacity (C), an inotropy (I) or the volume
// (V); none before the first.
enum class Function : std::uint8_t { None, Resistance, Capacity, Inotropy, Volume };
// The answers to the dialogue's questions; none until asked.
enum class Circuit : std::uint8_t { None, Systemic, Pulmonary };
enum class Vessel : std::uint8_t { None, Arteries, Veins };
enum class Side : std::uint8_t { None, Right, Left };  // of the heart

// What the plus and minus keys change during a run, chosen by the function keys R, C, I and V.
// Kept for the whole program: a choice holds in later runs until the next function key.
struct AdjustmentChoice {
  Function AdjustFunction = Function::None;
  Circuit CircuitChoice = Circuit::None;
  Vessel VesselChoice = Vessel::None;
  Side SideChoice = Side::None;
  core::Real AdjustFactor = 0.0f;  // 1.05 or 0.95: the multiplier of the last plus or minus key
};

// The dialogue of a function key (one of R, C, I, V in either case) in rows 4 to 11, columns 1
// to 10. Each question waits for its answer; the run stands still meanwhile. Leaves the cursor
// behind "+ OR -   " on row 10.
void SelectAdjustment(console::TextConsole& con, machine::Key PolledKey, AdjustmentChoice& a);

// A plus or minus key ("+" or "=" up, "-" or "_" down): scales the chosen quantity by 5 % and
// shows its new value on row 11.
void ApplyAdjustment(console::TextConsole& con, core::Model& m, machine::Key PolledKey, AdjustmentChoice& a);

// What the plus and minus keys now scale, as the readout on row 11 names it ("RSA ", "VT ") and
// the value it shows there (for V the total stressed volume); none while nothing was chosen.
struct Readout {
  std::string_view label;
  core::Real value;
};
std::optional<Readout> ReadoutOf(core::Model& m, const AdjustmentChoice& a);

}  // namespace picture
