/*
 * Runs the headless program with --png and checks the written image's size through libpng, then
 * checks that a path it cannot write is refused with an error.
 */
#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;

TEST(PngOption, TheHeadlessProgramWritesTheScreenItEndsOn) {
  const fs::path dir = test_support::ScratchDirectory("png-option");
  const fs::path png = dir / "end.png";
  test_support::RunCirculus("--headless --max-steps 2 --png " + png.string());

  png_image image;
  // libpng's simplified API needs a zeroed struct with its version set before the read begins.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, png.c_str())) << "no PNG written";
  // Only the header has been read; this releases libpng's read state but leaves width and height
  // for the checks below.
  png_image_free(&image);
  // The picture screen, or a text screen if the run could not show it: the mode's own size.
  EXPECT_TRUE(image.width == 320 || image.width == 640) << image.width;
  EXPECT_EQ(image.height, 200u);

  const test_support::Outcome refused =
      test_support::RunCirculus("--headless --max-steps 2 --png /nonexistent-dir/end.png");
  EXPECT_EQ(refused.status, 2);
  EXPECT_NE(refused.errors.find("circulus: cannot write /nonexistent-dir/end.png"), std::string::npos)
      << refused.errors;
  fs::remove_all(dir);
}

}  // namespace
