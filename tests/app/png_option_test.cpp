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

namespace {

namespace fs = std::filesystem;

int RunCirculus(const std::string& args, const fs::path& errors) {
  const std::string cmd = std::string(CIRCULUS_BINARY) + " " + args + " >/dev/null 2>" + errors.string();
  const int status = std::system(cmd.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(PngOption, TheHeadlessProgramWritesTheScreenItEndsOn) {
  const fs::path dir = fs::temp_directory_path() / ("circulus-png-option-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path png = dir / "end.png";
  const fs::path errors = dir / "errors.txt";
  RunCirculus("--headless --max-steps 2 --png " + png.string(), errors);

  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, png.c_str())) << "no PNG written";
  png_image_free(&image);
  // The picture screen, or a text screen if the run could not show it: the mode's own size.
  EXPECT_TRUE(image.width == 320 || image.width == 640) << image.width;
  EXPECT_EQ(image.height, 200u);

  EXPECT_EQ(RunCirculus("--headless --max-steps 2 --png /nonexistent-dir/end.png", errors), 2);
  std::ifstream in(errors);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("circulus: cannot write /nonexistent-dir/end.png"), std::string::npos)
      << text.str();
  fs::remove_all(dir);
}

}  // namespace
