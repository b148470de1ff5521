#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "machine/keyboard.h"

namespace frontends {

// What a front-end does for itself, beside the simulated screen, on a key of its own.
enum class OwnKey : std::uint8_t { ToggleChart };

// One key of the front-ends' own, the same in every front-end: a function key that the
// simulated program never reads (it takes characters only; the run's poll and the questions
// pass over a key without one), so that taking it away changes nothing the program does.
struct OwnKeyEntry {
  OwnKey key;
  std::string_view name;  // as the help and the manual name it: "F3"
  std::uint8_t scan;  // the PC's scan code, which the front-ends already give the key as
  std::string_view does;  // "show or hide the chart"
};

// Every key of the front-ends' own.
std::span<const OwnKeyEntry> OwnKeys();
const OwnKeyEntry& EntryOf(OwnKey key);
// The front-end's own key that `k` is; none for a key the program is given.
std::optional<OwnKey> OwnKeyOf(machine::Key k);

}  // namespace frontends
