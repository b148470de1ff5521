#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "outputs/progress_line.h"
#include "outputs/results_table.h"

namespace {

using outputs::RunEnding;

TEST(ResultsTable, HowARunEnded) {
  struct Case {
    float n;
    const char* key;
    const char* continuous;
    RunEnding ending;
  };
  const Case cases[] = {
      {291, "S", "Y", RunEnding::StopKey},    {5, "s", "N", RunEnding::StopKey},
      {299, "", "N", RunEnding::LastSlot},    {299, "x", "N", RunEnding::LastSlot},  // no key is read at 299
      {103, "", "N", RunEnding::SteadyState}, {10, "+", "N", RunEnding::SteadyState},
  };
  for (const Case& c : cases) {
    core::Model m;
    m.N = c.n;
    m.PolledKey = c.key;
    m.ContinuousMode = c.continuous;
    EXPECT_EQ(outputs::HowRunEnded(m), c.ending) << c.n << " " << c.key;
  }
}

// The table gathers the rows of several sessions under one header.
TEST(ResultsTable, AppendsUnderOneHeader) {
  const std::string path = ::testing::TempDir() + "results_append.csv";
  std::remove(path.c_str());
  core::Model m;
  core::InitialiseModel(m);
  m.N = 1;
  m.PolledKey = "S";
  for (long run : {1, 2}) {
    outputs::ResultsTable table;
    std::string error;
    ASSERT_TRUE(table.open(path, error)) << error;
    table.add(m, run);
    EXPECT_TRUE(table.close(error)) << error;
  }
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, outputs::ResultsTable::Header);
  std::getline(in, line);
  EXPECT_EQ(line.substr(0, 13), "1,stop key,1,");
  EXPECT_EQ(line.substr(line.size() - 8), ",OFF,Y,P");
  std::getline(in, line);
  EXPECT_EQ(line.substr(0, 13), "2,stop key,1,");
  EXPECT_FALSE(std::getline(in, line));

  outputs::ResultsTable bad;
  std::string error;
  EXPECT_FALSE(bad.open("/nonexistent-dir/r.csv", error));
  EXPECT_EQ(error, "cannot write /nonexistent-dir/r.csv: No such file or directory");
}

// The progress line: silent for the first second, then one line rewritten in place, cleared at
// the end so that the terminal is left as it was.
TEST(ProgressLine, QuietAtFirstThenOneLineThenCleared) {
  std::FILE* out = std::tmpfile();
  ASSERT_TRUE(out);
  double now = 100.0;
  {
    outputs::ProgressLine line(out, [&] { return now; });
    now = 100.5;
    line.step(256);  // half a second: nothing yet
    EXPECT_EQ(std::ftell(out), 0);
    now = 101.5;
    line.step(257);  // the time is looked at only every 256 steps
    EXPECT_EQ(std::ftell(out), 0);
    line.step(512);
    now = 101.6;
    line.step(768);  // too soon after the last update
    now = 102.0;
    line.step(1024);
  }
  std::rewind(out);
  std::stringstream text;
  for (int c; (c = std::fgetc(out)) != EOF;) text << static_cast<char>(c);
  std::fclose(out);
  EXPECT_EQ(text.str(),
            "\rcirculus: 512 steps, 341 steps/s\033[K"
            "\rcirculus: 1024 steps, 1024 steps/s\033[K"
            "\r\033[K");
}

}  // namespace
