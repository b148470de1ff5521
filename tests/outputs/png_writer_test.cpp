/*
 * Writes small images through WritePng and checks the results: one file is decoded again with
 * libpng and compared pixel for pixel, and one path in a missing directory must give an error that
 * names it.
 */
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "outputs/png_writer.h"
#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;

// Reads a PNG back as 0xRRGGBB pixels through libpng.
machine::RgbImage ReadPng(const std::string& path) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  machine::RgbImage img;
  if (!png_image_begin_read_from_file(&png, path.c_str())) return img;
  png.format = PNG_FORMAT_RGB;
  // The size macro reads png.format, so the format is set first; 320 x 200 at three bytes a pixel
  // makes 192000 bytes.
  std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, rgb.data(), 0, nullptr)) return img;
  img.width = static_cast<int>(png.width);
  img.height = static_cast<int>(png.height);
  for (std::size_t i = 0; i + 2 < rgb.size(); i += 3) {
    img.pixels.push_back(static_cast<std::uint32_t>(rgb[i] << 16 | rgb[i + 1] << 8 | rgb[i + 2]));
  }
  return img;
}

TEST(PngWriter, WhatIsWrittenReadsBackPixelForPixel) {
  machine::RgbImage img;
  img.width = 320;
  img.height = 200;
  for (int i = 0; i < img.width * img.height; ++i) {
    // The unsigned product wraps, and its odd multiplier keeps the low 24 bits different for each
    // of the 64000 pixels, so a misplaced pixel shows; i = 1 gives 0x3779B1.
    img.pixels.push_back(static_cast<std::uint32_t>(i * 2654435761u) & 0xFFFFFFu);
  }
  // The process id keeps test processes running at the same time from sharing a file.
  const fs::path path = test_support::ScratchRoot() / ("circulus-png-" + std::to_string(::getpid()) + ".png");
  std::string error;
  ASSERT_TRUE(outputs::WritePng(img, path.string(), error)) << error;
  const machine::RgbImage back = ReadPng(path.string());
  fs::remove(path);
  EXPECT_EQ(back.width, 320);
  EXPECT_EQ(back.height, 200);
  EXPECT_TRUE(back.pixels == img.pixels);
}

TEST(PngWriter, AnUnwritablePathIsAClearError) {
  machine::RgbImage img{2, 1, {0, 0xFFFFFF}};
  std::string error;
  const std::string path = "/nonexistent-directory/screen.png";
  EXPECT_FALSE(outputs::WritePng(img, path, error));
  EXPECT_NE(error.find(path), std::string::npos) << error;
  EXPECT_FALSE(fs::exists(path));
}

}  // namespace
