/*
 * Checks text on the 320 by 200 picture screen: entering it, writing into cells and scrolling. The
 * fixture enters the screen before each test, and a known pixel pattern painted over it lets a
 * test tell replaced pixels from kept ones. A text cell is 8 by 8 pixels, so row r and column c
 * start at y = 8(r - 1), x = 8(c - 1).
 */
#include <gtest/gtest.h>

#include <string>

#include "machine/font8x8.h"
#include "machine/screen_text.h"
#include "picture_fixture.h"

namespace {

using PictureText = PictureScreen;

TEST_F(PictureText, EnteringGivesAClearedColourScreenWithTheCursorHome) {
  // From a written 80-column text screen, and once more from a drawn picture screen.
  picture::EnterPictureScreen(con);
  PaintPattern();
  con.MoveCursor(12, 7, console::Cursor::Hidden);
  con.WriteText("x");
  for (int pass = 0; pass < 2; ++pass) {
    // Pass 0 enters from the painted graphics screen, pass 1 from a text screen reached through
    // the 640-pixel mode.
    if (pass == 1) {
      con.SetScreenMode(machine::ScreenMode::Text);
      con.SetScreenMode(machine::ScreenMode::Graphics640);
      con.SetScreenMode(machine::ScreenMode::Text);
      con.WriteText("results", console::Ending::NewLine);
    }
    picture::EnterPictureScreen(con);
    EXPECT_EQ(adapter().mode(), machine::ScreenMode::Graphics320);
    EXPECT_TRUE(adapter().colourBurst());
    EXPECT_EQ(con.width(), 40);
    EXPECT_EQ(adapter().background(), 9);
    EXPECT_EQ(adapter().palette(), 3);
    EXPECT_EQ(con.row(), 1);
    EXPECT_EQ(con.column(), 1);
    for (std::uint8_t b : adapter().video()) ASSERT_EQ(b, 0);
    EXPECT_EQ(machine::ScreenText(adapter()), std::string(25, '\n'));
  }
}

TEST_F(PictureText, ACharacterReplacesItsWholeCell) {
  PaintPattern();
  con.MoveCursor(3, 5, console::Cursor::Hidden);
  con.WriteText("A ");
  const machine::Glyph& a = machine::GlyphOf('A');
  // Row 3, column 5 starts at (32, 16); the loops add a border one cell wide to catch spills.
  for (int y = 8; y < 32; ++y) {
    for (int x = 24; x < 56; ++x) {
      int expected = Pattern(x, y);
      if (y >= 16 && y < 24 && x >= 32 && x < 40) {
        // Bit 7 of a glyph row is its leftmost pixel.
        expected = (a[static_cast<std::size_t>(y - 16)] & (0x80 >> (x - 32))) ? 3 : 0;
      } else if (y >= 16 && y < 24 && x >= 40 && x < 48) {
        expected = 0;  // the space
      }
      ASSERT_EQ(pixel(x, y), expected) << x << "," << y;
    }
  }
}

TEST_F(PictureText, ALineEndOnRow24ScrollsThePictureByOneTextRow) {
  PaintPattern();
  con.MoveCursor(24, 30, console::Cursor::Hidden);
  // Columns 30 to 40 take the eleven characters up to "A".
  con.WriteRaw("0123456789AB");  // runs past column 40: the wrap scrolls, "B" goes on row 24
  for (int y = 0; y < 176; ++y) {
    for (int x = 0; x < 320; ++x) ASSERT_EQ(pixel(x, y), Pattern(x, y + 8)) << x << "," << y;
  }
  for (int y = 176; y < 184; ++y) {
    // The text begins at x = 29 * 8 = 232, so only the pattern left of it is compared.
    for (int x = 0; x < 232; ++x) ASSERT_EQ(pixel(x, y), Pattern(x, y + 8)) << x << "," << y;
  }
  for (int y = 184; y < 192; ++y) {
    // Starts at 8 because "B" fills the first cell.
    for (int x = 8; x < 320; ++x) ASSERT_EQ(pixel(x, y), 0) << x << "," << y;
  }
  for (int y = 192; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) ASSERT_EQ(pixel(x, y), Pattern(x, y)) << "row 25 stays";
  }
  EXPECT_EQ(con.row(), 24);
  EXPECT_EQ(con.column(), 2);
  const std::string text = machine::ScreenText(adapter());
  std::size_t line = 0;
  // Skipping 22 line ends leaves the index at the start of row 23.
  for (int r = 1; r < 23; ++r) line = text.find('\n', line) + 1;
  // The old row 24, now row 23, keeps the characters written before the wrap.
  EXPECT_EQ(text.substr(line, text.find('\n', line) - line), std::string(29, ' ') + "0123456789A");
  line = text.find('\n', line) + 1;
  EXPECT_EQ(text.substr(line, text.find('\n', line) - line), "B");
}

}  // namespace
