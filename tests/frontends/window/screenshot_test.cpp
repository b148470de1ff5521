/*
 * Saves two screenshots for the same second in a scratch directory and checks that the second gets
 * a name of its own.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "frontends/window/screenshot.h"
#include "tests/support/test_support.h"

namespace {

TEST(Screenshot, NamedByLocalTimeAndNeverReplacesOne) {
  // The name uses local time, so the zone is fixed to make the expected text the same on every
  // machine.
  setenv("TZ", "UTC", 1);
  tzset();
  const std::time_t when = 1709300701;  // 2024-03-01 13:45:01 UTC
  EXPECT_EQ(frontends::window::ScreenshotName(when), "circulus-20240301-134501.png");

  namespace fs = std::filesystem;
  const fs::path dir = test_support::ScratchRoot() / ("circulus-shot-" + std::to_string(getpid()));
  fs::create_directories(dir);
  const fs::path old = fs::current_path();
  fs::current_path(dir);
  machine::Adapter a;
  std::string error;
  const std::string first = frontends::window::SaveScreenshot(a, when, error);
  const std::string second = frontends::window::SaveScreenshot(a, when, error);
  // The returned names are relative, so after going back they are looked up under `dir`.
  fs::current_path(old);
  EXPECT_EQ(first, "circulus-20240301-134501.png") << error;
  EXPECT_EQ(second, "circulus-20240301-134501-2.png") << error;
  EXPECT_TRUE(fs::exists(dir / first) && fs::exists(dir / second));
  fs::remove_all(dir);
}

}  // namespace
