#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "machine/keyboard.h"

namespace frontends {

// What a front-end does for itself, beside the simulated screen, on a key of its own.
enum class OwnKey : std::uint8_t { Help, Lessons, ToggleChart, Mute, FullScreen, Picture };

// The front-ends a key of their own works in.
enum class FrontEnd : std::uint8_t { Window = 1, Terminal = 2, Page = 4 };

// One key of the front-ends' own, the same in every front-end that has it: a key without a
// character (code 0), which the simulated program never reads (it takes characters only; the
// run's poll, the questions and the prompts pass over a key without one), so that taking it
// away changes nothing the program does.
struct OwnKeyEntry {
  OwnKey key;
  std::string_view name;  // as the help and the manual name it: "F3"
  std::uint8_t scan;  // the PC's scan code, which the front-ends already give the key as
  std::string_view does;  // "show or hide the chart"
  std::uint8_t where;  // the front-ends it works in, FrontEnd bits

  bool worksIn(FrontEnd f) const { return (where & static_cast<std::uint8_t>(f)) != 0; }
};

// Every key of the front-ends' own, in the order the help lists them.
std::span<const OwnKeyEntry> OwnKeys();
const OwnKeyEntry& EntryOf(OwnKey key);
// The front-end's own key that `k` is; none for a key the program is given.
std::optional<OwnKey> OwnKeyOf(machine::Key k);
// The front-ends it works in, as the help names them: "window, terminal, page".
std::string WhereText(const OwnKeyEntry& e);

}  // namespace frontends
