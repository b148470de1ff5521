#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "picture/picture_display.h"
#include "tests/picture/picture_pixels.h"
#include "tests/support/test_support.h"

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
        ASSERT_EQ(pixel(x, y), 0) << what << " at row " << row << ", column " << column << ": pixel (" << x << ", " << y
                                  << ")";
      }
    }
  }
  std::vector<std::uint8_t> file;
};

TEST_F(PictureFile, TheDrawingToolMakesTheCommittedFileByteForByte) {
  const std::filesystem::path out =
      test_support::ScratchRoot() / ("circulus_picture_" + std::to_string(::getpid()) + ".bas");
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

TEST_F(PictureFile, GaugeColumnsAreBackgroundOverTheWholeTravelOfTheirGauges) {
  // A gauge may cover any row of its columns, from the top of the screen (a pressure beyond
  // it) to the bottom (one below 0). Its usual travel is free ground: for the arterial and the
  // pulmonary gauges everything from the bottom row up to the top of the screen, for the venous
  // one its reservoir. Drawing meets the columns only in the rows listed here.
  struct Crossing {
    int fromRow, toRow;
    const char* what;
  };
  struct Column {
    const picture::Gauge& gauge;
    std::vector<Crossing> crossings;
  };
  const Column columns[] = {
      {picture::Gauges[0], {{190, 196, "the foot on the artery to the legs"}}},
      {picture::Gauges[1],
       {{0, 63, "from 125 mmHg: the pulmonary arterial gauge, its scale, the vein behind it"},
        {112, 118, "from 70 mmHg: the pulmonary vein under the heart"},
        {190, 196, "the foot on the vein from the legs"}}},
      {picture::Gauges[2],
       {{57, 63, "the foot on the branch of the pulmonary artery"},
        {112, 118, "below -57 mmHg: the pulmonary vein under the heart"},
        {128, 196, "below -73 mmHg: the venous reservoir's wall and the vein under it"}}},
      {picture::Gauges[3], {{57, 63, "the foot on the pulmonary vein"}}},
  };
  for (const Column& c : columns) {
    for (int y = 0; y < 200; ++y) {
      const Crossing* crossing = nullptr;
      for (const Crossing& k : c.crossings) {
        if (y >= k.fromRow && y <= k.toRow) crossing = &k;
      }
      int drawn = 0;
      for (int x = c.gauge.x1; x <= c.gauge.x2; ++x) drawn += pixel(x, y) != 0;
      if (crossing == nullptr) {
        EXPECT_EQ(drawn, 0) << "columns " << c.gauge.x1 << " to " << c.gauge.x2 << ", row " << y;
      } else {
        EXPECT_GT(drawn, 0) << crossing->what << ": row " << y;
      }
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
