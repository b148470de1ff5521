#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "frontends/window/window_memory.h"
#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;
using frontends::window::ReadWindowMemory;
using frontends::window::WindowMemory;

TEST(WindowMemory, KeptInTheConfigurationFolderAndReadBack) {
  const fs::path dir = test_support::ScratchRoot() / ("circulus-memory-" + std::to_string(getpid()));
  fs::remove_all(dir);
  setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
  const std::string file = frontends::window::WindowMemoryFile();
  EXPECT_EQ(file, (dir / "circulus" / "window").string());
  std::string error;
  EXPECT_FALSE(ReadWindowMemory(file, error));  // nothing kept yet: no error either
  EXPECT_EQ(error, "");
  // The folder is made as it is written.
  const WindowMemory kept{1440, 1080, true};
  ASSERT_TRUE(frontends::window::WriteWindowMemory(file, kept, error)) << error;
  EXPECT_EQ(ReadWindowMemory(file, error), kept) << error;

  // What cannot be used is told with the file's name, and the window opens as new.
  struct {
    const char* content;  // nullptr: the file is a directory
    std::string error;
  } faults[] = {{"width 12\nheight 9\n", "cannot read " + file + ": no window size in it"},
                {"garbage", "cannot read " + file + ": no window size in it"},
                {nullptr, "cannot read " + file + ": not a regular file"}};
  for (const auto& f : faults) {
    fs::remove_all(file);
    if (f.content) {
      std::ofstream(file) << f.content;
    } else {
      fs::create_directories(file);
    }
    error.clear();
    EXPECT_FALSE(ReadWindowMemory(file, error));
    EXPECT_EQ(error, f.error);
  }
  EXPECT_FALSE(frontends::window::WriteWindowMemory(file, kept, error));
  EXPECT_NE(error.find(file), std::string::npos) << error;
  unsetenv("XDG_CONFIG_HOME");
  fs::remove_all(dir);
}

}  // namespace
