/*
 * Pins down where the console puts text and where it leaves the cursor, for line ends, wrapping,
 * number output and mode changes. Each test sets the cursor on a known cell, writes, then reads
 * the cells back through the fixture, with rows and columns counted from 1. Text drops trailing
 * blanks, so Row is used where exact columns or padding matter. Line ends scroll rows 1 to 24
 * only, and a text too long for the rest of its row starts on the next one, a rule that formatted
 * fields do not follow.
 */
#include <gtest/gtest.h>

#include <string>

#include "console_fixture.h"

namespace {

using console::Ending;
using machine::ScreenMode;

// Every row labelled with its number, so that a scroll shows which rows moved.
void LabelRows(ConsoleOnPc& t) {
  // The labels are written without a line end, since one on row 24 or 25 would scroll those
  // already there. The cursor is left on row 25, so callers move it before they test anything.
  for (int r = 1; r <= 25; ++r) {
    t.con.MoveCursor(r, 1, console::Cursor::Hidden);
    t.con.WriteText("row " + std::to_string(r));
  }
}

TEST(TextConsole, LineEndOnRow24Or25ScrollsRows1To24AndKeepsRow25) {
  for (int from : {24, 25}) {
    ConsoleOnPc t;
    LabelRows(t);
    // Column 10 makes the return to column 1 visible. From row 25 the cursor must go up to row 24,
    // giving the same result as a start on row 24.
    t.con.MoveCursor(from, 10, console::Cursor::Hidden);
    t.con.LineEnd();
    EXPECT_EQ(t.Text(1), "row 2") << from;
    EXPECT_EQ(t.Text(23), "row 24") << from;
    EXPECT_EQ(t.Text(24), "") << from;
    EXPECT_EQ(t.Text(25), "row 25") << from;
    EXPECT_EQ(t.con.row(), 24) << from;
    EXPECT_EQ(t.con.column(), 1) << from;
  }
}

TEST(TextConsole, LineEndAboveRow24OnlyMovesDown) {
  ConsoleOnPc t;
  LabelRows(t);
  t.con.MoveCursor(23, 5, console::Cursor::Hidden);
  t.con.LineEnd();
  EXPECT_EQ(t.Text(1), "row 1");
  EXPECT_EQ(t.con.row(), 24);
  EXPECT_EQ(t.con.column(), 1);
}

TEST(TextConsole, FullWidthTextThenLineEndMovesTwoRows) {
  ConsoleOnPc t;
  t.con.MoveCursor(3, 1, console::Cursor::Hidden);
  // The 80th character already wraps the cursor to row 4, column 1, so the line end moves on from
  // there to row 5 and leaves row 4 blank.
  t.con.WriteText(std::string(80, 'x'), Ending::NewLine);
  EXPECT_EQ(t.Row(3), std::string(80, 'x'));
  EXPECT_EQ(t.Text(4), "");
  EXPECT_EQ(t.con.row(), 5);
  EXPECT_EQ(t.con.column(), 1);
}

TEST(TextConsole, FittingRuleStartsATooLongTextOnTheNextRow) {
  ConsoleOnPc t;
  t.con.MoveCursor(2, 74, console::Cursor::Hidden);
  t.con.WriteText("abcdefghijklmnopqrstuv");  // 22 characters, 7 columns left
  EXPECT_EQ(t.Text(2), "");
  EXPECT_EQ(t.Text(3), "abcdefghijklmnopqrstuv");
  // Exactly the columns left still fits.
  t.con.MoveCursor(5, 74, console::Cursor::Hidden);
  t.con.WriteText("1234567");
  EXPECT_EQ(t.Row(5).substr(73), "1234567");
  EXPECT_EQ(t.con.row(), 6);
  // From column 1 a text longer than the row runs on into the next one.
  t.con.MoveCursor(8, 1, console::Cursor::Hidden);
  t.con.WriteText(std::string(85, 'y'));
  EXPECT_EQ(t.Row(8), std::string(80, 'y'));
  EXPECT_EQ(t.Text(9), "yyyyy");
}

TEST(TextConsole, WriteNumberFitsTheWholeTextWithItsTrailingSpace) {
  ConsoleOnPc t;
  t.con.MoveCursor(1, 78, console::Cursor::Hidden);
  t.con.WriteNumber(1.0f);  // " 1 " takes columns 78 to 80 exactly
  EXPECT_EQ(t.Row(1).substr(77), " 1 ");
  EXPECT_EQ(t.con.row(), 2);
  t.con.MoveCursor(4, 79, console::Cursor::Hidden);
  // Two columns are left and " 1 " needs three. Without its trailing space it would fit, so row 4
  // staying empty proves that the space is counted.
  t.con.WriteNumber(1.0f, Ending::NewLine);
  EXPECT_EQ(t.Text(4), "");
  EXPECT_EQ(t.Text(5), " 1");
  EXPECT_EQ(t.con.row(), 6);
}

TEST(TextConsole, FormattedFieldsFollowEachOtherAndRunOnWithoutFitting) {
  ConsoleOnPc t;
  t.con.MoveCursor(1, 1, console::Cursor::Hidden);
  // Each field is nine wide, four marks, the point and four decimals, so three of them fill
  // columns 1 to 27.
  t.con.WriteFormatted("####.####", {1.0f, 2.0f, 3.0f});
  EXPECT_EQ(t.Text(1), "   1.0000   2.0000   3.0000");
  EXPECT_EQ(t.con.column(), 28);
  t.con.MoveCursor(3, 75, console::Cursor::Hidden);
  // Six columns remain for a field of nine, which is split instead of moved: "   123" ends row 3
  // and ".00" begins row 4.
  t.con.WriteFormatted("######.##", {123.0f}, Ending::NewLine);
  EXPECT_EQ(t.Row(3).substr(74), "   123");
  EXPECT_EQ(t.Text(4), ".00");
  EXPECT_EQ(t.con.row(), 5);
}

TEST(TextConsole, TextModeKeepsTheWidthOfTheModeBefore) {
  ConsoleOnPc t;
  // Text mode has no width of its own here: it takes over 40 columns from Graphics320, then 80
  // from Graphics640.
  t.con.SetScreenMode(ScreenMode::Graphics320);
  t.con.SetScreenMode(ScreenMode::Text);
  EXPECT_EQ(t.con.width(), 40);
  t.con.SetScreenMode(ScreenMode::Graphics640);
  t.con.SetScreenMode(ScreenMode::Text);
  EXPECT_EQ(t.con.width(), 80);
  EXPECT_FALSE(t.pc.adapter.colourBurst());
  // The mode already in force: nothing cleared, the cursor stays.
  t.con.MoveCursor(10, 5, console::Cursor::Hidden);
  t.con.WriteText("kept");
  t.con.SetScreenMode(ScreenMode::Text);
  EXPECT_EQ(t.Text(10), "    kept");
  EXPECT_EQ(t.con.column(), 9);
  // ClearScreen blanks every row, row 25 too, and homes the cursor.
  t.con.MoveCursor(25, 1, console::Cursor::Hidden);
  t.con.WriteText("bottom");
  t.con.ClearScreen();
  EXPECT_EQ(t.Text(10), "");
  EXPECT_EQ(t.Text(25), "");
  EXPECT_EQ(t.con.row(), 1);
  EXPECT_EQ(t.con.column(), 1);
}

}  // namespace
