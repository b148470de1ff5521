/*
 * Checks key scripts and option parsing in-process, then runs the built program through the shell
 * and judges it by its exit status and the CSV it writes. The script tests drain a parsed script
 * through its two ways of reading, one for blocking waits and one for polls. The program tests
 * share a pair of helpers, one that turns a command line into an exit status and one that loads a
 * file as lines; the recording tests must run the program before reading, since that run writes
 * the file.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/options.h"
#include "platform/headless/key_script.h"

namespace {

using platform::Key;
using platform::headless::KeyScript;

// Takes the script by value, so draining it leaves the caller's script at its start.
std::vector<Key> AllForWait(KeyScript s) {
  std::vector<Key> out;
  while (auto k = s.nextForWait()) out.push_back(*k);
  return out;
}

TEST(KeyScript, LiteralsAndNamedKeys) {
  std::string error;
  // After {enter}, the three braces split from the left: "{{" is one literal brace key and the
  // third opens {esc}.
  auto s = KeyScript::Parse("a{enter}{{{esc}{backspace}{tab}{ctrl-c}{ctrl-break}{up}{f1}{f10}", error);
  ASSERT_TRUE(s) << error;
  const std::vector<Key> expected = {{'a', 0},        {13, 0x1C},         {'{', 0},    {27, 0x01},
                                     {8, 0x0E},       {9, 0x0F},          platform::CtrlCKey,
                                     platform::CtrlBreakKey, {0, 0x48},   {0, 0x3B},   {0, 0x44}};
  EXPECT_EQ(AllForWait(*s), expected);
}

TEST(KeyScript, MalformedScriptsNameTheProblem) {
  for (const char* text : {"{enter", "{bogus}", "{idle}", "{idle x}", "{idle -1}", "{f11}", "{f0}", "{}"}) {
    // A fresh string for each text, so a message left by the previous one cannot satisfy the check
    // below.
    std::string error;
    EXPECT_FALSE(KeyScript::Parse(text, error)) << text;
    EXPECT_NE(error.find("key script"), std::string::npos) << text;
  }
}

TEST(KeyScript, IdleStretchesDelayPollsButNotBlockingReads) {
  std::string error;
  auto s = KeyScript::Parse("{idle 2}x{idle 1}y", error);
  ASSERT_TRUE(s);
  // Polls and waits each read their own copy, because taking keys advances a script. Here {idle 2}
  // uses up two polls and the third gives x.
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

TEST(Options, FaultsAreNamed) {
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  const Case cases[] = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"--headless", "--keys"}, "--keys needs a value"},
      {{"--headless", "--max-steps", "ten"}, "--max-steps needs a whole number, not 'ten'"},
      {{"--headless", "--max-steps", "-1"}, "--max-steps needs a whole number, not '-1'"},
      {{"--screen", "x.txt"}, "--screen is for --headless runs"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(app::ParseOptions(c.args, error));
    EXPECT_EQ(error, c.error);
  }
  std::string error;
  auto o = app::ParseOptions({"--headless", "--keys", "S", "--max-steps", "598", "--record", "r.csv"}, error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->frontEnd, app::FrontEndChoice::Headless);
  EXPECT_EQ(*o->maxSteps, 598u);
  EXPECT_EQ(*o->keys, "S");
}

// The binary itself: its exit statuses and the CSV of the first two continuous runs.
int RunCirculus(const std::string& args) {
  const std::string cmd = std::string(CIRCULUS_BINARY) + " " + args + " >/dev/null 2>&1";
  const int status = std::system(cmd.c_str());
  // The exit code means something only after a normal exit; otherwise -1 is returned, which no
  // status from 0 to 255 can equal.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::string> ReadLines(const std::string& path) {
  // A file that cannot be opened yields no lines, not an error, so callers check the count before
  // indexing.
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(HeadlessProgram, ExitStatuses) {
  EXPECT_EQ(RunCirculus("--help"), 0);
  EXPECT_EQ(RunCirculus("--headless --bogus"), 2);
  EXPECT_EQ(RunCirculus("--headless --keys '{nope}'"), 2);
  EXPECT_EQ(RunCirculus("--headless --max-steps"), 2);
  EXPECT_EQ(RunCirculus("--headless --record /nonexistent-dir/r.csv --max-steps 1"), 2);
}

TEST(HeadlessProgram, RecordsTwoContinuousRuns) {
  const std::string path = ::testing::TempDir() + "circulus_record.csv";
  // 598 steps are two runs of 299, so with the header the file has 599 lines, and step n of run r
  // is at index (r - 1) * 299 + n: run 2 starts at 300.
  ASSERT_EQ(RunCirculus("--headless --max-steps 598 --record " + path), 0);
  const std::vector<std::string> lines = ReadLines(path);
  ASSERT_EQ(lines.size(), 599u);
  EXPECT_EQ(lines[0], "run,n,SAP,SVP,PAP,PVP,RAP,VPA,VPV,VSA,VSV,VPUL,VSYS,VS,RF,LF");
  EXPECT_EQ(lines[1].substr(0, 4), "1,1,");
  EXPECT_EQ(lines[299].substr(0, 6), "1,299,");
  EXPECT_EQ(lines[300].substr(0, 4), "2,1,");
  EXPECT_EQ(lines[598].substr(0, 6), "2,299,");
  // RF(1) = 242 and LF(1) = 140 exactly; every value reads back as the float it was.
  EXPECT_NE(lines[1].find(",242,140"), std::string::npos);
  std::stringstream fields(lines[1]);
  std::string field;
  std::getline(fields, field, ',');
  std::getline(fields, field, ',');
  // The third read leaves SAP in the field, after run and n.
  std::getline(fields, field, ',');
  const float sap = std::strtof(field.c_str(), nullptr);
  char back[32];
  // Nine significant digits are enough to bring any float back exactly. Comparing text also pins
  // the format: the same value spelt with other digits would fail.
  std::snprintf(back, sizeof back, "%.9g", static_cast<double>(sap));
  EXPECT_EQ(field, back);
}

TEST(HeadlessProgram, StepLimitOfZeroMakesNoStep) {
  const std::string path = ::testing::TempDir() + "circulus_no_step.csv";
  ASSERT_EQ(RunCirculus("--headless --max-steps 0 --record " + path), 0);
  const std::vector<std::string> lines = ReadLines(path);
  // Even with no step made, the file must exist and hold its header alone.
  EXPECT_EQ(lines, std::vector<std::string>{"run,n,SAP,SVP,PAP,PVP,RAP,VPA,VPV,VSA,VSV,VPUL,VSYS,VS,RF,LF"});
}

}  // namespace
