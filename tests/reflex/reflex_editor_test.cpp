#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "reflex/reflex_editor.h"
#include "reflex_fixture.h"

namespace {

// Runs the editor on the typed keys. True when it left through the row question; false when it
// ran out of keys while it waited at a question.
bool Edit(ReflexOnPc& t, std::string_view keys) {
  t.Type(keys);
  try {
    reflex::RunReflexEditor(t.con, t.m.reflex);
    return true;
  } catch (const machine::ProgramEnd&) {
    return false;
  }
}

std::string Repeat(std::string_view s, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += s;
  return out;
}

const std::string Blank79(79, ' ');

TEST(ReflexEditor, StartScreenWaitsAtTheRowQuestion) {
  ReflexOnPc t;
  EXPECT_FALSE(Edit(t, ""));
  EXPECT_EQ(t.Text(7), std::string(19, ' ') + " PARAMETER EFFECTED BY REFLEX");
  EXPECT_EQ(t.Field(7, 20, 49), " PARAMETER EFFECTED BY REFLEX ");
  EXPECT_EQ(t.Text(8), std::string(13, ' ') + "RSA   RP    RV    CSA   CSV   CPA   CPV   CONT  HR    SET.P");
  EXPECT_EQ(t.Text(9), "RECEPTOR     0     1     2     3     4     5     6     7     8     9");
  const std::vector<std::string> labels = {"0. RCS", "1. LCS", "2. CSP", "3. AA", "4. RA",
                                           "5. LA",  "6. PV",  "7. PA",  "8. RV", "9. LV"};
  const std::vector<std::string> setPoints = {"125.00", "125.00", "125.00", "  2.00", "  4.00",
                                              "  4.00", " 20.00", " 20.00", "125.00", "125.00"};
  for (int i = 0; i < 10; ++i) {
    const std::string label = labels[static_cast<std::size_t>(i)];
    EXPECT_EQ(t.Text(10 + i), label + std::string(12 - label.size(), ' ') + Repeat(" 0.000", 9) +
                                  setPoints[static_cast<std::size_t>(i)])
        << "row " << i;
  }
  // Each field's second character stands under its header word and its column number.
  for (int k = 0; k < 10; ++k) {
    const int c = 14 + 6 * k;
    EXPECT_NE(t.Field(8, c, c), " ") << k;
    EXPECT_EQ(t.Field(9, c, c), std::string(1, static_cast<char>('0' + k)));
  }
  EXPECT_EQ(t.Row(21), std::string(12, ' ') + "RECEPTOR AREA: ROW NUMBER    " + std::string(39, ' '));
  for (int row : {20, 22, 23, 24, 25}) EXPECT_EQ(t.Text(row), "") << row;
  EXPECT_EQ(t.pc.adapter.cursorRow(), 21);
  EXPECT_EQ(t.pc.adapter.cursorColumn(), 42);
}

TEST(ReflexEditor, TheThreeQuestionsAtTheirRows) {
  ReflexOnPc t;
  EXPECT_FALSE(Edit(t, "4\r0\r"));
  EXPECT_EQ(t.Text(21), std::string(12, ' ') + "RECEPTOR AREA: ROW NUMBER    4");
  EXPECT_EQ(t.Text(22), std::string(12, ' ') + "OUTPUT FACTOR: COLUMN NUMBER 0");
  EXPECT_EQ(t.Text(23), std::string(12, ' ') + "NEW FACTOR NUMBER");
  EXPECT_EQ(t.Field(23, 13, 42), "NEW FACTOR NUMBER             ");
}

// A row answer above 9, compared as typed, leaves at once with the screen cleared.
TEST(ReflexEditor, RowAboveNineLeavesWithTheTableUnchanged) {
  for (const char* answer : {"10", "99", "9.5", "1e3"}) {
    ReflexOnPc t;
    const core::ReflexTable before = t.m.reflex;
    EXPECT_TRUE(Edit(t, std::string(answer) + "\r")) << answer;
    EXPECT_EQ(t.m.reflex.entry, before.entry) << answer;
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(t.Text(row), "") << answer << " row " << row;
    EXPECT_EQ(t.pc.adapter.cursorRow(), 1);
    EXPECT_EQ(t.pc.adapter.cursorColumn(), 1);
  }
}

struct StoreCase {
  const char* keys;  // row, column and value answers
  int row, column;
  core::Real value;
};

// Rows and columns are made whole numbers, halves away from zero; column 9 is the set point.
TEST(ReflexEditor, StoresTheAnswerAtTheRoundedRowAndColumn) {
  const StoreCase cases[] = {
      {"4\r0\r1\r", 4, 0, 1.0f},     {"9.4\r0\r7\r", 9, 0, 7.0f},      {"2.5\r0.5\r3\r", 3, 1, 3.0f},
      {"3\r9\r125\r", 3, 9, 125.0f}, {"-0.4\r9.4\r-2\r", 0, 9, -2.0f}, {"8\r8\r.25\r", 8, 8, 0.25f},
      {"\r\r\r", 0, 0, 0.0f},  // empty answers: row 0, column 0, value 0
  };
  for (const StoreCase& c : cases) {
    ReflexOnPc t;
    t.m.reflex.K(0, 0) = 5.0f;  // so that storing 0 shows
    core::ReflexTable expected = t.m.reflex;
    expected.K(c.row, c.column) = c.value;
    EXPECT_FALSE(Edit(t, c.keys)) << c.keys;
    EXPECT_EQ(t.m.reflex.entry, expected.entry) << c.keys;
  }
}

TEST(ReflexEditor, RedrawsTheGridWithTheNewValueAndClearsTheQuestions) {
  ReflexOnPc t;
  EXPECT_FALSE(Edit(t, "4\r0\r1\r3\r9\r125\r"));
  EXPECT_EQ(t.Field(14, 13, 18), " 1.000");
  EXPECT_EQ(t.Field(13, 67, 72), "125.00");
  EXPECT_EQ(t.Text(14), "4. RA       " + std::string(" 1.000") + Repeat(" 0.000", 8) + "  4.00");
  // Back at the row question, with the question rows cleared and the frame kept.
  EXPECT_EQ(t.Text(21), std::string(12, ' ') + "RECEPTOR AREA: ROW NUMBER");
  EXPECT_EQ(t.Row(22).substr(0, 79), Blank79);
  EXPECT_EQ(t.Row(23).substr(0, 79), Blank79);
  EXPECT_EQ(t.Field(7, 20, 49), " PARAMETER EFFECTED BY REFLEX ");
  EXPECT_EQ(t.Text(19).substr(0, 6), "9. LV ");
}

// A value too wide for its field is written in the overflow form and pushes the rest of its
// row to the right.
TEST(ReflexEditor, TooWideValuesPushTheirRowRight) {
  ReflexOnPc t;
  EXPECT_FALSE(Edit(t, "2\r0\r100\r5\r3\r-10\r6\r9\r1000\r"));
  EXPECT_EQ(t.Text(12), "2. CSP      %100.000" + Repeat(" 0.000", 8) + "125.00");
  EXPECT_EQ(t.Text(15), "5. LA       " + Repeat(" 0.000", 3) + "%-10.000" + Repeat(" 0.000", 5) + "  4.00");
  EXPECT_EQ(t.Text(16), "6. PV       " + Repeat(" 0.000", 9) + "%1000.00");
  // The rows that were not widened keep their columns.
  EXPECT_EQ(t.Field(13, 67, 72), "  2.00");
}

// A row below 0 or a column outside 0..9 after rounding names no entry: the cycle stores
// nothing and the editor asks again from the row question.
TEST(ReflexEditor, AnswersNamingNoEntryStoreNothing) {
  for (const char* keys : {"-1\r0\r7\r", "-0.5\r0\r7\r", "-1e20\r0\r7\r", "0\r-1\r7\r", "0\r-0.5\r7\r", "0\r9.5\r7\r",
                           "0\r10\r7\r", "0\r1e20\r7\r", "0\r-1e20\r7\r"}) {
    ReflexOnPc t;
    const core::ReflexTable before = t.m.reflex;
    EXPECT_FALSE(Edit(t, keys)) << keys;
    EXPECT_EQ(t.m.reflex.entry, before.entry) << keys;
    EXPECT_EQ(t.Text(21), std::string(12, ' ') + "RECEPTOR AREA: ROW NUMBER") << keys;
  }
}

TEST(ReflexEditor, RefusedAnswerIsAskedAgain) {
  ReflexOnPc t;
  EXPECT_FALSE(Edit(t, "x\r1\r2\r3\r"));
  EXPECT_EQ(t.m.reflex.K(1, 2), 3.0f);
}

TEST(ReflexEditor, EachVisitStartsFromAFreshScreen) {
  ReflexOnPc t;
  t.con.MoveCursor(3, 1, console::Cursor::Hidden);
  t.con.WriteText("left over from the summary");
  EXPECT_TRUE(Edit(t, "1\r1\r2\r10\r"));
  EXPECT_FALSE(Edit(t, ""));
  EXPECT_EQ(t.Text(3), "");
  EXPECT_EQ(t.Field(11, 19, 24), " 2.000");
}

}  // namespace
