#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontends/shared/key_script.h"

namespace {

using machine::Key;
using frontends::KeyScript;

std::vector<Key> AllForWait(KeyScript s) {
  std::vector<Key> out;
  while (auto k = s.nextForWait()) out.push_back(*k);
  return out;
}

TEST(KeyScript, LiteralsAndNamedKeys) {
  std::string error;
  auto s = KeyScript::Parse("a{enter}{{{esc}{backspace}{tab}{ctrl-c}{ctrl-break}{up}{f1}{f10}", error);
  ASSERT_TRUE(s) << error;
  const std::vector<Key> expected = {{'a', 0},        {13, 0x1C},         {'{', 0},    {27, 0x01},
                                     {8, 0x0E},       {9, 0x0F},          machine::CtrlCKey,
                                     machine::CtrlBreakKey, {0, 0x48},   {0, 0x3B},   {0, 0x44}};
  EXPECT_EQ(AllForWait(*s), expected);
}

TEST(KeyScript, MalformedScriptsNameTheProblem) {
  for (const char* text : {"{enter", "{bogus}", "{idle}", "{idle x}", "{idle -1}", "{f11}", "{f0}", "{}"}) {
    std::string error;
    EXPECT_FALSE(KeyScript::Parse(text, error)) << text;
    EXPECT_NE(error.find("key script"), std::string::npos) << text;
  }
}

TEST(KeyScript, IdleStretchesDelayPollsButNotBlockingReads) {
  std::string error;
  auto s = KeyScript::Parse("{idle 2}x{idle 1}y", error);
  ASSERT_TRUE(s);
  KeyScript polls = *s;
  EXPECT_FALSE(polls.nextForPoll());
  EXPECT_FALSE(polls.nextForPoll());
  EXPECT_EQ(polls.nextForPoll(), (Key{'x', 0}));
  EXPECT_FALSE(polls.nextForPoll());
  EXPECT_EQ(polls.nextForPoll(), (Key{'y', 0}));
  EXPECT_TRUE(polls.usedUp());
  EXPECT_FALSE(polls.nextForPoll());

  KeyScript waits = *s;
  EXPECT_EQ(waits.nextForWait(), (Key{'x', 0}));
  EXPECT_EQ(waits.nextForWait(), (Key{'y', 0}));
  EXPECT_FALSE(waits.nextForWait());
}

}  // namespace
