#include <gtest/gtest.h>

#include <string>

#include "console/text_console.h"
#include "core/model_state.h"
#include "machine/pc.h"
#include "screens/numeric_display.h"

namespace {

const std::string Header = "     sap      svp      pap      pvp    rflow    lflow     rap      vs   n";

// The console on a bare PC, left in the 80-column text mode as the menu leaves it, and a model
// whose slots hold values that are easy to read back.
struct NumericRun {
  machine::Pc pc;
  console::TextConsole con{pc};
  core::Model m;

  NumericRun() {
    con.SetScreenMode(machine::ScreenMode::Graphics640);
    con.SetScreenMode(machine::ScreenMode::Text);
    for (int k = 1; k < core::Slots; ++k) {
      const auto i = static_cast<std::size_t>(k);
      m.s.SAP[i] = 100.0f + static_cast<float>(k);
      m.s.SVP[i] = 7.25f;
      m.s.PAP[i] = 15.5f;
      m.s.PVP[i] = 5.0f;
      m.s.RF[i] = 100.0f;
      m.s.LF[i] = 99.995f;
      m.s.RAP[i] = -2.5f;
      m.s.VS[i] = 25.75f;
    }
  }
  void Steps(int count) {
    for (int k = 1; k <= count; ++k) {
      m.N = static_cast<float>(k);
      screens::ShowNumericStep(con, m);
    }
  }
  std::string Text(int row) const {
    std::string s;
    for (int c = 1; c <= 80; ++c) s += static_cast<char>(pc.adapter.cell(row, c));
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
  }
  static std::string RowOf(int k) {
    const std::string sap = std::to_string(100 + k) + ".00";
    std::string counter = std::to_string(k);
    return std::string(9 - sap.size(), ' ') + sap + "     7.25    15.50     5.00   100.00   100.00    -2.50    25.75" +
           std::string(5 - counter.size(), ' ') + counter;
  }
};

TEST(NumericDisplay, HeaderOnRow25WithLabelsOverTheirFields) {
  NumericRun t;
  t.con.MoveCursor(7, 7, console::Cursor::Shown);
  t.con.WriteText("menu left over");
  screens::ShowNumericHeader(t.con);
  EXPECT_EQ(t.Text(7), "");
  EXPECT_EQ(t.Text(25), Header);
  // Each label ends where the screen's layout puts it.
  const std::pair<const char*, std::size_t> ends[] = {{"sap", 8},  {"svp", 17},   {"pap", 26},
                                                      {"pvp", 35}, {"rflow", 44}, {"lflow", 53},
                                                      {"rap", 61}, {"vs", 69},    {"n", 73}};
  for (const auto& [label, end] : ends) {
    const std::string l = label;
    EXPECT_EQ(Header.substr(end - l.size(), l.size()), l) << label;
    EXPECT_EQ(Header[end - l.size() - 1], ' ') << label;
  }
  EXPECT_EQ(t.con.row(), 1);
  EXPECT_EQ(t.con.column(), 1);
  EXPECT_FALSE(t.pc.adapter.cursorVisible());
}

TEST(NumericDisplay, FirstStepOnRow1) {
  NumericRun t;
  screens::ShowNumericHeader(t.con);
  t.Steps(1);
  EXPECT_EQ(t.Text(1), "   101.00     7.25    15.50     5.00   100.00   100.00    -2.50    25.75    1");
  EXPECT_EQ(t.con.row(), 2);
  EXPECT_EQ(t.con.column(), 1);
}

TEST(NumericDisplay, RowsScrollUnderTheFixedHeader) {
  for (int steps : {23, 24, 25, 299}) {
    NumericRun t;
    screens::ShowNumericHeader(t.con);
    t.Steps(steps);
    // Up to 23 steps the rows fill from the top; from 24 on, rows 1 to 23 hold the last 23
    // steps and row 24 is blank, holding the cursor.
    const int first = steps <= 23 ? 1 : steps - 22;
    for (int row = 1; row <= 23; ++row) EXPECT_EQ(t.Text(row), NumericRun::RowOf(first + row - 1)) << steps;
    EXPECT_EQ(t.Text(24), "") << steps;
    EXPECT_EQ(t.Text(25), Header) << steps;
    EXPECT_EQ(t.con.row(), 24) << steps;
  }
}

TEST(NumericDisplay, WideValuesGrowTheRowAndRunOn) {
  NumericRun t;
  screens::ShowNumericHeader(t.con);
  t.m.s.SAP[1] = 1000000.0f;  // "%1000000.00": two columns more
  t.Steps(1);
  EXPECT_EQ(t.Text(1), "%1000000.00     7.25    15.50     5.00   100.00   100.00    -2.50    25.75    1");
  t.m.s.VS[2] = -100000.0f;  // two more again: 81 characters, the last on the next row
  t.m.s.SAP[2] = 1000000.0f;
  t.m.N = 2;
  screens::ShowNumericStep(t.con, t.m);
  EXPECT_EQ(t.Text(2), "%1000000.00     7.25    15.50     5.00   100.00   100.00    -2.50%-100000.00");
  EXPECT_EQ(t.Text(3), "2");
  EXPECT_EQ(t.con.row(), 4);
}

}  // namespace
