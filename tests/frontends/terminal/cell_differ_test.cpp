#include "frontends/terminal/cell_differ.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <utility>

#include "tests/frontends/terminal/vterm_screen.h"

namespace {

using namespace frontends::terminal;

// How a cell looks: a block symbol as the colours of its four quarters (so that a symbol and its
// complement in swapped colours look the same), any other character as itself in its colours.
std::array<std::uint64_t, 5> Look(char32_t ch, std::uint32_t fg, std::uint32_t bg) {
  static const std::pair<char32_t, int> Quarters[] = {{U' ', 0b0000},      {U'\u2588', 0b1111}, {U'\u2580', 0b1100},
                                                      {U'\u2584', 0b0011}, {U'\u258C', 0b1010}, {U'\u2590', 0b0101},
                                                      {U'\u2596', 0b0010}, {U'\u2597', 0b0001}, {U'\u2598', 0b1000},
                                                      {U'\u259D', 0b0100}, {U'\u259A', 0b1001}, {U'\u259E', 0b0110},
                                                      {U'\u2599', 0b1011}, {U'\u259B', 0b1110}, {U'\u259C', 0b1101},
                                                      {U'\u259F', 0b0111}};
  for (const auto& [symbol, mask] : Quarters) {
    if (symbol != ch) continue;
    std::array<std::uint64_t, 5> look{};
    for (int q = 0; q < 4; ++q) look[static_cast<std::size_t>(q)] = (mask >> (3 - q) & 1) ? fg : bg;
    return look;
  }
  return {ch, fg, bg, 0, 1};
}

// What the emulator shows against the frame, cell by cell; the first difference.
::testing::AssertionResult Shows(const VtermScreen& vt, const CellFrame& f) {
  for (int r = 0; r < f.rows; ++r) {
    for (int c = 0; c < f.columns; ++c) {
      const Cell& want = f.at(r, c);
      if (Look(vt.ch(r, c), vt.fg(r, c), vt.bg(r, c)) != Look(want.ch, want.fg, want.bg)) {
        return ::testing::AssertionFailure()
               << "cell " << r << "," << c << ": U+" << std::hex << static_cast<std::uint32_t>(vt.ch(r, c)) << " fg "
               << vt.fg(r, c) << " bg " << vt.bg(r, c) << ", wanted U+" << static_cast<std::uint32_t>(want.ch) << " fg "
               << want.fg << " bg " << want.bg;
      }
    }
  }
  if (vt.cursorVisible() != f.cursorVisible) return ::testing::AssertionFailure() << "cursor visibility";
  if (f.cursorVisible && (vt.cursor().row != f.cursorRow || vt.cursor().col != f.cursorColumn)) {
    return ::testing::AssertionFailure() << "cursor at " << vt.cursor().row << "," << vt.cursor().col;
  }
  return ::testing::AssertionSuccess();
}

std::uint32_t Colour(std::mt19937& rng, ColourDepth depth) {
  static const std::uint32_t full[] = {0x5555FF, 0x55FFFF, 0xFF55FF, 0xFFFFFF, 0x000000, 0xAAAAAA};
  const std::size_t i = rng() % 6;
  switch (depth) {
    case ColourDepth::Full: return full[i];
    case ColourDepth::Colours256: return static_cast<std::uint32_t>(16 + 40 * i);
    default: return static_cast<std::uint32_t>(i * 3 % 16);
  }
  return 0;
}

// Frames that each change a few cells of the one before (a run of them, a cell now and then,
// the last column, a blank's foreground), and move or hide the cursor.
TEST(CellDiffer, EveryFrameReachesTheTerminalExactlyInEachDepth) {
  const char32_t symbols[] = {U' ',      U'A',      U'7',      U'.',      U'\u2580', U'\u2584',
                              U'\u258C', U'\u2590', U'\u2598', U'\u259F', U'\u2588'};
  for (ColourDepth depth : {ColourDepth::Full, ColourDepth::Colours256, ColourDepth::Colours16}) {
    std::mt19937 rng(7);
    VtermScreen vt(80, 25);
    CellDiffer differ(depth);
    CellFrame f;
    f.reset(80, 25, Cell{U' ', Colour(rng, depth), Colour(rng, depth)});
    for (int frame = 0; frame < 60; ++frame) {
      const int changes = frame == 0 ? 0 : static_cast<int>(rng() % 40);
      for (int i = 0; i < changes; ++i) {
        const int r = static_cast<int>(rng() % 25);
        const int c = i % 7 == 0 ? 79 : static_cast<int>(rng() % 80);
        const int run = 1 + static_cast<int>(rng() % 6);
        const Cell cell{symbols[rng() % 11], Colour(rng, depth), Colour(rng, depth)};
        for (int k = 0; k < run && c + k < 80; ++k) f.at(r, c + k) = cell;
      }
      f.cursorVisible = frame % 3 != 0;
      f.cursorRow = static_cast<int>(rng() % 25);
      f.cursorColumn = static_cast<int>(rng() % 80);
      vt.feed(differ.update(f));
      ASSERT_TRUE(Shows(vt, f)) << "depth " << static_cast<int>(depth) << " frame " << frame;
    }
  }
}

TEST(CellDiffer, OnlyWhatChangedIsWritten) {
  VtermScreen vt(80, 25);
  CellDiffer differ(ColourDepth::Colours256);
  CellFrame f;
  f.reset(80, 25, Cell{U' ', 7, 21});
  vt.feed(differ.update(f));
  EXPECT_EQ(differ.update(f), "") << "an unchanged frame writes nothing";

  f.at(10, 20) = Cell{U'X', 231, 21};
  const std::string one = differ.update(f);
  EXPECT_EQ(one, "\x1b[11;21H\x1b[38;5;231mX");
  vt.feed(one);

  // Three cells in one colour with two unchanged blanks between them: one colour sequence,
  // and the blanks written over rather than jumped.
  f.at(10, 21) = Cell{U'Y', 231, 21};
  f.at(10, 24) = Cell{U'Z', 231, 21};
  const std::string run = differ.update(f);
  EXPECT_EQ(run, "Y  Z");
  vt.feed(run);
  EXPECT_TRUE(Shows(vt, f));

  // A blank whose foreground alone changes looks the same and is not written.
  f.at(3, 3).fg = 99;
  EXPECT_EQ(differ.update(f), "");
}

TEST(CellDiffer, ColoursInTheirShortestFormForTheDepth) {
  struct Case {
    ColourDepth depth;
    std::uint32_t fg, bg;
    const char* sequence;
  };
  const Case cases[] = {
      {ColourDepth::Full, 0xFFFFFF, 0x5555FF, "\x1b[38;2;255;255;255;48;2;85;85;255m"},
      {ColourDepth::Colours256, 231, 63, "\x1b[38;5;231;48;5;63m"},
      {ColourDepth::Colours16, 15, 12, "\x1b[97;104m"},
      {ColourDepth::Colours16, 7, 0, "\x1b[37;40m"},
  };
  for (const Case& c : cases) {
    CellDiffer differ(c.depth);
    CellFrame f;
    f.reset(2, 1, Cell{U'A', c.fg, c.bg});
    const std::string out = differ.update(f);
    EXPECT_NE(out.find(c.sequence), std::string::npos) << out.substr(1);
    VtermScreen vt(2, 1);
    vt.feed(out);
    EXPECT_TRUE(Shows(vt, f));
  }
}

TEST(CellDiffer, AfterInvalidateAndAtANewSizeTheWholeFrameIsWritten) {
  VtermScreen vt(80, 25);
  CellDiffer differ(ColourDepth::Full);
  CellFrame f;
  f.reset(80, 25, Cell{U'a', 0xFFFFFF, 0});
  vt.feed(differ.update(f));
  vt.feed("\x1b[2J\x1b[0m");  // someone cleared the screen
  differ.invalidate();
  vt.feed(differ.update(f));
  EXPECT_TRUE(Shows(vt, f));

  vt.resize(100, 30);
  f.reset(100, 30, Cell{U'b', 0xFFFFFF, 0x5555FF});
  vt.feed(differ.update(f));
  EXPECT_TRUE(Shows(vt, f));
}

// The heart's frames swap the colours of a half or quarter symbol from one step to the next: the
// symbol's complement in the colours already set shows the same without a colour sequence.
TEST(CellDiffer, ASymbolGoesAsItsComplementWhereThatSavesAColourSequence) {
  VtermScreen vt(4, 1);
  CellDiffer differ(ColourDepth::Full);
  CellFrame f;
  f.reset(4, 1, Cell{U'\u2580', 0xFFFFFF, 0x5555FF});
  vt.feed(differ.update(f));
  f.at(0, 1) = Cell{U'\u2584', 0x5555FF, 0xFFFFFF};  // the upper half blue: the same look as ▀ then
  f.at(0, 2) = Cell{U'\u2596', 0x5555FF, 0xFFFFFF};
  const std::string out = differ.update(f);
  EXPECT_EQ(out.find("\x1b[38"), std::string::npos) << "no colour sequence";
  EXPECT_EQ(out.find("\x1b[48"), std::string::npos) << "no colour sequence";
  vt.feed(out);
  EXPECT_TRUE(Shows(vt, f));
  EXPECT_EQ(vt.ch(0, 2), U'\u259C') << "the other three quarters, in the colours set";
}

// Eight colours (the Linux console): a bright background never reaches the terminal; a cell
// that has one shows it in its character where the cell's symbol has a complement.
TEST(CellDiffer, AtEightColoursBrightOnlyInTheCharacter) {
  struct Case {
    Cell wanted, shown;
  };
  constexpr std::uint32_t Blue = 4, BrightBlue = 12, BrightWhite = 15, White = 7;
  const Case cases[] = {
      {{U' ', White, BrightBlue}, {U'\u2588', BrightBlue, Blue}},  // the ground
      {{U'\u2580', White, BrightBlue}, {U'\u2584', BrightBlue, White}},  // a half the other way up
      {{U'\u258C', BrightWhite, BrightBlue}, {U'\u258C', BrightWhite, Blue}},  // both bright: the dark one behind
      {{U'7', BrightWhite, BrightBlue}, {U'7', BrightWhite, Blue}},  // a readout
      {{U'\u2588', BrightWhite, BrightBlue}, {U'\u2588', BrightWhite, White}},
      {{U'A', BrightWhite, Blue}, {U'A', BrightWhite, Blue}},  // nothing to do
  };
  for (const Case& c : cases) {
    CellDiffer differ(ColourDepth::Colours8);
    CellFrame f;
    f.reset(1, 1, c.wanted);
    const std::string out = differ.update(f);
    for (const char* bright : {"100", "101", "102", "103", "104", "105", "106", "107"}) {
      EXPECT_EQ(out.find(std::string("[") + bright), std::string::npos) << out.substr(1);
      EXPECT_EQ(out.find(std::string(";") + bright), std::string::npos) << out.substr(1);
    }
    VtermScreen vt(1, 1);
    vt.feed(out);
    CellFrame shown;
    shown.reset(1, 1, c.shown);
    EXPECT_TRUE(Shows(vt, shown)) << out.substr(1);
    // Behind a full block, the dark colour of its hue, which the gaps between a font's rows show.
    EXPECT_EQ(vt.bg(0, 0), c.shown.bg) << out.substr(1);
  }
}

}  // namespace
