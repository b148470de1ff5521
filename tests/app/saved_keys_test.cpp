#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/lessons.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

const std::string Source = CIRCULUS_SOURCE_DIR;

// The program with exactly these arguments (no shell between), its standard output into OUT
// (or nowhere), its standard error nowhere; the exit status.
int Circulus(const std::vector<std::string>& args, const std::string& out = "/dev/null") {
  std::vector<char*> argv;
  std::string binary = CIRCULUS_BINARY;
  argv.push_back(binary.data());
  std::vector<std::string> copies = args;
  for (std::string& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  if (spawned != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The arguments of a golden session, as its runner reads them: one a line, $source_dir the tree.
std::vector<std::string> GoldenArguments(const fs::path& file) {
  std::vector<std::string> args;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("$source_dir")) line = Source + line.substr(11);
    args.push_back(line);
  }
  return args;
}

// Every golden session, its keys saved and then played from the saved file alone, ends on the
// same screen with the same record, byte for byte.
TEST(SavedKeys, EveryGoldenSessionPlaysAgainFromItsSavedKeys) {
  const std::string dir = ::testing::TempDir();
  int sessions = 0;
  for (const auto& entry : fs::directory_iterator(Source + "/tests/golden")) {
    if (entry.path().extension() != ".args") continue;
    ++sessions;
    const std::string name = entry.path().stem().string();
    std::vector<std::string> args = GoldenArguments(entry.path());
    std::vector<std::string> first = {"--headless"};
    first.insert(first.end(), args.begin(), args.end());
    for (const char* o : {"--save-keys", "saved.keys", "--screen", "first.screen", "--record", "first.csv"}) {
      first.push_back(o[0] == '-' ? std::string(o) : dir + name + "." + o);
    }
    ASSERT_EQ(Circulus(first), 0) << name;

    // The same options without the keys they gave: those come from the saved file.
    std::vector<std::string> again = {"--headless"};
    for (std::size_t i = 0; i < args.size(); ++i) {
      if (args[i] == "--keys" || args[i] == "--keys-file") {
        ++i;
      } else {
        again.push_back(args[i]);
      }
    }
    for (const char* o : {"--keys-file", "saved.keys", "--screen", "again.screen", "--record", "again.csv"}) {
      again.push_back(o[0] == '-' ? std::string(o) : dir + name + "." + o);
    }
    ASSERT_EQ(Circulus(again), 0) << name;
    EXPECT_EQ(Slurp(dir + name + ".again.screen"), Slurp(dir + name + ".first.screen")) << name;
    EXPECT_EQ(Slurp(dir + name + ".again.csv"), Slurp(dir + name + ".first.csv")) << name;
  }
  EXPECT_GT(sessions, 10);
}

TEST(SavedKeys, TheFileBeginsWithAHeaderAndReadsAsTheSessionWent) {
  const std::string saved = ::testing::TempDir() + "header.keys";
  ASSERT_EQ(Circulus({"--headless", "--keys", "{idle 3}S28{enter}01{enter}9{enter}1{enter}8{enter}0{enter}",
                      "--save-keys", saved}),
            0);
  std::istringstream lines(Slurp(saved));
  std::string title, second, rest;
  std::getline(lines, title);
  std::getline(lines, second);
  std::getline(lines, rest, '\0');
  EXPECT_TRUE(title.starts_with("# A session of 20")) << title;
  EXPECT_NE(second.find("circulus "), std::string::npos) << second;
  // The run with continuous mode off ends by itself: its polls are no keys of the file. The
  // menu's choices are named, an item's value follows it, an answer written otherwise than the
  // menu writes an item is kept as typed, and the run's start says what was changed.
  EXPECT_EQ(rest,
            "{idle 3}S\n{wait}{item continuous}\n01{enter}\n9{enter}\n{item stressed-volume}8{enter}\n"
            "{item calculate}\n# run 2: continuous off; stressed volume 10.26 \u2192 8\n");
}

TEST(Lessons, OneThatCannotBeReadIsListedWithWhy) {
  const fs::path dir = fs::path(::testing::TempDir()) / "lessons_unreadable";
  fs::create_directories(dir);
  std::ofstream(dir / "good.keys") << "# A good lesson\n{idle 3}S\n";
  std::ofstream(dir / "bad.keys") << "# A broken one\n{no such key}\n";
  const auto lessons = app::LessonsIn(dir.string());
  ASSERT_EQ(lessons.size(), 2u);
  EXPECT_EQ(lessons[0].name, "bad");
  EXPECT_TRUE(lessons[0].title.starts_with("(cannot be read: ")) << lessons[0].title;
  EXPECT_EQ(lessons[1].title, "A good lesson");
}

TEST(Lessons, ByNameAsTheirFilesAndListedWithTheirTitles) {
  const std::string dir = ::testing::TempDir();
  ASSERT_EQ(Circulus({"--headless", "--lesson", "starling", "--screen", dir + "by_name.screen"}), 0);
  ASSERT_EQ(Circulus(
                {"--headless", "--keys-file", Source + "/examples/starling.keys", "--screen", dir + "by_file.screen"}),
            0);
  EXPECT_EQ(Slurp(dir + "by_name.screen"), Slurp(dir + "by_file.screen"));

  // It runs nothing, so it takes no option that would be ignored.
  EXPECT_EQ(Circulus({"--lesson", "list", "--record", "/nonexistent/x"}, dir + "refused.txt"), 2);
  ASSERT_EQ(Circulus({"--lesson", "list"}, dir + "list.txt"), 0);
  const std::string list = Slurp(dir + "list.txt");
  EXPECT_TRUE(
      std::regex_search(list,
                        std::regex("(^|\n)starling +Starling's law of the heart: more filling, more output\\.\n")))
      << list;
  for (const auto& entry : fs::directory_iterator(Source + "/examples")) {
    if (entry.path().extension() == ".keys") {
      EXPECT_NE(list.find(entry.path().stem().string() + " "), std::string::npos) << entry.path();
    }
  }

  // A name, never a path; and one lesson at a time.
  for (const char* name : {"no_such_lesson", "../examples/starling", "starling.keys", ""}) {
    EXPECT_EQ(Circulus({"--headless", "--lesson", name}), 2) << name;
  }
  EXPECT_EQ(Circulus({"--headless", "--lesson", "starling", "--keys-file", Source + "/examples/starling.keys"}), 2);
}

}  // namespace
