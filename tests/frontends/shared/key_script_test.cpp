#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "frontends/shared/key_script.h"

namespace {

using frontends::KeyScript;
using machine::Key;

std::vector<Key> AllForWait(KeyScript s) {
  std::vector<Key> out;
  while (auto k = s.nextForWait()) out.push_back(*k);
  return out;
}

TEST(KeyScript, LiteralsAndNamedKeys) {
  std::string error;
  auto s = KeyScript::Parse("a{enter}{{{esc}{backspace}{tab}{ctrl-c}{ctrl-break}{up}{f1}{f10}", error);
  ASSERT_TRUE(s) << error;
  const std::vector<Key> expected = {{'a', 0},  {13, 0x1C}, {'{', 0},          {27, 0x01},
                                     {8, 0x0E}, {9, 0x0F},  machine::CtrlCKey, machine::CtrlBreakKey,
                                     {0, 0x48}, {0, 0x3B},  {0, 0x44}};
  EXPECT_EQ(AllForWait(*s), expected);
}

// Whatever key a session read, the script's spelling of it reads back as that key: a saved
// session plays again key for key.
TEST(KeyScript, EveryKeyIsSpelledSoThatItReadsBack) {
  const std::pair<Key, const char*> named[] = {
      {{'a', 0}, "a"},           {{'{', 0}, "{{"},
      {{'#', 0}, "{hash}"},      {{' ', 0}, "{space}"},
      {{0, 0x47}, "{home}"},     {{0, 0x51}, "{page-down}"},
      {{0, 0x44}, "{f10}"},      {machine::CtrlBreakKey, "{ctrl-break}"},
      {{1, 0}, "{key 1 0}"},     {{'a', 0x1E}, "{key 97 30}"},
      {{200, 0}, "{key 200 0}"}, {{0, 0x85}, "{key 0 133}"},
  };
  for (const auto& [key, spelt] : named) EXPECT_EQ(KeyScript::Spelling(key), spelt);
  std::string text;
  std::vector<Key> all;
  for (int code = 0; code < 256; ++code) {
    for (int scan : {0, 0x1C, 0x2E, 0x47, 0x85}) {
      all.push_back(Key{static_cast<std::uint8_t>(code), static_cast<std::uint8_t>(scan)});
      text += KeyScript::Spelling(all.back());
    }
  }
  std::string error;
  auto s = KeyScript::Parse(text, error);
  ASSERT_TRUE(s) << error;
  EXPECT_EQ(AllForWait(*s), all);
}

TEST(KeyScript, MalformedScriptsNameTheProblem) {
  for (const char* text : {"{enter", "{bogus}", "{idle}", "{idle x}", "{idle -1}", "{f11}", "{f0}", "{}", "{key 1}",
                           "{key 256 0}", "{key a b}"}) {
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

TEST(KeyScript, WaitHoldsPollsUntilTheProgramWaitsForAKey) {
  std::string error;
  auto s = KeyScript::Parse("a{wait}b{idle 1}c", error);
  ASSERT_TRUE(s) << error;
  EXPECT_EQ(s->nextForPoll(), (Key{'a', 0}));
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(s->nextForPoll());  // a run's polls eat nothing
  EXPECT_FALSE(s->usedUp());
  EXPECT_EQ(s->peekForWait(), (Key{'b', 0}));  // a look takes nothing
  EXPECT_EQ(s->nextForWait(), (Key{'b', 0}));  // the question takes the held key
  EXPECT_FALSE(s->nextForPoll());  // the idle stretch after it still counts
  EXPECT_EQ(s->nextForPoll(), (Key{'c', 0}));

  // A hold with no key after it is no key: the script is used up.
  auto end = KeyScript::Parse("{wait}", error);
  ASSERT_TRUE(end);
  EXPECT_TRUE(end->usedUp());
  EXPECT_FALSE(end->nextForWait());
}

TEST(KeyScript, FileLayoutIsNotKeys) {
  std::string error;
  const char* file =
      "# a lesson\n"
      "  {idle 2}S   # stop the run\r\n"
      "\t1{enter}\n"
      "a b{space}{hash}\n"
      "{enter}";
  auto fromFile = KeyScript::ParseFile(file, "l.keys", error);
  ASSERT_TRUE(fromFile) << error;
  auto fromText = KeyScript::Parse("{idle 2}S1{enter}a b #{enter}", error);
  ASSERT_TRUE(fromText) << error;
  KeyScript a = *fromFile, b = *fromText;
  for (int i = 0; i < 12; ++i) EXPECT_EQ(a.nextForPoll(), b.nextForPoll()) << i;
  EXPECT_TRUE(a.usedUp());
}

TEST(KeyScript, ALessonsTitleIsItsFirstCommentLine) {
  const std::pair<const char*, const char*> cases[] = {
      {"# Starling's law: more filling, more output.  \n# more\nS", "Starling's law: more filling, more output."},
      {"S  # stop the run\n\n  #  Haemorrhage\n", "Haemorrhage"},
      {"S{enter}", ""},
  };
  for (const auto& [text, title] : cases) {
    std::string error;
    auto s = KeyScript::ParseFile(text, "l.keys", error);
    ASSERT_TRUE(s) << error;
    EXPECT_EQ(s->title(), title) << text;
  }
  // A lesson played before the keys of --keys gives the title.
  std::string error;
  auto lesson = KeyScript::ParseFile("# Exercise\nS", "l.keys", error);
  auto keys = KeyScript::Parse("0{enter}", error);
  ASSERT_TRUE(lesson && keys);
  KeyScript none;
  none.append(*lesson);
  none.append(*keys);
  EXPECT_EQ(none.title(), "Exercise");
}

TEST(KeyScript, FileFaultsNameLineAndColumn) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"S\n  1{entr}\n", "l.keys:2:4: unknown key {entr}"},
      {"# {bogus}\n{idle x}", "l.keys:2:1: bad count in {idle x}"},
      {"ab\n{enter\n}", "l.keys:2:1: '{' is not closed (write {{ for a literal {)"},
      {"{idle 3 # a comment cuts the brace}", "l.keys:1:1: '{' is not closed (write {{ for a literal {)"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(KeyScript::ParseFile(c.text, "l.keys", error)) << c.text;
    EXPECT_EQ(error, c.error);
  }
  std::string error;
  EXPECT_FALSE(KeyScript::Load("/nonexistent/lesson.keys", error));
  EXPECT_EQ(error, "cannot read /nonexistent/lesson.keys: No such file or directory");
}

TEST(KeyScript, AppendedScriptPlaysAfter) {
  std::string error;
  auto s = KeyScript::Parse("a{wait}", error);
  auto t = KeyScript::Parse("b", error);
  ASSERT_TRUE(s && t);
  s->append(*t);
  EXPECT_EQ(AllForWait(*s), (std::vector<Key>{{'a', 0}, {'b', 0}}));
}

// A long lesson costs nothing per key. 200,000 lines of "{idle 1}S" read as the menu reads them
// (the next key's pace looked up, then a blocking read that passes the idle stretches by), with
// the run's polls between, take well under a tenth of a second of processor time; reads whose
// cost grew with the part of the script already played take half a minute. The bound is
// generous fiftyfold.
TEST(KeyScript, EachKeyCostsTheSameHoweverLongTheScript) {
  constexpr int Lines = 200000;
  std::string text;
  for (int i = 0; i < Lines; ++i) text += "{idle 1}S\n";
  std::string error;
  auto s = KeyScript::ParseFile(text, "many.keys", error);
  ASSERT_TRUE(s) << error;
  const std::clock_t start = std::clock();
  int keys = 0;
  for (int read = 0; !s->usedUp(); ++read) {
    EXPECT_EQ(s->typingDelayMs(), KeyScript::TypingMs);
    keys += s->nextForWait().has_value();
    if (read % 3 == 0) keys += s->nextForPoll().has_value();
  }
  const double seconds = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
  EXPECT_EQ(keys, Lines);
  EXPECT_LT(seconds, 5.0);
}

}  // namespace
