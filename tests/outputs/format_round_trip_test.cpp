#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/menu_state.h"
#include "outputs/csv_reader.h"
#include "outputs/results_format.h"
#include "outputs/results_table.h"
#include "outputs/steady_curve.h"

namespace {

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::vector<std::string>> ReadAll(const std::string& path, outputs::CsvBounds bounds, std::string& error) {
  outputs::CsvReader in(bounds);
  std::vector<std::vector<std::string>> rows;
  if (!in.open(path, error)) return rows;
  std::vector<std::string> f;
  while (in.next(f, error) == outputs::CsvReader::Result::Row) rows.push_back(f);
  return rows;
}

// Lesson names and stamps as hostile as a file name can be: every field reads back as written,
// and each session stays one session.
TEST(FormatRoundTrip, HostileTextFieldsReadBackAsWritten) {
  const std::string path = ::testing::TempDir() + "hostile.csv";
  std::remove(path.c_str());
  const std::string names[] = {"two\nlines.keys", "a, \"quoted\"\r\nname", "\"", ",", "\x1b]52;c;x\a \x9b?5h",
                               "\xff\xfe"};
  core::Model m;
  core::MenuState menu;
  core::InitialiseModel(m, menu);
  m.N = 1;
  int k = 0;
  for (const std::string& name : names) {
    outputs::ResultsTable table;
    std::string error;
    ASSERT_TRUE(table.open(path, error)) << error;
    table.setSession({"stamp " + std::to_string(k++) + "\n", name});
    ASSERT_TRUE(table.add(m, menu, core::RunEnding::StopKey));
    ASSERT_TRUE(table.add(m, menu, core::RunEnding::SteadyState));
    ASSERT_TRUE(table.close(error)) << error;
  }
  std::string error;
  const auto rows = ReadAll(path, outputs::ResultsBounds, error);
  EXPECT_EQ(error, "");
  ASSERT_EQ(rows.size(), 1 + 2 * std::size(names));
  EXPECT_EQ(rows[0].size(), outputs::ResultsColumns().size());
  for (std::size_t i = 0; i < std::size(names); ++i) {
    for (std::size_t run = 0; run < 2; ++run) {
      const auto& row = rows[1 + 2 * i + run];
      ASSERT_EQ(row.size(), outputs::ResultsColumns().size());
      EXPECT_EQ(row[0], "stamp " + std::to_string(i) + "\n");
      EXPECT_EQ(row[1], names[i]);
      EXPECT_EQ(row[2], std::to_string(run + 1));
    }
  }
  const auto curve = outputs::ReadSteadyCurve(path, error);
  ASSERT_TRUE(curve) << error;
  EXPECT_TRUE(curve->sweep);
  EXPECT_EQ(curve->points.size(), std::size(names));
  EXPECT_TRUE(curve->notes.empty());
}

// A row an older version left cut short on a full disk (then ended by the next session's line
// end) is left out and told by its line; the rest of the table is read.
TEST(FormatRoundTrip, ARowCutShortIsLeftOutAndTold) {
  const std::string path = ::testing::TempDir() + "cut.csv";
  std::remove(path.c_str());
  core::Model m;
  core::MenuState menu;
  core::InitialiseModel(m, menu);
  m.N = 1;
  auto session = [&](const std::string& stamp) {
    outputs::ResultsTable table;
    std::string error;
    ASSERT_TRUE(table.open(path, error)) << error;
    table.setSession({stamp, ""});
    ASSERT_TRUE(table.add(m, menu, core::RunEnding::StopKey));
    ASSERT_TRUE(table.close(error)) << error;
  };
  session("a");
  const std::string whole = Slurp(path);
  { std::ofstream(path, std::ios::app) << "b,,1,stop key,1,,,,"; }
  session("c");
  for (bool atEnd : {false, true}) {
    if (atEnd) std::ofstream(path, std::ios::binary) << whole << "b,,1,stop key,1,,,,";
    std::string error;
    const auto curve = outputs::ReadSteadyCurve(path, error);
    ASSERT_TRUE(curve) << error;
    EXPECT_EQ(curve->points.size(), atEnd ? 1u : 2u);
    ASSERT_EQ(curve->notes.size(), 1u);
    EXPECT_EQ(curve->notes[0], path + ":3: a row cut short (9 of " + std::to_string(outputs::ResultsColumns().size()) +
                                   " fields, as a full disk leaves it) is left out");
  }
}

// Outside input past its bounds is refused with one line, however much more there is.
TEST(FormatRoundTrip, ReadsAreBounded) {
  const std::string path = ::testing::TempDir() + "long.csv";
  const outputs::CsvBounds bounds{16, 40};
  struct Case {
    std::string text, error;
  } cases[] = {
      {std::string(17, 'x') + "\n", ":1: a line longer than 16 bytes"},
      {"a\n\"b\n\nc\nd\ne\nfghij\n\"\n", ":2: a line longer than 16 bytes"},
      {"0123456789\n0123456789\n0123456789\n0123456789\n", ": longer than 40 bytes, more than this file can be"},
  };
  for (const Case& c : cases) {
    std::ofstream(path, std::ios::binary) << c.text;
    std::string error;
    ReadAll(path, bounds, error);
    EXPECT_EQ(error, path + c.error) << c.text;
  }
  std::string error;
  ReadAll(::testing::TempDir(), bounds, error);
  EXPECT_EQ(error, "cannot read " + ::testing::TempDir() + ": Is a directory");
}

}  // namespace
