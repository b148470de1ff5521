#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "core/menu_state.h"
#include "outputs/progress_line.h"
#include "outputs/results_table.h"

namespace {

using core::RunEnding;

// The row of one summary, written to a fresh table.
std::string OnlyRow(const std::string& name, const core::Model& m, const core::MenuState& menu,
                    RunEnding ending) {
  const std::string path = ::testing::TempDir() + name;
  std::remove(path.c_str());
  outputs::ResultsTable table;
  std::string error;
  EXPECT_TRUE(table.open(path, error)) << error;
  table.add(m, menu, 3, ending);
  EXPECT_TRUE(table.close(error)) << error;
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  std::getline(in, line);
  return line;
}

// The run's ending as the run control told it, and the menu's flags as the run had them.
TEST(ResultsTable, EndingAndFlagsAsTold) {
  struct Case {
    RunEnding ending;
    core::LoopMode loop;
    core::ContinuousMode continuous;
    core::DisplayMode display;
    const char* start;
    const char* end;
  };
  using core::ContinuousMode;
  using core::DisplayMode;
  using core::LoopMode;
  const Case cases[] = {
      {RunEnding::StopKey, LoopMode::Off, ContinuousMode::On, DisplayMode::Picture, "3,stop key,", ",OFF,Y,P"},
      {RunEnding::LastSlot, LoopMode::Open, ContinuousMode::Off, DisplayMode::Numbers, "3,slot 299,", ",OPEN,N,N"},
      {RunEnding::SteadyState, LoopMode::Closed, ContinuousMode::Off, DisplayMode::Picture, "3,steady state,", ",CLOSED,N,P"},
  };
  for (const Case& c : cases) {
    core::Model m;
    core::MenuState menu;
    core::InitialiseModel(m, menu);
    menu.loop = c.loop;
    menu.continuous = c.continuous;
    menu.display = c.display;
    const std::string row = OnlyRow("results_ending.csv", m, menu, c.ending);
    EXPECT_EQ(row.substr(0, std::string(c.start).size()), c.start);
    EXPECT_EQ(row.substr(row.size() - std::string(c.end).size()), c.end);
  }
}

// The table gathers the rows of several sessions under one header.
TEST(ResultsTable, AppendsUnderOneHeader) {
  const std::string path = ::testing::TempDir() + "results_append.csv";
  std::remove(path.c_str());
  core::Model m;
  core::MenuState menu;
  core::InitialiseModel(m, menu);
  m.N = 1;
  for (long run : {1, 2}) {
    outputs::ResultsTable table;
    std::string error;
    ASSERT_TRUE(table.open(path, error)) << error;
    table.add(m, menu, run, RunEnding::StopKey);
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
