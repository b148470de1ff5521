#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "machine/screen_text.h"
#include "picture_fixture.h"

namespace {

using Blocks = PictureScreen;
using picture::CaptureBlock;
using picture::PutBlockXor;

std::vector<std::uint8_t> BlockBuffer() { return std::vector<std::uint8_t>(1662, 0xEE); }

TEST_F(Blocks, HeaderAndRowsArePackedTwoBitsAPixelFromTheLeftmost) {
  // A 5 x 2 rectangle at x = 3: its pixels straddle two screen bytes, the rows take two bytes
  // each, and the bits behind the fifth pixel must be 0 although the screen there is not.
  const int rows[2][5] = {{1, 2, 3, 0, 1}, {3, 3, 0, 2, 2}};
  for (int x = 0; x < 12; ++x) {
    for (int y = 10; y < 12; ++y) adapter().setPixel(x, y, 3);
  }
  for (int y = 0; y < 2; ++y) {
    for (int i = 0; i < 5; ++i) adapter().setPixel(3 + i, 10 + y, rows[y][i]);
  }
  auto buffer = BlockBuffer();
  CaptureBlock(adapter(), 3, 10, 7, 11, buffer);
  const std::vector<std::uint8_t> expected = {10, 0, 2, 0, 0b01'10'11'00, 0b01'00'00'00, 0b11'11'00'10, 0b10'00'00'00};
  EXPECT_EQ(std::vector<std::uint8_t>(buffer.begin(), buffer.begin() + 8), expected);
  EXPECT_EQ(buffer[8], 0xEE) << "nothing written behind the block";
}

TEST_F(Blocks, CornersInEitherOrderAndOffTheScreenGiveTheSameBlock) {
  PaintPattern();
  auto reference = BlockBuffer();
  CaptureBlock(adapter(), 0, 190, 6, 199, reference);
  const std::array<std::array<int, 4>, 3> corners = {{{6, 199, 0, 190}, {0, 199, 6, 190}, {-40, 190, 6, 500}}};
  for (const auto& c : corners) {
    auto buffer = BlockBuffer();
    CaptureBlock(adapter(), c[0], c[1], c[2], c[3], buffer);
    EXPECT_EQ(buffer, reference) << c[0] << "," << c[1] << " " << c[2] << "," << c[3];
  }
  EXPECT_EQ(reference[0], 14);
  EXPECT_EQ(reference[2], 10);
}

TEST_F(Blocks, ExclusiveOrPlacementClearsRestoresAndShows) {
  // An odd width whose edges fall inside screen bytes on both sides (x = 3 to 9).
  PaintPattern();
  auto block = BlockBuffer();
  CaptureBlock(adapter(), 3, 5, 9, 8, block);
  const auto before = adapter().video();

  PutBlockXor(adapter(), 3, 5, block);
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      const bool inside = x >= 3 && x <= 9 && y >= 5 && y <= 8;
      ASSERT_EQ(pixel(x, y), inside ? 0 : Pattern(x, y)) << x << "," << y;
    }
  }

  PutBlockXor(adapter(), 3, 5, block);
  EXPECT_EQ(adapter().video(), before) << "placing it twice brings the screen back";

  // Elsewhere, at another alignment within the bytes, the block combines with what is there;
  // on an area of colour 0 it shows in its own colours.
  PutBlockXor(adapter(), 200, 100, block);
  for (int y = 0; y < 200; ++y) {
    for (int x = 310; x < 320; ++x) adapter().setPixel(x, y, 0);
  }
  PutBlockXor(adapter(), 313, 150, block);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 7; ++x) {
      ASSERT_EQ(pixel(200 + x, 100 + y), Pattern(200 + x, 100 + y) ^ Pattern(3 + x, 5 + y));
      ASSERT_EQ(pixel(313 + x, 150 + y), Pattern(3 + x, 5 + y));
    }
    EXPECT_EQ(pixel(312, 150 + y), 0);
    EXPECT_EQ(pixel(199, 100 + y), Pattern(199, 100 + y));
    EXPECT_EQ(pixel(207, 100 + y), Pattern(207, 100 + y));
  }
}

TEST_F(Blocks, PlacementIsExactAtEveryAlignmentAndWidth) {
  // A block is placed a byte at a time, shifted into place (on a byte boundary, several bytes
  // at a time): every alignment of x within a byte against every way a width can end within
  // one, and widths of several words, each pixel checked against the exclusive-or of the two
  // patterns, the pixels either side of the block included.
  for (const int width : {1, 2, 3, 4, 5, 6, 7, 8, 9, 21, 33, 47, 53}) {
    for (int x = 40; x < 44; ++x) {
      PaintPattern();
      auto block = BlockBuffer();
      CaptureBlock(adapter(), 1, 60, width, 62, block);  // captured from an odd x as well
      PaintPattern();
      PutBlockXor(adapter(), x, 21, block);
      for (int y = 20; y <= 24; ++y) {
        for (int sx = x - 4; sx < x + width + 4; ++sx) {
          const bool inside = sx >= x && sx < x + width && y >= 21 && y <= 23;
          const int expected = inside ? Pattern(sx, y) ^ Pattern(1 + sx - x, 60 + y - 21) : Pattern(sx, y);
          ASSERT_EQ(pixel(sx, y), expected) << "width " << width << " at x " << x << ": (" << sx << ", " << y << ")";
        }
      }
    }
  }
}

TEST_F(Blocks, PixelsRightOfTheBlockStayInTheirSharedByte) {
  // A one-pixel-wide block of colour 3 placed at x = 1: pixels 0, 2 and 3 share its byte.
  for (int x = 0; x < 4; ++x) adapter().setPixel(x, 0, 2);
  adapter().setPixel(0, 1, 3);
  auto block = BlockBuffer();
  CaptureBlock(adapter(), 0, 1, 0, 1, block);
  block[4] |= 0x3F;  // bits behind the block's one pixel, which a placement must not use
  PutBlockXor(adapter(), 1, 0, block);
  EXPECT_EQ(pixel(0, 0), 2);
  EXPECT_EQ(pixel(1, 0), 1);
  EXPECT_EQ(pixel(2, 0), 2);
  EXPECT_EQ(pixel(3, 0), 2);
}

TEST_F(Blocks, TooSmallABufferIsAnIllegalFunctionCall) {
  // 53 x 60 needs 4 + 14 x 60 = 844 bytes: exactly that is enough, one less is not.
  std::vector<std::uint8_t> exact(844);
  CaptureBlock(adapter(), 0, 140, 52, 199, exact);
  std::vector<std::uint8_t> short_(843, 0x55);
  EXPECT_EQ(EndMessage([&] { CaptureBlock(adapter(), 0, 140, 52, 199, short_); }), "Illegal function call");
  EXPECT_EQ(short_, std::vector<std::uint8_t>(843, 0x55)) << "nothing written";
  EXPECT_EQ(machine::ScreenText(adapter()).substr(0, 22), "Illegal function call\n");
}

TEST_F(Blocks, PlacementOffTheScreenIsAnIllegalFunctionCall) {
  auto block = BlockBuffer();
  CaptureBlock(adapter(), 0, 140, 52, 199, block);  // 53 x 60
  PutBlockXor(adapter(), 267, 140, block);  // far corner (319, 199): still on the screen
  PutBlockXor(adapter(), 267, 140, block);
  const auto before = adapter().video();
  struct Case {
    int x, y;
  };
  for (const Case c : {Case{268, 0}, Case{0, 141}, Case{-1, 0}, Case{0, -1}}) {
    EXPECT_EQ(EndMessage([&] { PutBlockXor(adapter(), c.x, c.y, block); }), "Illegal function call")
        << c.x << "," << c.y;
  }
  // The message is the only change: it stands on rows 1 to 4, nothing of the block was placed.
  for (int y = 32; y < 200; ++y) {
    for (int b = 0; b < 80; ++b) ASSERT_EQ(adapter().video()[adapter().rowByte(y, b)], before[adapter().rowByte(y, b)]);
  }
  // A buffer that cannot hold the rows its header announces is refused as well.
  EXPECT_EQ(EndMessage([&] { PutBlockXor(adapter(), 0, 0, std::span(block).first(843)); }), "Illegal function call");
}

}  // namespace
