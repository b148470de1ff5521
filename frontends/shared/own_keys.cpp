#include "frontends/shared/own_keys.h"

#include <array>

namespace frontends {

namespace {

constexpr std::array<OwnKeyEntry, 1> Table = {{
    {OwnKey::ToggleChart, "F3", machine::scan::F1 + 2, "show or hide the chart"},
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

}  // namespace frontends
