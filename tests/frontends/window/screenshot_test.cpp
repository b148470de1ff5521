#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "frontends/window/screenshot.h"
#include "tests/support/test_support.h"

namespace {

TEST(Screenshot, NamedByLocalTimeAndNeverReplacesOne) {
  setenv("TZ", "UTC", 1);
  tzset();
  const std::time_t when = 1709300701;  // 2024-03-01 13:45:01 UTC
  EXPECT_EQ(frontends::window::ScreenshotName(when), "circulus-20240301-134501.png");

  namespace fs = std::filesystem;
  const fs::path dir = test_support::ScratchRoot() / ("circulus-shot-" + std::to_string(getpid()));
  fs::create_directories(dir);
  const fs::path old = fs::current_path();
  fs::current_path(dir);
  const machine::RgbImage picture{4, 3, std::vector<std::uint32_t>(12, 0x123456)};
  std::string error;
  const std::string first = frontends::window::SaveScreenshot(picture, when, error);
  const std::string second = frontends::window::SaveScreenshot(picture, when, error);
  fs::current_path(old);
  // The full path, so that the title tells where the picture went.
  EXPECT_EQ(first, (dir / "circulus-20240301-134501.png").string()) << error;
  EXPECT_EQ(second, (dir / "circulus-20240301-134501-2.png").string()) << error;
  EXPECT_TRUE(fs::exists(first) && fs::exists(second));
  fs::remove_all(dir);
}

// The picture of a slide: 4:3 and at least 1280 x 960 whatever the window's size, each of the
// screen's own pixels as wide as it is high on a 4:3 monitor.
TEST(Screenshot, SlidePictureIsFourByThreeAndLargeEnough) {
  machine::RgbImage screen{320, 200, std::vector<std::uint32_t>(320 * 200, 0)};
  for (int x = 0; x < 160; ++x) screen.pixels[static_cast<std::size_t>(100 * 320 + x)] = 0xFFFFFF;
  struct {
    int viewW, viewH, wantW, wantH;
  } cases[] = {{640, 480, 1280, 960}, {1000, 1000, 1280, 960}, {1600, 1200, 1600, 1200}, {2560, 1440, 1920, 1440}};
  for (const auto& c : cases) {
    const machine::RgbImage p = frontends::window::SlidePicture(screen, c.viewW, c.viewH);
    EXPECT_EQ(p.width, c.wantW) << c.viewW << "x" << c.viewH;
    EXPECT_EQ(p.height, c.wantH) << c.viewW << "x" << c.viewH;
    // The white half row ends at the middle of the picture's width.
    const int y = (100 * p.height + p.height / 2) / 200;
    EXPECT_EQ(p.pixels[static_cast<std::size_t>(y * p.width + p.width / 2 - 2)] & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(p.pixels[static_cast<std::size_t>(y * p.width + p.width / 2 + 2)] & 0xFFFFFF, 0u);
  }
}

}  // namespace
