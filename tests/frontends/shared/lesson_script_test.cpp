#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "frontends/shared/key_script.h"
#include "frontends/shared/menu_item_names.h"

namespace {

using frontends::KeyScript;

KeyScript Parsed(const std::string& text) {
  std::string error;
  auto s = KeyScript::ParseFile(text, "l.keys", error);
  EXPECT_TRUE(s) << error;
  return s ? std::move(*s) : KeyScript{};
}

// The keys a script gives to blocking reads, as text, with the caption shown before each key
// ("[caption]") wherever it changed.
std::string PlayedForWait(KeyScript s) {
  std::string out;
  std::uint64_t told = 0;
  for (;;) {
    s.reachForWait();
    while (s.paused()) {
      out += "|";
      s.goOn();
      s.reachForWait();
    }
    if (s.captionCount() != told) {
      told = s.captionCount();
      out += "[" + s.caption() + "]";
    }
    auto k = s.nextForWait();
    if (!k) return out;
    out += k->code == 13 ? std::string("~") : std::string(1, static_cast<char>(k->code));
  }
}

TEST(LessonScript, MenuItemsByNameTypeTheirNumberAndEnter) {
  EXPECT_EQ(PlayedForWait(Parsed("{item stressed-volume}8{enter}{item C_SV}{item calculate}{item reflex-table}")),
            "1~8~11~0~30~");
  // Every item of the menu has one name and no number two; 27 is no item.
  std::set<std::string_view> names;
  std::set<int> numbers;
  for (const auto& item : frontends::MenuItemNames()) {
    EXPECT_TRUE(names.insert(item.name).second) << item.name;
    if (!item.alias.empty()) {
      EXPECT_TRUE(names.insert(item.alias).second) << item.alias;
    }
    EXPECT_TRUE(numbers.insert(item.number).second) << item.number;
    EXPECT_EQ(frontends::MenuItemNumber(item.name), item.number);
    EXPECT_EQ(frontends::MenuItemNameOf(item.number), item.name);
  }
  EXPECT_EQ(numbers.size(), 30u);
  EXPECT_FALSE(numbers.contains(27));
  EXPECT_EQ(*numbers.rbegin(), 30);
}

TEST(LessonScript, AnUnknownItemIsToldAtItsLineAndColumn) {
  std::string error;
  EXPECT_FALSE(KeyScript::ParseFile("# t\n1{enter}\n  {item stresed-volume}8{enter}\n", "l.keys", error));
  EXPECT_EQ(error.rfind("l.keys:3:3: no menu item is named 'stresed-volume'", 0), 0u) << error;
  for (const char* bad : {"{item}", "{item }", "{item 1}", "{item Stressed-Volume}"}) {
    EXPECT_FALSE(KeyScript::Parse(bad, error)) << bad;
  }
}

TEST(LessonScript, CaptionsStandBetweenKeysAndStayCommentsOtherwise) {
  // A caption's lines join until a key comes; one after keys on its line starts after them; an
  // empty one clears the caption; a plain comment between caption lines changes nothing.
  const KeyScript s = Parsed(
      "# Title\n"
      "#: Watch the\n"
      "# a note for the teacher\n"
      "#:   arterial pressure.\n"
      "ab{enter}   #: Now\n"
      "c #:\n"
      "d\n");
  EXPECT_EQ(s.title(), "Title");
  EXPECT_EQ(PlayedForWait(s), "[Watch the arterial pressure.]ab~[Now]c[]d");
  // A caption line first is no title.
  EXPECT_EQ(Parsed("#: caption\n# Title\na").title(), "Title");
}

TEST(LessonScript, PausesHoldBothPollsAndBlockingReads) {
  KeyScript s = Parsed("{idle 1}a{pause}{idle 1}b{wait}#: see\n{pause}c");
  EXPECT_FALSE(s.nextForPoll());
  EXPECT_EQ(s.nextForPoll()->code, 'a');
  // At the pause polls find nothing, however many, and nothing is used of the idle after it.
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(s.nextForPoll());
  EXPECT_TRUE(s.paused());
  EXPECT_FALSE(s.usedUp());
  s.goOn();
  EXPECT_FALSE(s.nextForPoll());
  EXPECT_EQ(s.nextForPoll()->code, 'b');
  // The blocking read releases the hold, passes the caption and stops at the second pause.
  EXPECT_FALSE(s.nextForWait());
  EXPECT_TRUE(s.paused());
  EXPECT_EQ(s.caption(), "see");
  s.goOn();
  EXPECT_EQ(s.nextForWait()->code, 'c');
  EXPECT_TRUE(s.usedUp());
}

TEST(LessonScript, TrailingCaptionsKeepTheLessonGoingUntilShown) {
  KeyScript s = Parsed("a{wait}\n#: what happened\n");
  EXPECT_EQ(s.nextForPoll()->code, 'a');
  EXPECT_FALSE(s.usedUp());
  s.reachForWait();
  EXPECT_EQ(s.caption(), "what happened");
  EXPECT_TRUE(s.usedUp());
}

TEST(LessonScript, AppendedCaptionsKeepTheirText) {
  KeyScript a = Parsed("#: one\na");
  a.append(Parsed("#: two\nb"));
  EXPECT_EQ(PlayedForWait(std::move(a)), "[one]a[two]b");
}

}  // namespace
