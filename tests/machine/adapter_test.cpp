#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "machine/adapter.h"

namespace {

using machine::Adapter;
using machine::ScreenMode;

TEST(AdapterChanges, EveryWriteCountsAChange) {
  struct Case {
    std::string name;
    std::function<void(Adapter&)> write;
  };
  const std::vector<Case> cases = {
      {"mode", [](Adapter& a) { a.setMode(ScreenMode::Graphics320); }},
      {"columns", [](Adapter& a) { a.setColumns(40); }},
      {"colour burst", [](Adapter& a) { a.setColourBurst(false); }},
      {"background", [](Adapter& a) { a.setBackground(9); }},
      {"palette", [](Adapter& a) { a.setPalette(3); }},
      {"cell", [](Adapter& a) { a.setCell(25, 80, 'x'); }},
      {"cells", [](Adapter& a) { a.setCells(3, 2, "abc"); }},
      {"fill cells", [](Adapter& a) { a.fillCells('#'); }},
      {"rows up", [](Adapter& a) { a.moveRowsUp(2, 24); }},
      {"video byte", [](Adapter& a) { a.setVideoByte(16383, 0xFF); }},
      {"video edit", [](Adapter& a) { a.editVideo([](auto video) { video[0] ^= 0x81; }); }},
      {"fill video", [](Adapter& a) { a.fillVideo(0x55); }},
      {"copy pixel row", [](Adapter& a) { a.copyPixelRow(8, 0); }},
      {"fill pixel row", [](Adapter& a) { a.fillPixelRow(199, 0xAA); }},
      {"pixel", [](Adapter& a) { a.setPixel(319, 199, 2); }},
      {"pixel 640", [](Adapter& a) { a.setPixel640(639, 199, 1); }},
      {"cursor", [](Adapter& a) { a.setCursor(25, 1); }},
      {"cursor shown", [](Adapter& a) { a.setCursorVisible(true); }},
      {"cursor shape", [](Adapter& a) { a.setCursorShape(0, 7); }},
  };
  for (const Case& c : cases) {
    Adapter a;
    const std::uint64_t before = a.changeCount();
    c.write(a);
    EXPECT_GT(a.changeCount(), before) << c.name;
  }
  // A fresh adapter already counts a change: a front-end that has shown nothing (count 0) has
  // its first screen to show.
  EXPECT_GT(Adapter{}.changeCount(), 0u);
}

TEST(AdapterChanges, RowsMoveUpAndPixelRowsCopyInTheInterleavedBuffer) {
  Adapter a;
  a.setCells(2, 1, "second");
  a.setCells(24, 1, "last");
  a.moveRowsUp(2, 24);
  EXPECT_EQ(a.cell(1, 1), 's');
  EXPECT_EQ(a.cell(23, 1), 'l');
  EXPECT_EQ(a.cell(24, 1), 'l') << "the last row keeps its old contents until written";

  a.fillPixelRow(9, 0xC3);  // an odd row: in the second half of the buffer
  a.copyPixelRow(9, 0);
  EXPECT_EQ(a.video()[Adapter::rowByte(0, 0)], 0xC3);
  EXPECT_EQ(a.video()[Adapter::rowByte(0, 79)], 0xC3);
  EXPECT_EQ(a.video()[Adapter::rowByte(1, 0)], 0);
  EXPECT_EQ(a.pixel(0, 9), 3);
  EXPECT_EQ(a.pixel(3, 9), 3);
  EXPECT_EQ(a.pixel(1, 9), 0);
}

}  // namespace

#ifndef NDEBUG
// A place outside the grid or the video buffer is a fault of the caller, stopped where it
// happens: the cells and the video buffer lie side by side, so a sanitizer would not see it.
TEST(AdapterBoundsDeathTest, WritesOutsideTheGridOrTheBufferStop) {
  const std::vector<std::pair<std::string, std::function<void(Adapter&)>>> faults = {
      {"row 26", [](Adapter& a) { a.setCell(26, 1, 'x'); }},
      {"column 81", [](Adapter& a) { a.setCell(1, 81, 'x'); }},
      {"text past the row's end", [](Adapter& a) { a.setCells(25, 78, "abcd"); }},
      {"pixel 320", [](Adapter& a) { a.setPixel(320, 0, 1); }},
      {"pixel row 200", [](Adapter& a) { a.setPixel640(0, 200, 1); }},
      {"video byte 16384", [](Adapter& a) { a.setVideoByte(16384, 1); }},
  };
  for (const auto& [name, write] : faults) {
    SCOPED_TRACE(name);
    Adapter a;
    EXPECT_DEATH(write(a), "Assertion");
  }
}
#endif
