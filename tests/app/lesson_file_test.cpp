#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/test_support.h"

namespace {

using test_support::Outcome;
using test_support::ReadFile;
using test_support::RunCirculus;
using test_support::WriteFile;

const std::string Examples = std::string(CIRCULUS_SOURCE_DIR) + "/examples/";

// A lesson file is a key script laid out for reading: played headless it ends on the screen
// that the same keys, written out by hand, give.
TEST(LessonFile, PlaysLikeTheSameKeysGivenInline) {
  const std::string fromFile = ::testing::TempDir() + "lesson_file.screen";
  const std::string fromKeys = ::testing::TempDir() + "lesson_keys.screen";
  ASSERT_EQ(RunCirculus("--headless --keys-file " + Examples + "starling.keys --screen " + fromFile).status, 0);
  ASSERT_EQ(RunCirculus("--headless --keys '{idle 290}S{wait}1{enter}14{enter}0{enter}{idle 290}S{wait}' --screen " +
                        fromKeys)
                .status,
            0);
  const std::string screen = ReadFile(fromFile);
  EXPECT_NE(screen.find("Input number of parameter to change"), std::string::npos);
  EXPECT_EQ(screen, ReadFile(fromKeys));
}

// The file's keys come first, then those of --keys: here the menu answer 29 switches the
// display, which only the results screen the lesson ends on can take.
TEST(LessonFile, KeysCarryOnAfterTheFile) {
  const std::string screen = ::testing::TempDir() + "lesson_then_keys.screen";
  ASSERT_EQ(
      RunCirculus("--headless --keys-file " + Examples + "starling.keys --keys '29{enter}' --screen " + screen).status,
      0);
  EXPECT_NE(ReadFile(screen).find("29. Dipslay N"), std::string::npos);
}

// A fault in a file is told on one line with its place, and nothing is run.
TEST(LessonFile, MalformedFileRunsNothing) {
  const std::string lesson = ::testing::TempDir() + "bad_lesson.keys";
  const std::string screen = ::testing::TempDir() + "bad_lesson.screen";
  WriteFile(lesson, "# a lesson\n{idle 290}S\n  1{enter}{idel 3}\n");
  std::filesystem::remove(screen);
  const Outcome o = RunCirculus("--headless --keys-file " + lesson + " --screen " + screen);
  EXPECT_EQ(o.status, 2);
  EXPECT_EQ(o.errors, "circulus: " + lesson + ":3:11: unknown key {idel 3}\n");
  EXPECT_FALSE(std::filesystem::exists(screen));

  const Outcome missing = RunCirculus("--headless --keys-file /nonexistent/l.keys");
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.errors, "circulus: cannot read /nonexistent/l.keys: No such file or directory\n");
}

// {wait} lets a script answer the results screen of a run that ends by itself, without
// counting the run's key polls: the keys after it are not eaten by the run.
TEST(LessonFile, WaitKeepsKeysForTheResultsScreen) {
  const std::string screen = ::testing::TempDir() + "wait.screen";
  // Continuous mode off, then a run that ends by the steady-state tests at N = 102 (it starts
  // from the state after one step).
  ASSERT_EQ(RunCirculus("--headless --keys 'S28{enter}0{enter}{wait}29{enter}' --screen " + screen).status, 0);
  const std::string text = ReadFile(screen);
  EXPECT_NE(text.find("  102\n"), std::string::npos) << text;
  EXPECT_NE(text.find("29. Dipslay N"), std::string::npos) << text;
}

// A lesson played headless to a figure and a table: the command a teacher runs before class.
TEST(LessonFile, EndsWithAFigureAndATable) {
  const std::string png = ::testing::TempDir() + "lesson_run.png";
  const std::string table = ::testing::TempDir() + "lesson_res.csv";
  std::filesystem::remove(png);
  std::filesystem::remove(table);
  const std::string leaks = std::string(CIRCULUS_SOURCE_DIR) + "/tests/app/third_party_leaks.supp";
  setenv("LSAN_OPTIONS", ("suppressions=" + leaks + ":print_suppressions=0").c_str(), 1);
  const Outcome o =
      RunCirculus("--headless --keys-file " + Examples + "starling.keys --plot " + png + " --results " + table);
  unsetenv("LSAN_OPTIONS");
  EXPECT_EQ(o.status, 0) << o.errors;
  EXPECT_EQ(o.errors, "");
  const std::string picture = ReadFile(png);
  ASSERT_GT(picture.size(), 24u);
  EXPECT_EQ(picture.substr(1, 3), "PNG");
  std::ifstream rows(table);
  int lines = 0;
  for (std::string line; std::getline(rows, line);) ++lines;
  EXPECT_EQ(lines, 3);  // the header and one row for each of the lesson's two results screens
}

// Every shipped lesson has a title on its first line and a students' sheet, and plays to the
// question of a results screen: a lesson that ran out early, or ran on past its last results
// screen, would leave the class somewhere else.
TEST(LessonFile, EveryLessonHasATitleASheetAndEndsAtTheMenu) {
  for (const auto& entry : std::filesystem::directory_iterator(Examples)) {
    if (entry.path().extension() != ".keys") continue;
    const std::string name = entry.path().stem().string();
    SCOPED_TRACE(name);
    std::ifstream lesson(entry.path());
    std::string title;
    std::getline(lesson, title);
    EXPECT_EQ(title.rfind("# ", 0), 0u) << title;
    EXPECT_GT(title.size(), 10u) << title;
    EXPECT_TRUE(std::filesystem::is_regular_file(Examples + "worksheets/" + name + ".md"));

    const std::string screen = ::testing::TempDir() + "every_lesson_" + name + ".screen";
    const Outcome o = RunCirculus("--headless --keys-file " + entry.path().string() + " --screen " + screen);
    EXPECT_EQ(o.status, 0) << o.errors;
    std::istringstream rows(ReadFile(screen));
    std::string row;
    for (int r = 1; r <= 23; ++r) std::getline(rows, row);
    EXPECT_EQ(row, "Input number of parameter to change");
  }
}

}  // namespace
