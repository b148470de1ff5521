#pragma once
// What many suites need: a scratch place of their own under the build's TEST_TMPDIR, whole
// files read and written, and the program run as a user runs it.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

namespace test_support {

// The build's scratch directory for this test program (TEST_TMPDIR, which every test of the
// build is given); the system's temporary directory only when a program runs outside CTest.
inline std::filesystem::path ScratchRoot() {
  const char* dir = std::getenv("TEST_TMPDIR");
  return dir && *dir ? std::filesystem::path(dir) : std::filesystem::temp_directory_path();
}

// A fresh, empty directory for one test, named for it and for this process: tests of one
// program run side by side, and a directory left by an earlier run is emptied first.
inline std::filesystem::path ScratchDirectory(std::string_view name) {
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string leaf = std::string(name) + "-" + std::to_string(::getpid());
  if (test) leaf += std::string("-") + test->test_suite_name() + "." + test->name();
  const std::filesystem::path dir = ScratchRoot() / leaf;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void WriteFile(const std::filesystem::path& path, std::string_view text) {
  std::ofstream(path, std::ios::binary) << text;
}

struct Outcome {
  int status = -1;  // the exit status; -1 when the program did not exit (a signal ended it)
  std::string errors;  // what it wrote on standard error
};

// The program with ARGS, as a shell runs it (ARGS are shell words): its exit status and
// standard error; standard output is thrown away.
inline Outcome RunCirculus(const std::string& args) {
  const std::filesystem::path errors = ScratchDirectory("run") / "stderr.txt";
  const std::string command = std::string(CIRCULUS_BINARY) + " " + args + " >/dev/null 2>'" + errors.string() + "'";
  const int status = std::system(command.c_str());
  Outcome outcome{WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(errors)};
  std::filesystem::remove_all(errors.parent_path());
  return outcome;
}

}  // namespace test_support
