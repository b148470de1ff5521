#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "console/text_console.h"
#include "machine/pc.h"
#include "machine/program_end.h"
#include "picture/graphics_screen.h"

// A fresh picture screen on its own virtual PC.
class PictureScreen : public ::testing::Test {
 protected:
  void SetUp() override { picture::EnterPictureScreen(con); }

  machine::Adapter& adapter() { return pc.adapter; }
  int pixel(int x, int y) const { return pc.adapter.pixel(x, y); }

  // A pattern in which neighbouring pixels differ and every value occurs, so that a pixel
  // moved, lost or changed shows.
  static int Pattern(int x, int y) { return (x + 2 * y + x / 4) % 4; }
  void PaintPattern() {
    for (int y = 0; y < 200; ++y) {
      for (int x = 0; x < 320; ++x) pc.adapter.setPixel(x, y, Pattern(x, y));
    }
  }

  // Runs `action` as the program runs graphics statements, which must end the program; returns
  // the message it ended with.
  std::string EndMessage(const std::function<void()>& action) {
    try {
      picture::ShowingErrors(con, action);
    } catch (const machine::ProgramEnd& end) {
      EXPECT_EQ(end.status, 1);
      return end.message;
    }
    ADD_FAILURE() << "the program did not end";
    return "";
  }

  machine::Pc pc;
  console::TextConsole con{pc};
};
