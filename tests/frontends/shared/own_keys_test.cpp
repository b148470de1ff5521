#include <gtest/gtest.h>

#include <set>

#include "frontends/shared/own_keys.h"

namespace {

// The front-ends' own keys are function keys the program is never given, each its own; a key
// with a character is always the program's.
TEST(OwnKeys, AreFunctionKeysOfTheirOwn) {
  std::set<std::uint8_t> scans;
  for (const frontends::OwnKeyEntry& e : frontends::OwnKeys()) {
    EXPECT_TRUE(scans.insert(e.scan).second) << e.name;
    EXPECT_EQ(frontends::OwnKeyOf(machine::Key{0, e.scan}), e.key);
    EXPECT_EQ(&frontends::EntryOf(e.key), &e);
  }
  EXPECT_EQ(frontends::EntryOf(frontends::OwnKey::ToggleChart).name, "F3");
  EXPECT_EQ(frontends::OwnKeyOf(machine::Key{0, machine::scan::F1 + 2}), frontends::OwnKey::ToggleChart);
  EXPECT_FALSE(frontends::OwnKeyOf(machine::Key{'=', machine::scan::F1 + 2}));
  EXPECT_FALSE(frontends::OwnKeyOf(machine::Key{0, machine::scan::Up}));
}

}  // namespace
