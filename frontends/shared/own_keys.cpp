#include "frontends/shared/own_keys.h"

#include <array>
#include <utility>

namespace frontends {

namespace {

// The PC's enhanced keyboard gives F12 as scan code 0x86 and Alt+Enter as Enter's scan code
// without its character, both with code 0.
constexpr std::uint8_t F12Scan = 0x86;
constexpr std::uint8_t AltEnterScan = 0x1C;

constexpr std::uint8_t In(FrontEnd a) { return static_cast<std::uint8_t>(a); }
constexpr std::uint8_t In(FrontEnd a, FrontEnd b) { return In(a) | In(b); }
constexpr std::uint8_t In(FrontEnd a, FrontEnd b, FrontEnd c) { return In(a, b) | In(c); }

constexpr FrontEnd W = FrontEnd::Window, T = FrontEnd::Terminal, P = FrontEnd::Page;

constexpr std::array<OwnKeyEntry, 6> Table = {{
    {OwnKey::Help, "F1", machine::scan::F1, "help: the keys of what the program waits for", In(W)},
    {OwnKey::Lessons, "F2", machine::scan::F1 + 1, "the lessons: choose one to play it", In(W)},
    {OwnKey::ToggleChart, "F3", machine::scan::F1 + 2, "show or hide the chart", In(W, T, P)},
    {OwnKey::Mute, "F4", machine::scan::F1 + 3, "sound off and on", In(W)},
    {OwnKey::FullScreen, "Alt+Enter", AltEnterScan, "full screen on and off", In(W, P)},
    {OwnKey::Picture, "F12", F12Scan, "save a PNG of the picture as shown", In(W, P)},
}};

}  // namespace

std::span<const OwnKeyEntry> OwnKeys() { return Table; }

const OwnKeyEntry& EntryOf(OwnKey key) {
  for (const OwnKeyEntry& e : Table) {
    if (e.key == key) return e;
  }
  return Table.front();
}

std::optional<OwnKey> OwnKeyOf(machine::Key k) {
  if (k.code != 0) return std::nullopt;
  for (const OwnKeyEntry& e : Table) {
    if (e.scan == k.scan) return e.key;
  }
  return std::nullopt;
}

std::string WhereText(const OwnKeyEntry& e) {
  std::string text;
  for (const auto& [f, name] : {std::pair{W, "window"}, std::pair{T, "terminal"}, std::pair{P, "page"}}) {
    if (!e.worksIn(f)) continue;
    if (!text.empty()) text += ", ";
    text += name;
  }
  return text;
}

}  // namespace frontends
