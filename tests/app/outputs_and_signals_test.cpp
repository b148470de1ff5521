#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class ProgramOutputs : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("circulus-outputs-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Starts the headless program in `dir` with its stderr in errors.txt; `ignoreHangUp` starts it
  // as nohup would.
  pid_t start(const std::vector<std::string>& args, bool ignoreHangUp = false) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      if (::chdir(dir.c_str()) != 0) ::_exit(126);
      if (!std::freopen("errors.txt", "w", stderr) || !std::freopen("/dev/null", "w", stdout)) ::_exit(126);
      // Whatever the test runner ignores (a shell ignores SIGINT for its background jobs), the
      // program starts as from a terminal.
      for (int s : {SIGINT, SIGTERM, SIGHUP}) std::signal(s, SIG_DFL);
      if (ignoreHangUp) std::signal(SIGHUP, SIG_IGN);
      std::vector<char*> argv{const_cast<char*>(CIRCULUS_BINARY), const_cast<char*>("--headless")};
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      ::execv(CIRCULUS_BINARY, argv.data());
      ::_exit(127);
    }
    return pid;
  }
  // The exit status, or 1000 + the signal that killed it.
  static int finish(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
  }
  int run(const std::vector<std::string>& args) { return finish(start(args)); }
  // Waits until the run has written a good part of its record (still a temporary file).
  bool waitForRecordRows() {
    for (int i = 0; i < 2000; ++i) {
      for (const auto& e : fs::directory_iterator(dir)) {
        if (e.path().extension() == ".tmp" && e.file_size() > 100000) return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }
  std::string errors() { return Read(dir / "errors.txt"); }
  fs::path dir;
};

TEST_F(ProgramOutputs, ASignalEndsTheRunCleanlyWithEveryOutputWritten) {
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal);
    fs::remove(dir / "r.csv");
    fs::remove(dir / "s.txt");
    fs::remove(dir / "p.png");
    const pid_t pid = start({"--max-steps", "100000000", "--record", "r.csv", "--screen", "s.txt", "--png", "p.png"});
    ASSERT_TRUE(waitForRecordRows());
    ::kill(pid, signal);
    EXPECT_EQ(finish(pid), 128 + signal);

    const std::string record = Read(dir / "r.csv");
    ASSERT_FALSE(record.empty());
    EXPECT_EQ(record.back(), '\n') << "the record ends on a whole row";
    std::istringstream rows(record);
    for (std::string row; std::getline(rows, row);) {
      ASSERT_EQ(std::count(row.begin(), row.end(), ','), 15) << row;
    }
    const std::string screen = Read(dir / "s.txt");
    EXPECT_EQ(std::count(screen.begin(), screen.end(), '\n'), 25);
    EXPECT_TRUE(fs::file_size(dir / "p.png") > 0);
    const char* name = signal == SIGINT ? "SIGINT" : signal == SIGTERM ? "SIGTERM" : "SIGHUP";
    EXPECT_EQ(errors(), std::string("circulus: interrupted by ") + name + "\n");
  }
}

TEST_F(ProgramOutputs, AHangUpIgnoredAtTheStartStaysIgnored) {
  const pid_t pid = start({"--max-steps", "60000", "--record", "r.csv"}, true);
  ASSERT_TRUE(waitForRecordRows());
  ::kill(pid, SIGHUP);
  EXPECT_EQ(finish(pid), 0);
  EXPECT_EQ(errors(), "");
}

TEST_F(ProgramOutputs, BadOutputsAreRefusedBeforeTheFirstStep) {
  fs::create_directories(dir / "sub");
  std::ofstream(dir / "kept.txt") << "kept";
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  // Without --max-steps each of these would first run a million steps.
  const Case cases[] = {
      {{"--screen", "none/s.txt"}, "cannot write none/s.txt: No such file or directory"},
      {{"--png", "sub"}, "cannot write sub: Is a directory"},
      {{"--record", "none/r.csv"}, "cannot write none/r.csv: No such file or directory"},
      {{"--record", "kept.txt", "--screen", "./kept.txt"}, "--record and --screen name the same file (./kept.txt)"},
      {{"--screen", "new.txt", "--png", "sub/../new.txt"}, "--screen and --png name the same file (sub/../new.txt)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(run(c.args), 2) << c.error;
    EXPECT_EQ(errors(), "circulus: " + c.error + "\n");
  }
  EXPECT_EQ(Read(dir / "kept.txt"), "kept");
  EXPECT_FALSE(fs::exists(dir / "new.txt"));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 3);  // sub, kept, errors
}

TEST_F(ProgramOutputs, AFailedWriteIsStatusOneAndADeviceIsNeverRemoved) {
  // The record fails as soon as its first block is written, not at the end of the run.
  const auto begin = std::chrono::steady_clock::now();
  EXPECT_EQ(run({"--record", "/dev/full", "--max-steps", "100000000"}), 1);
  EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(60));
  EXPECT_EQ(errors(), "circulus: cannot write /dev/full: No space left on device\n");

  // A node of our own where one may be made (root, outside a container that forbids it), as a
  // root user might point the program at; else the system's.
  fs::path device = dir / "full";
  if (::mknod(device.c_str(), S_IFCHR | 0666, ::makedev(1, 7)) != 0) device = "/dev/full";
  std::ofstream(dir / "s.txt") << "before";
  EXPECT_EQ(run({"--max-steps", "3", "--png", device.string(), "--screen", "s.txt"}), 1);
  EXPECT_EQ(errors(), "circulus: cannot write " + device.string() + ": No space left on device\n");
  EXPECT_TRUE(fs::is_character_file(device));
  EXPECT_NE(Read(dir / "s.txt"), "before") << "the other outputs are still written";
}

}  // namespace
