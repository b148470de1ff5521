#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "picture/picture_display.h"
#include "tests/picture/picture_pixels.h"

namespace {

using picture_test::FilePixel;
using picture_test::ReadFile;

class PictureFile : public ::testing::Test {
 protected:
  void SetUp() override { file = ReadFile(picture_test::AssetPath()); }
  int pixel(int x, int y) const { return FilePixel(file, x, y); }
  bool inFrameCorner(int x, int y) const {
    for (const picture::PixelRect& r : {picture::FrameARect, picture::FrameBRect}) {
      if (x >= r.x1 && x <= r.x2 && y >= r.y1 && y <= r.y2) return true;
    }
    return false;
  }
  // The pixels of text cells in the background colour; cells inside the frame corners hold
  // the frames' drawing, which the set-up clears before it writes there.
  void expectFreeCells(int row, int column, int count, const std::string& what) const {
    for (int y = 8 * (row - 1); y < 8 * row; ++y) {
      for (int x = 8 * (column - 1); x < 8 * (column - 1 + count); ++x) {
        if (inFrameCorner(x, y)) continue;
        ASSERT_EQ(pixel(x, y), 0) << what << " at row " << row << ", column " << column << ": pixel (" << x
                                  << ", " << y << ")";
      }
    }
  }
  std::vector<std::uint8_t> file;
};

TEST_F(PictureFile, TheDrawingToolMakesTheCommittedFileByteForByte) {
  const std::filesystem::path out =
      std::filesystem::temp_directory_path() / ("circulus_picture_" + std::to_string(::getpid()) + ".bas");
  const std::string command = std::string("'") + CIRCULUS_DRAW_PICTURE + "' '" + out.string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  const auto drawn = ReadFile(out.string());
  std::filesystem::remove(out);
  ASSERT_EQ(drawn.size(), file.size());
  EXPECT_TRUE(drawn == file) << "assets/DISP4.BAS is not what tools/draw_picture draws: redraw it";
}

TEST_F(PictureFile, IsAFullScreenImage) {
  ASSERT_EQ(file.size(), 7u + 16384u);
  EXPECT_EQ(file[0], 0xFD);
  EXPECT_EQ(file[5] | (file[6] << 8), 16384);
}

TEST_F(PictureFile, TheBeatSpotIsBackgroundForTheExclusiveOrFrames) {
  for (int y = picture::BeatSpot.y1; y <= picture::BeatSpot.y2; ++y) {
    for (int x = picture::BeatSpot.x1; x <= picture::BeatSpot.x2; ++x) {
      ASSERT_EQ(pixel(x, y), 0) << "(" << x << ", " << y << ")";
    }
  }
}

TEST_F(PictureFile, GaugeColumnsAreBackgroundOverTheirWorkingRange) {
  // From the bottom row up to the top of each standpipe: the arterial pressure to the top of
  // the screen, the venous reservoir to 69 mmHg, the pulmonary gauges to 46 mmHg.
  struct Range {
    const picture::Gauge& gauge;
    int topRow;
  };
  const Range ranges[] = {{picture::Gauges[0], 0}, {picture::Gauges[1], 119}, {picture::Gauges[2], 10},
                          {picture::Gauges[3], 10}};
  for (const Range& r : ranges) {
    for (int y = r.topRow; y <= r.gauge.bottom; ++y) {
      for (int x = r.gauge.x1; x <= r.gauge.x2; ++x) ASSERT_EQ(pixel(x, y), 0) << "(" << x << ", " << y << ")";
    }
  }
}

TEST_F(PictureFile, TextCellsAndTheAdjustmentAreaAreFree) {
  for (const picture::PictureLabel& l : picture::Labels) {
    expectFreeCells(l.row, l.column, static_cast<int>(l.text.size()), std::string(l.text));
  }
  for (const picture::PictureReadout& r : picture::Readouts) {
    expectFreeCells(r.row, r.column, static_cast<int>(r.picture.size()), "readout");
  }
  for (int row = 3; row <= 11; ++row) expectFreeCells(row, 1, 10, "adjustment area");
}

TEST_F(PictureFile, FramesHoldAHeartWhoseVesselsMeetThePictures) {
  // Placed at the beat spot, a vessel that leaves a frame at its top or bottom edge must go
  // on in the picture just outside the spot.
  for (const picture::PixelRect& f : {picture::FrameARect, picture::FrameBRect}) {
    int drawn = 0;
    for (int y = f.y1; y <= f.y2; ++y) {
      for (int x = f.x1; x <= f.x2; ++x) drawn += pixel(x, y) != 0;
    }
    EXPECT_GT(drawn, 1000) << "frame at (" << f.x1 << ", " << f.y1 << ")";
    for (int dx = 0; dx <= f.x2 - f.x1; ++dx) {
      const int x = picture::BeatX + dx;
      if (pixel(f.x1 + dx, f.y1) != 0) {
        EXPECT_NE(pixel(x, picture::BeatY - 1), 0) << "top, column " << x;
      }
      if (pixel(f.x1 + dx, f.y2) != 0) {
        EXPECT_NE(pixel(x, picture::BeatSpot.y2 + 1), 0) << "bottom, column " << x;
      }
    }
  }
}

}  // namespace
