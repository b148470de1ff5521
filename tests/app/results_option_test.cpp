#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace {

std::vector<std::string> Split(const std::string& line, char by) {
  std::vector<std::string> out;
  std::stringstream s(line);
  for (std::string f; std::getline(s, f, by);) out.push_back(f);
  return out;
}

std::vector<std::vector<std::string>> ReadTable(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::vector<std::string>> rows;
  for (std::string line; std::getline(in, line);) rows.push_back(Split(line, ','));
  return rows;
}

// The numbers of one summary row of a screen ("OLD    92.97     1.49 ...").
std::vector<double> ScreenNumbers(const std::string& row) {
  std::vector<double> out;
  std::stringstream s(row.substr(3));
  for (double v; s >> v;) out.push_back(v);
  return out;
}

// The haemorrhage lesson: one row per results screen, and the last row holds what the golden
// screen of that lesson shows.
TEST(ResultsOption, OneRowPerSummaryAsTheScreenShowsIt) {
  const std::string path = ::testing::TempDir() + "results_lesson.csv";
  std::remove(path.c_str());
  const std::string src = CIRCULUS_SOURCE_DIR;
  ASSERT_EQ(test_support::RunCirculus("--headless --keys-file " + src + "/examples/haemorrhage.keys --results " + path)
                .status,
            0);
  const auto rows = ReadTable(path);
  ASSERT_EQ(rows.size(), 5u);
  const std::vector<std::string>& header = rows[0];
  auto col = [&](const std::string& name) {
    for (std::size_t i = 0; i < header.size(); ++i) {
      if (header[i] == name) return i;
    }
    ADD_FAILURE() << "no column " << name;
    return std::size_t{0};
  };
  for (std::size_t r = 1; r <= 4; ++r) {
    ASSERT_EQ(rows[r].size(), header.size());
    EXPECT_EQ(rows[r][col("run")], std::to_string(r));
    EXPECT_EQ(rows[r][col("ending")], "stop key");
    EXPECT_EQ(rows[r][col("iterations")], "291");
    EXPECT_EQ(rows[r][col("lesson")], "haemorrhage.keys");
    EXPECT_EQ(rows[r][col("session")], rows[1][col("session")]);
  }
  EXPECT_EQ(rows[1][col("old_SAP")], "");  // nothing came before the first run
  EXPECT_EQ(rows[2][col("reflex_loop")], "OFF");
  EXPECT_EQ(rows[4][col("reflex_loop")], "CLOSED");
  // The reflex's factors and what they make of the parameters, as the menu's columns show them.
  EXPECT_EQ(rows[2][col("factor_R_SA")], "1");
  EXPECT_NEAR(std::stod(rows[4][col("factor_R_SA")]), 1.24, 0.005);
  EXPECT_NEAR(std::stod(rows[4][col("effective_right_slope")]), 60 * std::stod(rows[4][col("factor_contractility")]),
              1e-4);

  std::ifstream golden(src + "/tests/golden/lesson_haemorrhage.screen");
  std::vector<std::string> screen;
  for (std::string line; std::getline(golden, line);) screen.push_back(line);
  ASSERT_GE(screen.size(), 6u);
  const char* const pressureNames[] = {"SAP", "SVP", "PAP", "PVP", "RF", "LF", "RAP"};
  const char* const volumeNames[] = {"VS", "VPA", "VPV", "VSA", "VSV", "VU", "MCFP"};
  const struct {
    int screenRow;
    const char* prefix;
    const char* const* names;
  } parts[] = {{1, "old_", pressureNames},
               {2, "new_", pressureNames},
               {4, "old_", volumeNames},
               {5, "new_", volumeNames}};
  for (const auto& part : parts) {
    const std::vector<double> shown = ScreenNumbers(screen[static_cast<std::size_t>(part.screenRow)]);
    ASSERT_GE(shown.size(), 7u);
    for (int i = 0; i < 7; ++i) {
      const std::string name = std::string(part.prefix) + part.names[i];
      EXPECT_NEAR(std::stod(rows[4][col(name)]), shown[static_cast<std::size_t>(i)], 0.0051) << name;
    }
  }
  EXPECT_EQ(rows[4][col("R_SA")], "1");

  // The lesson's claim: with the loop closed the arterial pressure falls less.
  auto fall = [&](std::size_t r) { return std::stod(rows[r][col("old_SAP")]) - std::stod(rows[r][col("new_SAP")]); };
  EXPECT_GT(fall(2), 19.0);
  EXPECT_LT(fall(4), 12.0);
}

TEST(ResultsOption, EndingsAndAFileThatCannotBeWritten) {
  const std::string path = ::testing::TempDir() + "results_endings.csv";
  std::remove(path.c_str());
  // Continuous mode off: the second run ends by the steady-state tests.
  ASSERT_EQ(test_support::RunCirculus("--headless --keys 'S28{enter}0{enter}' --results " + path).status, 0);
  const auto rows = ReadTable(path);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[1][3] + " " + rows[1][4], "stop key 1");
  EXPECT_EQ(rows[2][3] + " " + rows[2][4], "steady state 102");
  const auto continuous = std::find(rows[0].begin(), rows[0].end(), "continuous") - rows[0].begin();
  EXPECT_EQ(rows[2][static_cast<std::size_t>(continuous)], "no");  // the run's continuous flag
  EXPECT_EQ(rows[1][1], "");  // no lesson played

  EXPECT_EQ(test_support::RunCirculus("--headless --results /nonexistent-dir/r.csv").status, 2);
}

// The keys of a session that shows `screens` results screens and then waits.
std::string Screens(int screens) {
  std::string keys = "S";
  for (int i = 1; i < screens; ++i) keys += "0{enter}S";
  return keys;
}

// Two sessions writing one table at the same time keep all of their rows, each whole, under one
// header, and each session's rows are told apart by its stamp (which counts milliseconds: the
// second session starts a few after the first).
TEST(ResultsOption, SessionsAtOnceKeepEveryRow) {
  const std::string path = ::testing::TempDir() + "results_together.csv";
  std::remove(path.c_str());
  const std::string one = std::string(CIRCULUS_BINARY) + " --headless --keys '" + Screens(50) + "' --results " + path;
  ASSERT_EQ(std::system(("(" + one + " & sleep 0.005; " + one + " & wait) >/dev/null 2>&1").c_str()), 0);
  const auto rows = ReadTable(path);
  ASSERT_EQ(rows.size(), 101u);
  std::vector<std::string> sessions;
  for (std::size_t r = 1; r < rows.size(); ++r) {
    ASSERT_EQ(rows[r].size(), rows[0].size()) << r;
    if (std::find(sessions.begin(), sessions.end(), rows[r][0]) == sessions.end()) sessions.push_back(rows[r][0]);
  }
  EXPECT_EQ(sessions.size(), 2u);
}

// A row is in the file as soon as its results screen is shown: a session killed later keeps it.
TEST(ResultsOption, ARowStaysWhenTheSessionIsKilled) {
  const std::string path = ::testing::TempDir() + "results_killed.csv";
  std::remove(path.c_str());
  const std::string script =
      std::string(CIRCULUS_BINARY) + " --headless --max-steps 1000000000 --keys 'S0{enter}' --results " + path +
      " >/dev/null 2>&1 & pid=$!; "
      "for i in $(seq 600); do [ \"$(wc -l < " +
      path + " 2>/dev/null)\" = 2 ] && break; sleep 0.05; done; kill -KILL $pid; wait $pid; exit 0";
  ASSERT_EQ(std::system(script.c_str()), 0);
  const auto rows = ReadTable(path);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1][3], "stop key");
}

}  // namespace
