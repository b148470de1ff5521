/*
 * Checks how a typed line becomes a number, first by handing strings to ParseTypedNumber, then by
 * running ReadNumber on a virtual PC. The console tests queue all their keys before the call,
 * because waiting on an empty keyboard ends the program, so a script has to finish with Enter or a
 * break key. Afterwards they compare the returned value with what the call left behind: screen
 * rows, cursor position and beeps. Expected rows depend on how many line ends and wraps the script
 * causes.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <string>

#include "console/typed_number.h"
#include "console_fixture.h"
#include "machine/program_end.h"

namespace {

using console::ParseTypedNumber;
using console::TypedNumberKind;

struct Accepted {
  const char* line;
  float value;
};

TEST(TypedNumber, AcceptedAnswers) {
  // The exponent has to be applied before anything is rounded to a Real: the answer ending in e60
  // has its only digit 54 places after the point, too small for a Real by itself, yet 1e-54 times
  // 1e60 is 1.0e6.
  const Accepted cases[] = {
      {"", 0.0f},
      {"   ", 0.0f},
      {"\t \t", 0.0f},
      {"  12.5  ", 12.5f},
      {"1e2", 100.0f},
      {"1d2", 100.0f},
      {"1E2", 100.0f},
      {"1D+2", 100.0f},
      {"2.5e-1", 0.25f},
      {"-.5", -0.5f},
      {".", 0.0f},
      {"+", 0.0f},
      {"-", 0.0f},
      {"+7", 7.0f},
      {"007", 7.0f},
      {"5.", 5.0f},
      {"\t-3\t", -3.0f},
      {"0.1", 0.1f},
      {"-0", 0.0f},
      {"1e", 1.0f},
      {"3.4028235e38", std::numeric_limits<float>::max()},
      {"1e-50", 0.0f},  // below the smallest Real: zero, not a refusal
      {"1e-45", std::numeric_limits<float>::denorm_min()},
      {"0.000000000000000000000000000000000000000000000000000001e60", 1.0e6f},
      {"123456789012345678901234567890", 1.2345679e29f},
      {"0e99999999999999999999", 0.0f},
  };
  for (const auto& c : cases) {
    const auto typed = ParseTypedNumber(c.line);
    ASSERT_EQ(typed.kind, TypedNumberKind::Number) << '"' << c.line << '"';
    // Bit for bit: the nearest Real, and never a minus zero.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(typed.value), std::bit_cast<std::uint32_t>(c.value)) << '"' << c.line << '"';
  }
}

TEST(TypedNumber, RefusedAnswers) {
  // Blanks are allowed only around the number, so "1e 2" is refused although "1e" alone counts as
  // 1.
  for (const char* line : {"inf", "nan", "INF", "infinity", "0x10", "12abc", "1,2", "1 2", "1+", "--1", "1.2.3", "e5x",
                           "abc", "1e2e3", "1e 2", "- 5", "12-", "$5", "1e+-2"}) {
    EXPECT_EQ(ParseTypedNumber(line).kind, TypedNumberKind::NotANumber) << '"' << line << '"';
  }
  // 3.40282357e38 lies just past the midpoint between the largest Real and 2^128, so it rounds out
  // of range, while 3.4028235e38 still rounds down to the largest. An exponent of twenty digits
  // must end here too, without wrapping round in an integer.
  for (const char* line : {"1e39", "1E39", "-1e39", "3.40282357e38", "1e99999999999999999999",
                           "99999999999999999999999999999999999999999"}) {
    EXPECT_EQ(ParseTypedNumber(line).kind, TypedNumberKind::Overflow) << '"' << line << '"';
  }
}

TEST(ReadNumber, PromptUnchangedEchoThenLineEnd) {
  ConsoleOnPc t;
  t.con.MoveCursor(5, 1, console::Cursor::Hidden);
  t.Type("42\r");
  EXPECT_EQ(t.con.ReadNumber("Value "), 42.0f);
  EXPECT_EQ(t.Text(5), "Value 42");
  EXPECT_EQ(t.con.row(), 6);
  EXPECT_EQ(t.con.column(), 1);
  EXPECT_FALSE(t.pc.adapter.cursorVisible());  // shown while typing, then as it was
}

TEST(ReadNumber, PromptFollowsTheFittingRule) {
  ConsoleOnPc t;
  t.con.MoveCursor(3, 70, console::Cursor::Hidden);
  t.Type("1\r");
  // The prompt has 14 characters and columns 70 to 80 offer 11, so all of it moves to row 4 and
  // the echo follows it there.
  t.con.ReadNumber("A long prompt ");
  EXPECT_EQ(t.Text(3), "");
  EXPECT_EQ(t.Text(4), "A long prompt 1");
}

TEST(ReadNumber, RefusalRedoesFromStartAndOverflowSaysSoFirst) {
  ConsoleOnPc t;
  // All three answers are queued at once, so a refusal must leave the unread keys in the keyboard
  // for the next try.
  t.Type("12abc\r1e39\r7\r");
  EXPECT_EQ(t.con.ReadNumber("? "), 7.0f);
  EXPECT_EQ(t.Text(1), "? 12abc");
  EXPECT_EQ(t.Text(2), "?Redo from start");
  EXPECT_EQ(t.Text(3), "? 1e39");
  EXPECT_EQ(t.Text(4), "Overflow");
  EXPECT_EQ(t.Text(5), "?Redo from start");
  EXPECT_EQ(t.Text(6), "? 7");
  EXPECT_EQ(t.con.row(), 7);
}

TEST(ReadNumber, RefusalsOnTheLastRowsScrollAndKeepRow25) {
  ConsoleOnPc t;
  t.con.MoveCursor(25, 1, console::Cursor::Hidden);
  t.con.WriteText("footer");
  t.con.MoveCursor(1, 1, console::Cursor::Hidden);
  t.con.WriteText("top");
  t.con.MoveCursor(23, 1, console::Cursor::Hidden);
  // "N x" is written on row 23, and the message and "N 5" each on row 24. Two scrolls lift the
  // first to 21, the message to 22, and one scroll lifts the last answer to 23.
  t.Type("x\r5\r");
  EXPECT_EQ(t.con.ReadNumber("N "), 5.0f);
  // Three line ends from row 23: two of them scrolled.
  EXPECT_EQ(t.Text(21), "N x");
  EXPECT_EQ(t.Text(22), "?Redo from start");
  EXPECT_EQ(t.Text(23), "N 5");
  EXPECT_EQ(t.Text(24), "");
  EXPECT_EQ(t.Text(25), "footer");
  EXPECT_EQ(t.con.row(), 24);
}

TEST(ReadNumber, BackspaceAndEscEditTheLine) {
  ConsoleOnPc t;
  t.Type("19");
  t.Press({8, 0x0E});
  t.Type("2");  // "12"
  t.Press({27, 0x01});  // all gone
  t.Type("35");
  t.Press({8, 0x0E});
  t.Press({8, 0x0E});
  t.Press({8, 0x0E});  // one more than typed: nothing happens
  t.Type("8\r");
  EXPECT_EQ(t.con.ReadNumber("> "), 8.0f);
  // Row keeps the blanks, so this also shows that the cell of the erased 5 was cleared, not just
  // left out of the value.
  EXPECT_EQ(t.Row(1).substr(0, 6), "> 8   ");
}

TEST(ReadNumber, EditingFindsCharactersThatWrappedAndScrolled) {
  ConsoleOnPc t;
  t.con.MoveCursor(24, 75, console::Cursor::Hidden);
  // The prompt fits (5 left); the sixth character wraps from column 80 and scrolls.
  t.Type("123456");
  // The 4 fills column 80 and the screen scrolls, leaving 5 and 6 in columns 1 and 2 of row 24.
  // The two backspaces must erase them there, not at the place where typing began.
  t.Press({8, 0x0E});
  t.Press({8, 0x0E});
  t.Type("\r");
  EXPECT_EQ(t.con.ReadNumber("> "), 1234.0f);
  // The line end after Enter scrolled once more: the erased row is now row 23.
  EXPECT_EQ(t.Row(22).substr(74), "> 1234");
  EXPECT_EQ(t.Text(23), "");
  EXPECT_EQ(t.Text(24), "");
}

TEST(ReadNumber, LineHoldsAtMost255CharactersAndBeepsBeyond) {
  ConsoleOnPc t;
  t.Type(std::string(254, '0') + "7");
  t.Type("99\r");  // both refused
  // Had either nine been taken, the result would be 79 or 799. The empty prompt makes the line
  // start in column 1, on which the row count below relies.
  EXPECT_EQ(t.con.ReadNumber(""), 7.0f);
  ASSERT_EQ(t.pc.speaker.pending.size(), 2u);
  EXPECT_GT(t.pc.speaker.pending[0].frequency, 0);
  EXPECT_LE(t.pc.speaker.pending[0].duration, 250.0);
  // 255 characters on rows 1 to 4 (80 + 80 + 80 + 15), no nine anywhere.
  EXPECT_EQ(t.Text(4), std::string(14, '0') + "7");
  EXPECT_EQ(t.con.row(), 5);
}

TEST(ReadNumber, KeysWithoutCharacterAndControlKeysTypeNothing) {
  ConsoleOnPc t;
  t.Press({0, machine::scan::Up});
  t.Press({0, machine::scan::F1});
  t.Type("\t4");
  t.Press({1, 0x1E});  // Ctrl+A
  t.Type("\t\r");
  EXPECT_EQ(t.con.ReadNumber(""), 4.0f);  // a tab is a blank after the number
  // The 4 stands in column 2: the first tab took one blank cell, and Up and F1 took none.
  EXPECT_EQ(t.Row(1).substr(0, 4), " 4  ");
}

struct BreakCase {
  const char* name;
  machine::Key key;
};

// Both keys must end the program by throwing ProgramEnd with status 0, even with digits already
// typed. No Enter is queued, so if the key were ignored the read would run out of keys, which ends
// the program as well; the row with *Break* tells the two apart.
TEST(ReadNumber, BreakWritesBreakAndEndsTheProgram) {
  for (const BreakCase c : {BreakCase{"Ctrl+Break", machine::CtrlBreakKey}, BreakCase{"Ctrl+C", machine::CtrlCKey}}) {
    ConsoleOnPc t;
    t.Type("12");
    t.Press(c.key);
    try {
      t.con.ReadNumber("Go ");
      ADD_FAILURE() << c.name << " did not end the program";
    } catch (const machine::ProgramEnd& end) {
      EXPECT_EQ(end.status, 0) << c.name;
    }
    EXPECT_EQ(t.Text(1), "Go 12") << c.name;
    EXPECT_EQ(t.Text(2), "*Break*") << c.name;
  }
}

}  // namespace
