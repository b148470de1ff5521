#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "picture_fixture.h"

namespace {

using Lines = PictureScreen;
using picture::DrawLine;
using Pixels = std::set<std::pair<int, int>>;

Pixels SetPixels(const machine::Adapter& a) {
  Pixels out;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      if (a.pixel(x, y) != 0) out.insert({x, y});
    }
  }
  return out;
}

Pixels Row(int y, int x1, int x2) {
  Pixels out;
  for (int x = x1; x <= x2; ++x) out.insert({x, y});
  return out;
}

TEST_F(Lines, EndPointsOffTheScreenAreMovedToItsEdge) {
  struct Case {
    int x1, y1, x2, y2;
    Pixels expected;
  };
  const Case cases[] = {
      {82, -5, 85, -5, Row(0, 82, 85)},  // wholly above: along row 0
      {206, 230, 225, 230, Row(199, 206, 225)},  // wholly below: along row 199
      {-10, 50, 400, 50, Row(50, 0, 319)},      {7, 20, 3, 20, Row(20, 3, 7)},  // right to left
      {-3, -3, 2, 2, {{0, 0}, {1, 1}, {2, 2}}},  // the clamped end point, not a clipped segment
  };
  for (const Case& c : cases) {
    adapter().fillVideo(0);
    DrawLine(adapter(), c.x1, c.y1, c.x2, c.y2, 2);
    EXPECT_EQ(SetPixels(adapter()), c.expected) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
  }
  EXPECT_EQ(pixel(0, 0), 2);
}

TEST_F(Lines, SlopedLinesFollowTheErrorTerm) {
  // The error term starts at half the longer length, so the steps of the shorter axis fall in
  // the middle of each run, and the same pixels come out in either direction.
  struct Case {
    int x1, y1, x2, y2;
    Pixels expected;
  };
  const Pixels shallow = {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}};
  const Pixels steep = {{10, 10}, {10, 11}, {11, 12}, {11, 13}, {12, 14}, {12, 15}};
  const Pixels shallowLong = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 1}, {6, 1}, {7, 1}, {8, 1}, {9, 1}, {10, 1}};
  const Case cases[] = {
      {0, 0, 5, 2, shallow},   {5, 2, 0, 0, shallow},      {10, 10, 12, 15, steep},
      {12, 15, 10, 10, steep}, {0, 0, 10, 1, shallowLong}, {4, 4, 1, 7, {{4, 4}, {3, 5}, {2, 6}, {1, 7}}},
      {9, 9, 9, 9, {{9, 9}}},
  };
  for (const Case& c : cases) {
    adapter().fillVideo(0);
    DrawLine(adapter(), c.x1, c.y1, c.x2, c.y2, 1);
    EXPECT_EQ(SetPixels(adapter()), c.expected) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
  }
}

TEST_F(Lines, TheColourReplacesWhatWasThere) {
  for (int x = 0; x < 8; ++x) adapter().setPixel(x, 3, 3);
  DrawLine(adapter(), 2, 3, 5, 3, 0);
  const int expected[8] = {3, 3, 0, 0, 0, 0, 3, 3};
  for (int x = 0; x < 8; ++x) EXPECT_EQ(pixel(x, 3), expected[x]) << x;
}

}  // namespace
