#include <gtest/gtest.h>

#include <set>

#include "frontends/shared/own_keys.h"

namespace {

using frontends::FrontEnd;
using frontends::OwnKey;

// The front-ends' own keys are keys without a character, each its own, and a key with a
// character is always the program's.
TEST(OwnKeys, AreKeysWithoutACharacterEachItsOwn) {
  std::set<std::uint8_t> scans;
  std::set<std::string_view> names;
  for (const frontends::OwnKeyEntry& e : frontends::OwnKeys()) {
    EXPECT_TRUE(scans.insert(e.scan).second) << e.name;
    EXPECT_TRUE(names.insert(e.name).second) << e.name;
    EXPECT_EQ(frontends::OwnKeyOf(machine::Key{0, e.scan}), e.key);
    EXPECT_FALSE(frontends::OwnKeyOf(machine::Key{'a', e.scan})) << e.name;
    EXPECT_EQ(&frontends::EntryOf(e.key), &e);
    EXPECT_FALSE(e.does.empty()) << e.name;
    EXPECT_TRUE(e.worksIn(FrontEnd::Window)) << e.name << ": the window has every one";
  }
  // Enter itself (code 13 with the scan code Alt+Enter shares) stays the program's.
  EXPECT_FALSE(frontends::OwnKeyOf(machine::EnterKey));
  EXPECT_FALSE(frontends::OwnKeyOf(machine::Key{0, machine::scan::Up}));
  EXPECT_FALSE(frontends::OwnKeyOf(machine::Key{0, machine::scan::F1 + 4}));  // F5: the browser's
}

TEST(OwnKeys, SayWhereTheyWork) {
  const frontends::OwnKeyEntry& chart = frontends::EntryOf(OwnKey::ToggleChart);
  EXPECT_EQ(chart.name, "F3");
  EXPECT_EQ(chart.scan, machine::scan::F1 + 2);
  EXPECT_EQ(frontends::WhereText(chart), "window, terminal, page");
  EXPECT_EQ(frontends::WhereText(frontends::EntryOf(OwnKey::Help)), "window");
  EXPECT_EQ(frontends::WhereText(frontends::EntryOf(OwnKey::FullScreen)), "window, page");
  EXPECT_EQ(frontends::EntryOf(OwnKey::FullScreen).name, "Alt+Enter");
  EXPECT_FALSE(chart.worksIn(FrontEnd::Terminal) && !chart.worksIn(FrontEnd::Page));
}

}  // namespace
