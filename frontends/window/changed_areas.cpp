#include "frontends/window/changed_areas.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace frontends::window {

namespace {

constexpr int JoinedGap = 4;  // rows between two bands that make them one

// The columns first..last where row `y` of the two differs; first > last where it does not.
std::pair<int, int> ChangedColumns(const machine::RgbImage& before, const machine::RgbImage& now, int y) {
  const std::uint32_t* a = &before.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(now.width)];
  const std::uint32_t* b = &now.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(now.width)];
  if (std::memcmp(a, b, static_cast<std::size_t>(now.width) * sizeof(std::uint32_t)) == 0) return {1, 0};
  int first = 0, last = now.width - 1;
  while (a[first] == b[first]) ++first;
  while (a[last] == b[last]) --last;
  return {first, last};
}

}  // namespace

std::vector<Rect> ChangedAreas(const machine::RgbImage& before, const machine::RgbImage& now) {
  if (before.width != now.width || before.height != now.height || before.pixels.size() != now.pixels.size() ||
      now.pixels.size() != static_cast<std::size_t>(now.width) * static_cast<std::size_t>(now.height)) {
    return {{0, 0, now.width, now.height}};
  }
  std::vector<Rect> areas;
  int top = -1, bottom = 0, left = 0, right = 0;  // the band being gathered (top < 0: none)
  for (int y = 0; y < now.height; ++y) {
    const auto [first, last] = ChangedColumns(before, now, y);
    if (first > last) continue;
    if (top >= 0 && y - bottom > JoinedGap) {
      areas.push_back({left, top, right - left + 1, bottom - top + 1});
      top = -1;
    }
    if (top < 0) {
      top = y;
      left = first;
      right = last;
    }
    bottom = y;
    left = std::min(left, first);
    right = std::max(right, last);
  }
  if (top >= 0) areas.push_back({left, top, right - left + 1, bottom - top + 1});
  return areas;
}

}  // namespace frontends::window
