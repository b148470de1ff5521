#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "core/menu_state.h"
#include "outputs/csv_columns.h"
#include "outputs/progress_line.h"
#include "outputs/results_format.h"
#include "outputs/results_table.h"

namespace {

using core::RunEnding;

std::vector<std::string> Lines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> out;
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> out;
  std::stringstream s(line);
  for (std::string f; std::getline(s, f, ',');) out.push_back(f);
  if (!line.empty() && line.back() == ',') out.push_back("");
  return out;
}

core::Model Stopped() {
  core::Model m;
  core::MenuState menu;
  core::InitialiseModel(m, menu);
  m.N = 1;
  return m;
}

const core::MenuState StartMenu = [] {
  core::Model m;
  core::MenuState menu;
  core::InitialiseModel(m, menu);
  return menu;
}();

// Two sessions writing one table at once: each row lands whole as its results screen appears,
// under one header, and each session's rows carry its stamp and count its own runs.
TEST(ResultsTable, SessionsAppendAtOnceUnderOneHeader) {
  const std::string path = ::testing::TempDir() + "results_append.csv";
  std::remove(path.c_str());
  const core::Model m = Stopped();
  outputs::ResultsTable a, b;
  std::string error;
  ASSERT_TRUE(a.open(path, error)) << error;
  ASSERT_TRUE(b.open(path, error)) << error;
  a.setSession({"2026-01-05T09:00:00.000+01:00", "starling.keys"});
  b.setSession({"2026-01-05T09:00:00.001+01:00", "odd, \"name\".keys"});
  EXPECT_TRUE(a.add(m, StartMenu, RunEnding::StopKey));
  EXPECT_TRUE(b.add(m, StartMenu, RunEnding::StopKey));
  EXPECT_EQ(Lines(path).size(), 3u);  // on disk before either session ends
  EXPECT_TRUE(a.add(m, StartMenu, RunEnding::StopKey));
  EXPECT_TRUE(a.close(error)) << error;
  EXPECT_TRUE(b.close(error)) << error;

  const auto lines = Lines(path);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], outputs::ResultsHeader());
  EXPECT_EQ(lines[1].rfind("2026-01-05T09:00:00.000+01:00,starling.keys,1,stop key,1,,,", 0), 0u) << lines[1];
  EXPECT_EQ(lines[2].rfind("2026-01-05T09:00:00.001+01:00,\"odd, \"\"name\"\".keys\",1,stop key,1,,,", 0), 0u)
      << lines[2];
  EXPECT_EQ(lines[3].rfind("2026-01-05T09:00:00.000+01:00,starling.keys,2,stop key,1,0,", 0), 0u) << lines[3];
  const auto header = Fields(lines[0]);
  const auto first = Fields(lines[1]), second = Fields(lines[3]);
  ASSERT_EQ(first.size(), header.size());
  ASSERT_EQ(second.size(), header.size());
  for (std::size_t i = 0; i < header.size(); ++i) {
    // The first row has no OLD state; the second has the one Calculate recorded (here zeros).
    if (header[i].rfind("old_", 0) == 0) {
      EXPECT_EQ(first[i], "") << header[i];
      EXPECT_EQ(second[i], "0") << header[i];
    }
  }
  const auto loop = static_cast<std::size_t>(std::find(header.begin(), header.end(), "reflex_loop") - header.begin());
  const auto last = Fields(lines[3]);
  ASSERT_GT(last.size(), loop + 2);
  EXPECT_EQ(last[loop] + "," + last[loop + 1] + "," + last[loop + 2], "OFF,yes,picture");
}

// The run's ending as the run control told it, and the menu's flags as the run had them.
TEST(ResultsTable, EndingAndFlagsAsTold) {
  using core::ContinuousMode;
  using core::DisplayMode;
  using core::LoopMode;
  struct Case {
    RunEnding ending;
    LoopMode loop;
    ContinuousMode continuous;
    DisplayMode display;
    std::string endingText, flags;
  };
  const Case cases[] = {
      {RunEnding::StopKey, LoopMode::Off, ContinuousMode::On, DisplayMode::Picture, "stop key", "OFF,yes,picture"},
      {RunEnding::SlotsUsedUp, LoopMode::Open, ContinuousMode::Off, DisplayMode::Numbers, "slot 299",
       "OPEN,no,numbers"},
      {RunEnding::SteadyState, LoopMode::Closed, ContinuousMode::Off, DisplayMode::Picture, "steady state",
       "CLOSED,no,picture"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.endingText);
    const std::string path = ::testing::TempDir() + "results_ending.csv";
    std::remove(path.c_str());
    core::MenuState menu = StartMenu;
    menu.loop = c.loop;
    menu.continuous = c.continuous;
    menu.display = c.display;
    outputs::ResultsTable table;
    std::string error;
    ASSERT_TRUE(table.open(path, error)) << error;
    EXPECT_TRUE(table.add(Stopped(), menu, c.ending));
    EXPECT_TRUE(table.close(error)) << error;
    const auto lines = Lines(path);
    ASSERT_EQ(lines.size(), 2u);
    const auto fields = Fields(lines[1]);
    ASSERT_GE(fields.size(), 6u);
    EXPECT_EQ(fields[3], c.endingText);
    // The modes stand where they stood before the later columns were added after them.
    const std::size_t loop = outputs::CsvColumnIndex(outputs::ResultsColumns(), "reflex_loop");
    ASSERT_GT(fields.size(), loop + 2);
    EXPECT_EQ(fields[loop] + "," + fields[loop + 1] + "," + fields[loop + 2], c.flags);
  }
}

TEST(ResultsTable, RefusesWhatIsNotItsTable) {
  const std::string path = ::testing::TempDir() + "results_other.csv";
  { std::ofstream(path) << "run,n,SAP\n1,1,6\n"; }
  outputs::ResultsTable table;
  std::string error;
  EXPECT_FALSE(table.open(path, error));
  EXPECT_EQ(error, "cannot append to " + path +
                       ": its first line is not the header of a results table of this version (name a new file)");
  EXPECT_EQ(Lines(path).size(), 2u);  // left as it was

  outputs::ResultsTable bad;
  EXPECT_FALSE(bad.open("/nonexistent-dir/r.csv", error));
  EXPECT_EQ(error, "cannot write /nonexistent-dir/r.csv: No such file or directory");

  // A table whose last line was cut short gets its line end before the next row.
  const std::string cut = ::testing::TempDir() + "results_cut.csv";
  { std::ofstream(cut) << outputs::ResultsHeader() << "\n2026,x"; }
  outputs::ResultsTable more;
  ASSERT_TRUE(more.open(cut, error)) << error;
  EXPECT_TRUE(more.add(Stopped(), StartMenu, RunEnding::StopKey));
  EXPECT_TRUE(more.close(error));
  const auto lines = Lines(cut);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1], "2026,x");
}

// The progress line: silent for the first second, then one line rewritten in place, cleared at
// the end so that the terminal is left as it was.
// Every Real the model can print, written the shortest way, reads back as the same Real, and is
// never longer than with nine significant digits.
TEST(CsvFields, TheShortestTextReadsBackAsTheSameReal) {
  int wrong = 0, longer = 0, tried = 0;
  for (std::uint64_t bits = 0; bits <= 0xFFFFFFFFu; bits += 16381) {
    const auto value = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
    if (!std::isfinite(value)) continue;
    std::string shortest, nine;
    outputs::AppendField(shortest, outputs::ShortestValue(value));
    outputs::AppendField(nine, outputs::RealValue(value));
    wrong += std::bit_cast<std::uint32_t>(std::strtof(shortest.c_str(), nullptr)) != bits;
    longer += shortest.size() > nine.size();
    ++tried;
  }
  EXPECT_GT(tried, 250000);
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(longer, 0);
  struct Case {
    float value;
    const char* text;
  };
  for (const Case& c :
       {Case{0.13f, "0.13"}, Case{0.0107f, "0.0107"}, Case{2.1429f, "2.1429"}, Case{-2, "-2"}, Case{1e6f, "1e+06"},
        Case{std::numeric_limits<float>::quiet_NaN(), "NaN"}, Case{-std::numeric_limits<float>::infinity(), "-inf"}}) {
    std::string text;
    outputs::AppendField(text, outputs::ShortestValue(c.value));
    EXPECT_EQ(text, c.text);
  }
}

// A text a spreadsheet would take for a formula (a lesson file named "=HYPERLINK(...)") is kept
// as text: a ' before it, and quoted; other texts as they are.
TEST(CsvFields, ATextThatLooksLikeAFormulaStaysText) {
  struct Case {
    const char* text;
    const char* written;
  };
  const Case cases[] = {{"=HYPERLINK(\"http://x\",\"y\")", "\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\""},
                        {"+1.keys", "\"'+1.keys\""},
                        {"-x.keys", "\"'-x.keys\""},
                        {"@sum.keys", "\"'@sum.keys\""},
                        {"starling.keys", "starling.keys"},
                        {"a=b.keys", "a=b.keys"}};
  for (const Case& c : cases) {
    std::string row;
    outputs::AppendField(row, outputs::TextValue(c.text));
    EXPECT_EQ(row, c.written);
  }
}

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

// With a step limit the line tells the total and the share done, never 100 % before the end.
TEST(ProgressLine, TellsTheShareOfABoundedRun) {
  std::FILE* out = std::tmpfile();
  ASSERT_TRUE(out);
  double now = 0;
  {
    outputs::ProgressLine line(
        out, [&] { return now; }, 1024 * 1000 + 1);
    now = 2.0;
    line.step(1024 * 1000);
  }
  std::rewind(out);
  std::string text;
  for (int c; (c = std::fgetc(out)) != EOF;) text += static_cast<char>(c);
  std::fclose(out);
  EXPECT_EQ(text, "\rcirculus: 1024000 of 1024001 steps (99.9 %), 512000 steps/s\033[K\r\033[K");
}

}  // namespace
