/*
 * Checks the command line at two levels: ParseOptions is called directly on argument lists, and
 * the built program is started through RunCirculus, which takes its arguments as one string and
 * gives back the exit status. The recording tests pass a CSV path in the temporary directory,
 * require status 0, and only then read the file back with ReadLines. The two-run test relies on a
 * continuous run taking 299 steps, so that the step limit alone fixes how many rows the record
 * holds.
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
#include "tests/support/test_support.h"

namespace {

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
std::vector<std::string> ReadLines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(HeadlessProgram, ExitStatuses) {
  EXPECT_EQ(test_support::RunCirculus("--help").status, 0);
  EXPECT_EQ(test_support::RunCirculus("--headless --bogus").status, 2);
  EXPECT_EQ(test_support::RunCirculus("--headless --keys '{nope}'").status, 2);
  EXPECT_EQ(test_support::RunCirculus("--headless --max-steps").status, 2);
  // A record that cannot be opened is refused with status 2, like a malformed option. The limit of
  // one step keeps the run short should the path be accepted.
  EXPECT_EQ(test_support::RunCirculus("--headless --record /nonexistent-dir/r.csv --max-steps 1").status, 2);
}

TEST(HeadlessProgram, RecordsTwoContinuousRuns) {
  const std::string path = ::testing::TempDir() + "circulus_record.csv";
  ASSERT_EQ(test_support::RunCirculus("--headless --max-steps 598 --record " + path).status, 0);
  const std::vector<std::string> lines = ReadLines(path);
  // One header and 2 x 299 = 598 rows: step n of run 1 is lines[n], and step n of run 2 is
  // lines[299 + n]. The count is asserted because the indexes below reach 598.
  ASSERT_EQ(lines.size(), 599u);
  EXPECT_EQ(lines[0], "run,n,SAP,SVP,PAP,PVP,RAP,VPA,VPV,VSA,VSV,VPUL,VSYS,VS,RF,LF");
  EXPECT_EQ(lines[1].substr(0, 4), "1,1,");
  EXPECT_EQ(lines[299].substr(0, 6), "1,299,");
  EXPECT_EQ(lines[300].substr(0, 4), "2,1,");
  EXPECT_EQ(lines[598].substr(0, 6), "2,299,");
  // RF(1) = 242 and LF(1) = 140 exactly; every value reads back as the float it was.
  EXPECT_NE(lines[1].find(",242,140"), std::string::npos);
  // The third field is SAP, after run and n. Nine significant digits identify a float uniquely, so
  // reading the text as a float and printing it with %.9g must give back the same characters.
  std::stringstream fields(lines[1]);
  std::string field;
  std::getline(fields, field, ',');
  std::getline(fields, field, ',');
  std::getline(fields, field, ',');
  const float sap = std::strtof(field.c_str(), nullptr);
  char back[32];
  std::snprintf(back, sizeof back, "%.9g", static_cast<double>(sap));
  EXPECT_EQ(field, back);
}

TEST(HeadlessProgram, StepLimitOfZeroMakesNoStep) {
  const std::string path = ::testing::TempDir() + "circulus_no_step.csv";
  ASSERT_EQ(test_support::RunCirculus("--headless --max-steps 0 --record " + path).status, 0);
  const std::vector<std::string> lines = ReadLines(path);
  EXPECT_EQ(lines, std::vector<std::string>{"run,n,SAP,SVP,PAP,PVP,RAP,VPA,VPV,VSA,VSV,VPUL,VSYS,VS,RF,LF"});
}

}  // namespace
