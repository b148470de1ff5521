#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "machine/adapter.h"

namespace machine {

// The screen as the monitor shows it, at the mode's own pixel size: 640 x 200 for the
// 80-column modes, 320 x 200 for the 40-column ones. Pixels are 0xRRGGBB, row-major.
struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
};

// Text modes: the 8 x 8 font, light grey on black (the cursor mark is left to the front-end);
// 320 x 200: the four picture colours of background and palette; 640 x 200: two colours.
RgbImage RenderScreen(const Adapter& adapter);

// The four colours (0xRRGGBB) that pixel values 0 to 3 show in the 320 x 200 mode under the
// given background and palette numbers.
std::array<std::uint32_t, 4> PictureColours(int background, int palette);

}  // namespace machine
