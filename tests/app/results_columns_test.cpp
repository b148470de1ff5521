#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "outputs/csv_reader.h"
#include "outputs/results_format.h"
#include "tests/support/test_support.h"

namespace {

using test_support::ReadFile;
using test_support::RunCirculus;
using test_support::ScratchDirectory;

// The last row of a results table, by column name.
std::map<std::string, std::string> LastRow(const std::string& path) {
  outputs::CsvReader in(outputs::ResultsBounds);
  std::string error;
  EXPECT_TRUE(in.open(path, error)) << error;
  std::vector<std::string> header, row, f;
  if (in.next(header, error) != outputs::CsvReader::Result::Row) return {};
  while (in.next(f, error) == outputs::CsvReader::Result::Row) row = f;
  std::map<std::string, std::string> out;
  for (std::size_t i = 0; i < header.size() && i < row.size(); ++i) out[header[i]] = row[i];
  return out;
}

// A number of the table as the menu prints it, to four decimals.
std::string AsShown(const std::string& field) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4f", std::stod(field));
  return text;
}

// The open-loop lesson's last results screen against the last row of its table: each menu row's
// value and reference (rows 1 to 16), and each receptor pressure typed for the open loop (items
// 17 to 25), are the table's to the menu's four decimals; the reflex table's set point and gains
// of the lesson are there, and no number is float noise.
TEST(ResultsColumns, TheTableHoldsWhatTheMenuShows) {
  const auto dir = ScratchDirectory("results_columns");
  const std::string table = (dir / "open_loop.csv").string(), screen = (dir / "open_loop.txt").string();
  const auto run = RunCirculus("--headless --lesson open_loop_baroreflex --results " + table + " --screen " + screen);
  ASSERT_EQ(run.status, 0) << run.errors;
  auto row = LastRow(table);
  const char* const values[] = {"new_VS",    "right_slope", "right_intercept",
                                "right_max", "left_slope",  "left_intercept",
                                "left_max",  "C_PA",        "C_PV",
                                "C_SA",      "C_SV",        "R_SA",
                                "R_PA",      "R_SV",        "new_VU",
                                "HR"};
  const char* const references[] = {"VS",        "right_slope", "right_intercept",
                                    "right_max", "left_slope",  "left_intercept",
                                    "left_max",  "C_PA",        "C_PV",
                                    "C_SA",      "C_SV",        "R_SA",
                                    "R_PA",      "R_SV",        "VU",
                                    "HR"};
  static const std::regex menuRow(R"(^(\d+)\.\s+[^=]*=\s+(\S+)\s+(\S+))");
  static const std::regex receptor(R"((\d\d)\. (RCSP|LCSP|CSP |AAP |RAP |LAP |PAP |RVP |LVP )\s*(\S+))");
  int rows = 0, inputs = 0;
  std::istringstream lines(ReadFile(screen));
  for (std::string line; std::getline(lines, line);) {
    std::smatch m;
    if (std::regex_search(line, m, menuRow) && std::stoi(m[1]) >= 1 && std::stoi(m[1]) <= 16) {
      const auto k = static_cast<std::size_t>(std::stoi(m[1]) - 1);
      EXPECT_EQ(AsShown(row[values[k]]), m[2].str()) << line;
      EXPECT_EQ(AsShown(row[std::string("reference_") + references[k]]), m[3].str()) << line;
      ++rows;
    }
    if (std::regex_search(line, m, receptor)) {
      std::string label = m[2];
      label.erase(label.find_last_not_of(' ') + 1);
      EXPECT_EQ(std::stod(row["receptor_input_" + label]), std::stod(m[3])) << line;
      ++inputs;
    }
  }
  EXPECT_EQ(rows, 16);
  EXPECT_EQ(inputs, 9);
  EXPECT_EQ(row["R_PA"], "0.13");
  EXPECT_EQ(row["C_PA"], "0.0107");
  EXPECT_EQ(row["reference_right_intercept"], "2.5");
  EXPECT_EQ(row["receptor_input_CSP"], "73");
  EXPECT_EQ(row["set_point_CSP"], "93");
  EXPECT_EQ(row["set_point_AA"], "2");
  EXPECT_EQ(row["gain_CSP_R_SA"], "-2");
  EXPECT_EQ(row["gain_CSP_contractility"], "-1");
  EXPECT_EQ(row["gain_AA_R_SA"], "0");
}

// The data dictionary installed with the lessons names every column of the table, in its order,
// with the unit the table's own description gives it.
TEST(ResultsColumns, TheDictionaryNamesEveryColumnWithItsUnit) {
  std::istringstream lines(ReadFile(std::string(CIRCULUS_SOURCE_DIR) + "/examples/worksheets/results_columns.md"));
  static const std::regex entry(R"(^\| `([^`]+)` \| .* \| ([^|]*?) ?\|$)");
  std::vector<std::pair<std::string, std::string>> listed;
  for (std::string line; std::getline(lines, line);) {
    std::smatch m;
    if (std::regex_match(line, m, entry)) listed.emplace_back(m[1], m[2]);
  }
  const auto columns = outputs::ResultsColumns();
  ASSERT_EQ(listed.size(), columns.size());
  for (std::size_t i = 0; i < columns.size(); ++i) {
    EXPECT_EQ(listed[i].first, columns[i].name);
    EXPECT_EQ(listed[i].second, columns[i].unit) << listed[i].first;
  }
}

}  // namespace
