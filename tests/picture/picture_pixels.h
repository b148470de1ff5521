#pragma once
#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "machine/adapter.h"

namespace picture_test {

inline std::vector<std::uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The committed background picture.
inline std::string AssetPath() { return std::string(CIRCULUS_SOURCE_DIR) + "/assets/DISP4.BAS"; }

// The colour of pixel (x, y) of a screen image file's data.
inline int FilePixel(const std::vector<std::uint8_t>& file, int x, int y) {
  const std::uint8_t b = file[7 + machine::Adapter::rowByte(y, x / 4)];
  return (b >> (6 - 2 * (x % 4))) & 3;
}

// Every pixel of the rectangle with its top-left corner at (x0, y0) as rows of colours.
template <class Pixel>
std::vector<std::vector<int>> Rect(Pixel pixel, int x0, int y0, int w, int h) {
  std::vector<std::vector<int>> rows(static_cast<std::size_t>(h));
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) rows[static_cast<std::size_t>(y)].push_back(pixel(x0 + x, y0 + y));
  }
  return rows;
}

}  // namespace picture_test
