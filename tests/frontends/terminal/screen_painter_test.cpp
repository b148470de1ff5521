#include "frontends/terminal/screen_painter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "frontends/terminal/colour_depth.h"
#include "machine/screen_text.h"
#include "tests/frontends/terminal/picture_fixture.h"
#include "tests/frontends/terminal/vterm_screen.h"

namespace {

using namespace frontends::terminal;

constexpr std::uint32_t White = 0xFFFFFF, LightBlue = 0x5555FF, Grey = 0xAAAAAA, Black = 0x000000;

bool IsSymbol(char32_t c) { return c == U' ' || (c >= 0x2580 && c <= 0x259F); }

// The colour of a cell that shows one colour only: a blank's background, a full block's foreground.
std::uint32_t Plain(const VtermScreen& vt, int row, int column) {
  return vt.ch(row, column) == U'\u2588' ? vt.fg(row, column) : vt.bg(row, column);
}

void Write(machine::Adapter& a, int row, int column, const std::string& text) { a.setCells(row, column, text); }

TEST(TerminalColour, TheAdapterColoursAtEachDepth) {
  struct Case {
    std::uint32_t rgb;
    std::uint32_t full, c256, c16;
  };
  const Case cases[] = {
      {0x5555FF, 0x5555FF, 63, 12},  // light blue: the picture's background
      {0xFFFFFF, 0xFFFFFF, 231, 15},  // white
      {0x55FFFF, 0x55FFFF, 87, 14},  // light cyan
      {0xFF55FF, 0xFF55FF, 207, 13},  // light magenta
      {0xAAAAAA, 0xAAAAAA, 248, 7},  // the text's light grey
      {0x000000, 0x000000, 16, 0},   {0xAA5500, 0xAA5500, 130, 3},  // brown is the ANSI yellow
      {0x0000AA, 0x0000AA, 19, 4},  // the PC's blue is ANSI 4
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TerminalColour(c.rgb, ColourDepth::Full), c.full) << std::hex << c.rgb;
    EXPECT_EQ(TerminalColour(c.rgb, ColourDepth::Colours256), c.c256) << std::hex << c.rgb;
    EXPECT_EQ(TerminalColour(c.rgb, ColourDepth::Colours16), c.c16) << std::hex << c.rgb;
  }
}

TEST(ScreenPainter, TheEightyColumnTextModeCellForCell) {
  machine::Adapter a;
  Write(a, 1, 1, "        sap      svp");
  Write(a, 23, 1, "Input number of parameter to change ");
  Write(a, 25, 80, "#");
  a.setCursorVisible(true);
  a.setCursor(23, 37);
  ScreenPainter p(ColourDepth::Full, PixelMode::Off);
  VtermScreen vt(80, 25);
  vt.feed(p.paint(a));
  const std::string text = machine::ScreenText(a);
  std::string shown;
  for (int r = 0; r < 25; ++r) shown += vt.text(r) + "\n";
  EXPECT_EQ(shown, text);
  EXPECT_EQ(vt.fg(0, 8), Grey);
  EXPECT_EQ(vt.bg(0, 8), Black);
  EXPECT_TRUE(vt.cursorVisible());
  EXPECT_EQ(vt.cursor().row, 22);
  EXPECT_EQ(vt.cursor().col, 36);

  a.setCursorVisible(false);
  Write(a, 23, 37, "11");
  const std::string update = p.paint(a);
  EXPECT_LT(update.size(), 30u) << "two characters typed are a small update";
  vt.feed(update);
  EXPECT_EQ(vt.text(22), "Input number of parameter to change 11");
  EXPECT_FALSE(vt.cursorVisible());
}

TEST(ScreenPainter, FortyColumnsTakeTwoTerminalColumnsACellAndABigTerminalIsCentred) {
  machine::Adapter a;
  a.setColumns(40);
  Write(a, 1, 1, "AB");
  Write(a, 25, 40, "Z");
  a.setCursorVisible(true);
  a.setCursor(1, 3);
  ScreenPainter p(ColourDepth::Colours256, PixelMode::Off);
  p.resize(100, 31);
  VtermScreen vt(100, 31);
  vt.feed(p.paint(a));
  EXPECT_EQ(vt.text(3), std::string(10, ' ') + "A B");
  EXPECT_EQ(vt.text(27), std::string(10 + 78, ' ') + "Z");
  EXPECT_EQ(vt.cursor().row, 3);
  EXPECT_EQ(vt.cursor().col, 14);
}

TEST(ScreenPainter, ThePictureShowsItsTextAsCharactersAndTheRestAsSymbols) {
  machine::Adapter a = PictureScreen();
  WriteOnPicture(a, 21, 1, "SAP  92.9");
  WriteOnPicture(a, 2, 30, "LUNG", 1, 0, false);  // a label of the picture itself, no character kept
  ScreenPainter p(ColourDepth::Full, PixelMode::Off);
  VtermScreen vt(80, 25);
  vt.feed(p.paint(a));
  EXPECT_EQ(vt.text(20).substr(0, 17), "S A P     9 2 . 9");
  EXPECT_EQ(vt.fg(20, 0), White);
  EXPECT_EQ(vt.bg(20, 0), LightBlue);
  EXPECT_EQ(vt.bg(20, 1), LightBlue);
  EXPECT_EQ(vt.text(1).substr(58, 7), "L U N G");
  EXPECT_EQ(vt.fg(1, 58), 0x55FFFF);

  // The picture's own labels stand on the text grid in the font: characters too.
  EXPECT_EQ(vt.text(0).substr(10, 9), "L U N G S");
  EXPECT_EQ(vt.text(11).substr(62), "P U L M O N A R Y");
  EXPECT_EQ(vt.fg(11, 62), 0x55FFFF);
  EXPECT_EQ(vt.text(17).substr(32, 7), "B O D Y");

  // The figures of the gauges' scales, drawn off the text grid in a small font, are read as
  // characters too, one a terminal cell, in white on the ground.
  struct Figure {
    int row, column;
    std::string text;
  };
  for (const Figure& f : {Figure{2, 53, "40"}, Figure{3, 53, "30"}, Figure{5, 53, "10"}, Figure{11, 16, "100"},
                          Figure{17, 17, "50"}, Figure{17, 58, "50"}, Figure{21, 58, "10"}}) {
    EXPECT_EQ(vt.text(f.row).substr(static_cast<std::size_t>(f.column), f.text.size()), f.text) << f.row;
    EXPECT_EQ(vt.fg(f.row, f.column), White);
  }

  // The rest of the rows without text are chafa's blocks; the picture has more than blanks in
  // them.
  int blocks = 0;
  for (int r : {2, 3, 4, 5, 6, 7, 8, 9, 10, 18, 19, 21, 22, 23, 24}) {
    for (int c = 0; c < 80; ++c) {
      const char32_t ch = vt.ch(r, c);
      EXPECT_TRUE(IsSymbol(ch) || (ch >= U'0' && ch <= U'9')) << r << "," << c;
      blocks += IsSymbol(ch) && ch != U' ';
    }
  }
  EXPECT_GT(blocks, 300);
  EXPECT_FALSE(vt.cursorVisible());

  // A step: the readout changes; nothing else is written, and an unchanged screen writes nothing.
  WriteOnPicture(a, 21, 5, " 93.1");
  const std::string step = p.paint(a);
  EXPECT_LT(step.size(), 60u) << ::testing::PrintToString(step);  // a move, its colours, five characters
  vt.feed(step);
  EXPECT_EQ(vt.text(20).substr(0, 17), "S A P     9 3 . 1");
  EXPECT_EQ(p.paint(a), "");
}

// What each depth may send of the picture: at sixteen colours only the ANSI numbers of the
// screen's own four colours (no grey of chafa's palette in mixed cells), at eight none of the
// bright backgrounds and no quadrants, without colours no colour at all and only ASCII.
TEST(ScreenPainter, EachDepthSendsOnlyWhatItAllows) {
  machine::Adapter a = PictureScreen();
  WriteOnPicture(a, 21, 1, "SAP  92.9");
  for (const ColourDepth depth : {ColourDepth::Colours16, ColourDepth::Colours8, ColourDepth::None}) {
    ScreenPainter p(depth, PixelMode::Off);
    const std::string out = p.paint(a);
    VtermScreen vt(80, 25);
    vt.feed(out);
    for (int r = 0; r < 25; ++r) {
      for (int c = 0; c < 80; ++c) {
        const char32_t ch = vt.ch(r, c);
        const std::uint32_t fg = vt.fg(r, c), bg = vt.bg(r, c);
        switch (depth) {
          case ColourDepth::Colours16:
            // Light blue, light cyan, light magenta, white.
            for (const std::uint32_t colour : {ch == U' ' ? 12u : fg, ch == U'\u2588' ? 12u : bg}) {
              EXPECT_TRUE(colour == 12 || colour == 14 || colour == 13 || colour == 15)
                  << colour << " at " << r << "," << c;
            }
            break;
          case ColourDepth::Colours8:
            if (ch != U'\u2588') {
              EXPECT_LT(bg, 8u) << r << "," << c;
            }
            EXPECT_FALSE(ch >= 0x2596 && ch <= 0x259F) << "a quadrant at " << r << "," << c;
            break;
          default: EXPECT_LT(static_cast<std::uint32_t>(ch), 128u) << r << "," << c; break;
        }
      }
    }
    if (depth == ColourDepth::None) {
      // No attributes set but the reset.
      for (std::size_t at = out.find("\x1b["); at != std::string::npos; at = out.find("\x1b[", at + 1)) {
        const std::size_t end = out.find_first_not_of("0123456789;", at + 2);
        if (end != std::string::npos && out[end] == 'm') {
          EXPECT_EQ(out.substr(at, end + 1 - at), "\x1b[0m");
        }
      }
    }
    if (depth == ColourDepth::None) {
      // In ASCII, the picture's labels stand clear of its drawing, a blank on either side.
      EXPECT_EQ(vt.text(12).substr(0, 17), "  O 2   R I C H  ");
      EXPECT_EQ(vt.text(14).substr(0, 17), "  O 2   P O O R  ");
    }
    std::string readout = vt.text(20).substr(0, 17);
    std::replace(readout.begin(), readout.end(), '?', ' ');  // (at eight colours the ground is full blocks)
    EXPECT_EQ(readout, "S A P     9 2 . 9") << static_cast<int>(depth);
  }
}

TEST(ScreenPainter, TheSameCellIsAskedOfChafaOnce) {
  machine::Adapter a = PictureScreen();
  ScreenPainter p(ColourDepth::Colours256, PixelMode::Off);
  p.paint(a);
  const std::size_t asked = p.symbolsAsked();
  EXPECT_GT(asked, 50u);
  EXPECT_LT(asked, 1000u) << "the picture has a few hundred distinct cells";
  // Redrawn whole (a resume): every cell comes from what chafa said before.
  p.invalidate();
  VtermScreen vt(80, 25);
  vt.feed(p.paint(a));
  EXPECT_EQ(p.symbolsAsked(), asked);
  for (int c = 0; c < 80; ++c) {
    EXPECT_GE(vt.bg(24, c), 16u) << "the 256 colours' cube and greys, not the themed sixteen";
  }
}

// A large terminal is used for more detail: the picture as high as the terminal in the 4:3 of
// the monitor (its rows all used at 150 x 45), the texts still characters in it.
TEST(ScreenPainter, ALargerTerminalShowsThePictureLargerIn4To3) {
  struct Case {
    int columns, rows;
    CellArea area;
  };
  for (const Case& c : {Case{80, 25, {0, 0, 25, 80}}, Case{150, 45, {0, 15, 45, 120}}, Case{160, 50, {0, 20, 50, 120}},
                        Case{200, 40, {0, 40, 40, 120}}, Case{90, 60, {13, 5, 34, 80}}, Case{120, 40, {0, 0, 40, 120}},
                        Case{250, 80, {0, 25, 80, 200}}}) {
    machine::Adapter a = PictureScreen();
    WriteOnPicture(a, 3, 1, "FUNCTION");
    WriteOnPicture(a, 21, 1, "SAP  92.9");
    ScreenPainter p(ColourDepth::Full, PixelMode::Off);
    p.resize(c.columns, c.rows);
    EXPECT_EQ(p.pictureArea(), c.area) << c.columns << " x " << c.rows;
    VtermScreen vt(c.columns, c.rows);
    vt.feed(p.paint(a));
    // Each text reads as its characters, in order, on one row of the area, maybe with pieces of
    // the picture between its words.
    for (const std::string& text : {std::string("FUNCTION"), std::string("SAP92.9"), std::string("LUNGS")}) {
      bool found = false;
      for (int r = c.area.row; r < c.area.row + c.area.rows && !found; ++r) {
        std::string letters;
        for (char ch : vt.text(r)) {
          if (ch != ' ' && ch != '?') letters += ch;  // (symbols of the picture between them read as '?')
        }
        found = letters.find(text) != std::string::npos;
      }
      EXPECT_TRUE(found) << text << " at " << c.columns << " x " << c.rows;
    }
    // The readout's characters stand evenly apart.
    for (int r = c.area.row; r < c.area.row + c.area.rows; ++r) {
      const std::string row = vt.text(r);
      const std::size_t at = row.find('S');
      if (at == std::string::npos || row.find('.', at) == std::string::npos || row.find('P', at) == std::string::npos)
        continue;
      std::vector<std::size_t> places;
      for (std::size_t i = at; i < row.size(); ++i) {
        if (row[i] != ' ' && row[i] != '?') places.push_back(i);
      }
      for (std::size_t i = 4; i + 1 < std::min<std::size_t>(places.size(), 7); ++i) {
        EXPECT_EQ(places[i + 1] - places[i], places[4] - places[3]) << row << " at " << c.columns << " x " << c.rows;
      }
    }
    if (c.area.column > 0) {
      EXPECT_EQ(Plain(vt, c.rows / 2, 0), LightBlue) << "the border is the picture's background";
    }
  }
}

TEST(ScreenPainter, ATooSmallTerminalIsAskedToGrowInWordsThatFitAndRedrawnWhenItHas) {
  machine::Adapter a = PictureScreen();
  ScreenPainter p(ColourDepth::Full, PixelMode::Off);
  p.resize(60, 20);
  VtermScreen vt(60, 20);
  vt.feed(p.paint(a));
  EXPECT_EQ(vt.text(9), "       Circulus needs a terminal of at least 80 x 24.");
  EXPECT_EQ(vt.text(10), "          This one is 60 x 20: please enlarge it.");
  vt.resize(80, 25);
  p.resize(80, 25);
  vt.feed(p.paint(a));
  EXPECT_EQ(vt.text(0).substr(10, 9), "L U N G S");
  for (int r = 0; r < 25; ++r) EXPECT_EQ(vt.text(r).find("enlarge"), std::string::npos) << r;

  // Narrower than its words: in lines of the width, whole words where they fit.
  ScreenPainter narrow(ColourDepth::Full, PixelMode::Off);
  narrow.resize(20, 12);
  VtermScreen small(20, 12);
  small.feed(narrow.paint(a));
  std::string said;
  for (int r = 0; r < 12; ++r) {
    const std::string line = small.text(r);
    EXPECT_LE(line.size(), 20u);
    if (!line.empty()) said += line.substr(line.find_first_not_of(' ')) + " ";
  }
  EXPECT_EQ(said, "Circulus needs a terminal of at least 80 x 24. This one is 20 x 12: please enlarge it. ");
}

// The picture's texts as the readouts stand, in their two columns one under the other, at
// sizes that are whole multiples of the screen and sizes that are not: the rows of each column
// of readouts evenly apart, and so are the numbers of each gauge's scale and their digits.
TEST(ScreenPainter, ReadoutsAndScalesStandEvenlyApartAtEverySize) {
  machine::Adapter a = PictureScreen();
  const std::vector<std::string> right = {"PAP 14.5", "VPA  0.9", "PVP  2.6", "VPV  3.2", "RF  91.4"};
  const std::vector<std::string> left = {"SAP  92.9", "VSA  6.0", "LF   91.4"};
  for (std::size_t i = 0; i < right.size(); ++i) WriteOnPicture(a, 3 + static_cast<int>(i), 32, right[i]);
  for (std::size_t i = 0; i < left.size(); ++i) WriteOnPicture(a, 21 + static_cast<int>(i), 1, left[i]);
  for (const auto& [columns, rows] : std::vector<std::pair<int, int>>{
           {80, 24}, {80, 25}, {90, 30}, {100, 33}, {120, 40}, {150, 45}, {160, 50}, {200, 57}, {200, 60}, {250, 80}}) {
    const std::string size = std::to_string(columns) + " x " + std::to_string(rows);
    ScreenPainter p(ColourDepth::Full, PixelMode::Off);
    p.resize(columns, rows);
    VtermScreen vt(columns, rows);
    vt.feed(p.paint(a));
    const CellArea area = p.pictureArea();
    const int k = area.columns / 40;  // terminal columns a text cell
    // The row where a text's characters stand, k columns apart.
    const auto rowOf = [&](const std::string& text) {
      std::string spread;
      for (const char ch : text) spread += ch + std::string(static_cast<std::size_t>(k - 1), ' ');
      spread.resize(spread.size() - static_cast<std::size_t>(k - 1));
      for (int r = 0; r < rows; ++r) {
        if (vt.text(r).find(spread) != std::string::npos) return r;
      }
      return -1;
    };
    for (const auto* stack : {&right, &left}) {
      std::vector<int> at;
      for (const std::string& text : *stack) at.push_back(rowOf(text));
      for (std::size_t i = 1; i < at.size(); ++i) {
        ASSERT_GE(at[i - 1], 0) << (*stack)[i - 1] << " at " << size;
        EXPECT_EQ(at[i] - at[i - 1], at[1] - at[0]) << (*stack)[i] << " at " << size;
        EXPECT_GT(at[i] - at[i - 1], 0) << size;
      }
    }
    // Each scale: its figures' rows, each number's digits' columns.
    const auto& figures = p.picture().figures();
    const auto& places = p.picture().figurePlaces();
    for (const int x : {212, 232}) {
      std::vector<int> numberRows;
      for (std::size_t i = 0; i + 1 < figures.size(); ++i) {
        if (figures[i].x != x) continue;
        numberRows.push_back(places[i].row);
        EXPECT_EQ(places[i + 1].row, places[i].row);
        EXPECT_EQ(places[i + 1].column - places[i].column, std::max(1, (4 * area.columns + 160) / 320)) << size;
        for (const std::size_t d : {i, i + 1}) {
          EXPECT_EQ(vt.ch(area.row + places[d].row, area.column + places[d].column),
                    static_cast<char32_t>(figures[d].ch))
              << size;
        }
      }
      ASSERT_GE(numberRows.size(), 4u) << size;
      for (std::size_t i = 1; i < numberRows.size(); ++i) {
        EXPECT_EQ(numberRows[i] - numberRows[i - 1], numberRows[1] - numberRows[0]) << x << " at " << size;
        EXPECT_GT(numberRows[i] - numberRows[i - 1], 0) << size;
      }
    }
  }
}

// In 24 rows the text screens lose their blank legend row, or, where it is written (the
// numeric display's column header), their oldest scrolled row; the picture keeps every text.
TEST(ScreenPainter, TwentyFourRowsShowEveryScreen) {
  for (const bool legend : {false, true}) {
    machine::Adapter a;
    Write(a, 1, 1, "oldest");
    Write(a, 24, 1, "newest");
    if (legend) Write(a, 25, 1, "      sap");
    ScreenPainter p(ColourDepth::Full, PixelMode::Off);
    p.resize(80, 24);
    VtermScreen vt(80, 24);
    vt.feed(p.paint(a));
    EXPECT_EQ(vt.text(0), legend ? "" : "oldest");
    EXPECT_EQ(vt.text(22), legend ? "newest" : "");
    EXPECT_EQ(vt.text(23), legend ? "      sap" : "newest");
  }
  machine::Adapter a = PictureScreen();
  WriteOnPicture(a, 3, 1, "FUNCTION");
  WriteOnPicture(a, 13, 13, "14.5");
  WriteOnPicture(a, 23, 1, "LF   91.4");
  ScreenPainter p(ColourDepth::Full, PixelMode::Off);
  p.resize(80, 24);
  VtermScreen vt(80, 24);
  vt.feed(p.paint(a));
  EXPECT_EQ(vt.text(2).substr(0, 15), "F U N C T I O N");
  EXPECT_EQ(vt.text(12).substr(24, 7), "1 4 . 5");
  EXPECT_EQ(vt.text(22).substr(0, 17), "L F       9 1 . 4");
  EXPECT_EQ(vt.text(17).substr(32, 7), "B O D Y");
}

// A terminal that says it is larger than anything drawn is drawn at the largest size.
TEST(ScreenPainter, ASizeBeyondTheLargestIsDrawnAtTheLargest) {
  ScreenPainter p(ColourDepth::Full, PixelMode::Off);
  p.resize(10000, 10000, 100000, 200000);
  EXPECT_EQ(p.columns(), MaxCells);
  EXPECT_EQ(p.rows(), MaxCells);
  const std::string out = p.paint(PictureScreen());
  EXPECT_LT(out.size(), 8u << 20);
  EXPECT_EQ(out.find("\x1b[1001"), std::string::npos) << "nothing placed beyond the largest size";
}

// The places (row, column from 1) where an update puts an image: the cursor moves before each
// image's introducer.
std::vector<std::pair<int, int>> ImagePlaces(const std::string& out, const std::string& introducer) {
  std::vector<std::pair<int, int>> places;
  for (std::size_t at = out.find(introducer); at != std::string::npos; at = out.find(introducer, at + 1)) {
    const std::size_t csi = out.rfind("\x1b[", at);
    int row = 0, column = 0;
    std::sscanf(out.c_str() + csi, "\x1b[%d;%dH", &row, &column);
    places.emplace_back(row, column);
  }
  return places;
}

// The pixels that one sixel image sets, as colour registers (-1: left as it was).
std::vector<int> DecodeSixel(const std::string& image, int width, int height) {
  std::vector<int> pixels(static_cast<std::size_t>(width * height), -1);
  std::size_t i = image.find('q');
  i = image.find_first_of("#!-$?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~",
                          image.find(';', image.find('"')) + 1);
  int x = 0, band = 0, colour = 0;
  while (i < image.size() && image[i] != '\x1b') {
    const char c = image[i];
    if (c == '#') {
      std::size_t end = i + 1;
      colour = std::atoi(image.c_str() + end);
      while (end < image.size() && (std::isdigit(static_cast<unsigned char>(image[end])) || image[end] == ';')) ++end;
      i = end;
      continue;
    }
    int count = 1;
    if (c == '!') {
      count = std::atoi(image.c_str() + i + 1);
      ++i;
      while (std::isdigit(static_cast<unsigned char>(image[i]))) ++i;
    }
    const char ch = image[i++];
    if (ch == '$') {
      x = 0;
    } else if (ch == '-') {
      x = 0;
      band += 6;
    } else {
      for (int k = 0; k < count; ++k, ++x) {
        for (int b = 0; b < 6; ++b) {
          if (((ch - 63) >> b & 1) && x < width && band + b < height) {
            pixels[static_cast<std::size_t>((band + b) * width + x)] = colour;
          }
        }
      }
    }
  }
  return pixels;
}

TEST(ScreenPainter, PixelModesSendOnlyTheTilesThatChanged) {
  for (PixelMode mode : {PixelMode::Sixel, PixelMode::Kitty}) {
    machine::Adapter a = PictureScreen();
    ScreenPainter p(ColourDepth::Full, mode);
    // 10 x 20 pixel cells: a 4:3 picture of 64 x 24 cells, centred above the last row, in tiles
    // of 4 cells.
    const std::string introducer = mode == PixelMode::Sixel ? "\x1bP" : "\x1b_Ga=T";
    const auto first = ImagePlaces(p.paint(a), introducer);
    ASSERT_EQ(first.size(), 16u * 24u);
    EXPECT_EQ(first.front(), std::make_pair(1, 9));
    EXPECT_EQ(first.back(), std::make_pair(24, 69));
    EXPECT_EQ(p.paint(a), "") << "the same screen is not sent twice";

    // A pixel changed: the one tile that holds it.
    a.setPixel(10, 10, 2);
    const std::string step = p.paint(a);
    EXPECT_EQ(ImagePlaces(step, introducer), (std::vector<std::pair<int, int>>{{2, 9}}));
    EXPECT_LT(step.size(), 1500u);
    if (mode == PixelMode::Sixel) {
      // The tile's pixels: 40 x 20, the screen's pixel (10, 10) two terminal pixels wide at
      // x 20 and 21 of row 20, the ground (light blue, register 0) around it.
      const std::vector<int> px = DecodeSixel(step, 40, 20);
      const int y = 10 * 480 / 200 - 20;  // the terminal pixel row that shows the screen's row 10, in the tile
      EXPECT_EQ(px[static_cast<std::size_t>(y * 40 + 20)], 2);
      EXPECT_EQ(px[static_cast<std::size_t>(y * 40 + 19)], 0);
      EXPECT_EQ(std::count(px.begin(), px.end(), -1), 0) << "every pixel of the tile is set";
      EXPECT_NE(step.find("#2;2;100;33;100"), std::string::npos) << "light magenta, in percent";
    } else {
      EXPECT_NE(step.find("q=2,C=1,p=1,i=17,s=40,v=20,c=4,r=1"), std::string::npos)
          << "no answers, the cursor kept, the tile replacing itself on its four cells";
    }

    machine::Adapter text;
    Write(text, 1, 1, "OLD");
    VtermScreen vt(80, 25);
    const std::string back = p.paint(text);
    EXPECT_NE(back.find("\x1b[2J"), std::string::npos);
    EXPECT_EQ(back.find("\x1b_Ga=d") != std::string::npos, mode == PixelMode::Kitty);
    vt.feed(back);
    EXPECT_EQ(vt.text(0), "OLD");
  }
}

// An image drawn on the last row scrolls the screen; one larger than the terminal takes (xterm:
// 1000 x 1000 unless it says otherwise) is not drawn at all.
TEST(ScreenPainter, AnImageStaysAboveTheLastRowAndWithinTheLargestSize) {
  struct Case {
    int columns, rows, maxWidth, maxHeight;
    CellArea area;
  };
  for (const Case& c :
       {Case{80, 25, 0, 0, {0, 8, 24, 64}}, Case{100, 30, 0, 0, {0, 11, 29, 77}}, Case{160, 50, 0, 0, {5, 30, 38, 100}},
        Case{160, 50, 2000, 2000, {0, 15, 49, 130}}, Case{160, 50, 600, 400, {14, 53, 20, 53}}}) {
    ScreenPainter p(ColourDepth::Full, PixelMode::Sixel);
    p.usePixels(PixelMode::Sixel, c.maxWidth, c.maxHeight, 0, 0);
    p.resize(c.columns, c.rows, 10 * c.columns, 20 * c.rows);
    const auto places = ImagePlaces(p.paint(PictureScreen()), "\x1bP");
    ASSERT_FALSE(places.empty());
    int lastRow = 0, lastColumn = 0;
    for (const auto& [row, column] : places) {
      lastRow = std::max(lastRow, row);
      lastColumn = std::max(lastColumn, column);
    }
    EXPECT_EQ(places.front(), std::make_pair(c.area.row + 1, c.area.column + 1)) << c.columns << " x " << c.rows;
    EXPECT_EQ(lastRow, c.area.row + c.area.rows) << c.columns << " x " << c.rows;
    EXPECT_LT(lastRow, c.rows);
    EXPECT_LE(10 * (lastColumn + 3 - c.area.column), c.maxWidth > 0 ? c.maxWidth : 1000);
    EXPECT_LE(20 * c.area.rows, c.maxHeight > 0 ? c.maxHeight : 1000);
  }
}

}  // namespace

namespace {

// Beside cells of 256 colours, the image's colours are the palette's that those cells show
// (light blue as 0x5F5FFF), so that no seam shows between the border and the picture.
TEST(ScreenPainter, AnImageTakesTheColoursOfTheCellsBesideIt) {
  frontends::terminal::ScreenPainter p(frontends::terminal::ColourDepth::Colours256,
                                       frontends::terminal::PixelMode::Sixel);
  const std::string out = p.paint(PictureScreen());
  EXPECT_NE(out.find("#0;2;37;37;100"), std::string::npos) << "light blue as the palette's 63";
  EXPECT_EQ(out.find("#0;2;33;33;100"), std::string::npos);
}

}  // namespace
