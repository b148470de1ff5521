#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/free_number.h"
#include "core/run_control.h"
#include "reflex/reflex_computation.h"
#include "reflex_fixture.h"

namespace {

using core::Real;

std::string Repeat(const std::string& s, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += s;
  return out;
}

TEST(ReflexFactors, AllGainsZeroGiveOneExactlyAndTheFactorLine) {
  ReflexOnPc t;
  t.con.MoveCursor(5, 3, console::Cursor::Hidden);
  reflex::ComputeReflexFactors(t.con, t.m, {1e6f, -3, 0, 0.1f, 7, 99, -1e-9f, 4, 3e8f, 125});
  for (int j = 0; j < 10; ++j) EXPECT_EQ(t.m.F[static_cast<std::size_t>(j)], 1.0f) << j;
  EXPECT_EQ(t.Row(5).substr(0, 29), "  " + Repeat(" 1 ", 9));
  EXPECT_EQ(t.Text(5).size(), 28u);
  EXPECT_EQ(t.pc.adapter.cursorRow(), 6);
  EXPECT_EQ(t.pc.adapter.cursorColumn(), 1);
}

TEST(ReflexFactors, FactorLineNumbersFollowOneAnother) {
  ReflexOnPc t;
  t.m.reflex.K(4, 0) = 1.0f;  // F(0) = .5
  t.m.reflex.K(3, 1) = 1.0f;  // F(1) = 62.5
  t.m.reflex.K(4, 2) = 3.0f;  // F(2) = -.5
  t.con.MoveCursor(24, 1, console::Cursor::Hidden);
  reflex::UpdateReflexOpenLoop(t.con, t.m);
  // The line end on row 24 scrolls the factor line up to row 23.
  EXPECT_EQ(t.Row(23).substr(0, 33), " .5  62.5 -.5 " + Repeat(" 1 ", 6) + " ");
  EXPECT_EQ(t.Text(24), "");
  EXPECT_EQ(t.pc.adapter.cursorRow(), 24);
}

struct OpenLoopCase {
  int row, column;
  Real gain;
  Real expected;  // F(column); every other factor stays 1
};

// Open loop with the start inputs and a single gain.
TEST(ReflexFactors, OpenLoopFromTheReceptorInputs) {
  const OpenLoopCase cases[] = {
      {4, 0, 1.0f, 0.5f},  // (4 - 2) / 4
      {3, 0, 1.0f, 62.5f},  // (2 - 125) / 2 = -61.5
      {7, 2, 1.0f, 1.0f - 16.0f / 20.0f},  // row 7 sees its fixed input 4
      {6, 5, 1.0f, 1.0f},  // row 6: input 20 at its set point 20
      {8, 8, 2.0f, 1.0f - (2.0f * 105.0f) / 125.0f},  // F(8) follows its column too
  };
  for (const OpenLoopCase& c : cases) {
    ReflexOnPc t;
    t.m.reflex.K(c.row, c.column) = c.gain;
    reflex::UpdateReflexOpenLoop(t.con, t.m);
    for (int j = 0; j < 10; ++j) {
      EXPECT_EQ(t.m.F[static_cast<std::size_t>(j)], j == c.column ? c.expected : 1.0f)
          << "K(" << c.row << "," << c.column << ") F(" << j << ")";
    }
  }
}

// d = SP - PR, t = K * d, t = t / SP, summed over the rows in ascending order: other
// groupings or orders give neighbouring Reals.
TEST(ReflexFactors, OrderOfOperationsIsKept) {
  ReflexOnPc t;
  t.m.reflex.K(3, 0) = -0.033f;
  t.m.reflex.K(4, 0) = 0.095f;
  t.m.reflex.K(7, 0) = 0.118f;
  t.m.reflex.K(8, 0) = -1.852f;
  reflex::UpdateReflexOpenLoop(t.con, t.m);
  EXPECT_EQ(t.m.F[0], 0x1.8980cp-2f);
}

// F(9), the set-point column, is never computed, whatever column 9 of the table holds.
TEST(ReflexFactors, F9IsNeverWritten) {
  ReflexOnPc t;
  for (int i = 0; i < 10; ++i) t.m.reflex.K(i, 8) = 2.0f;
  t.m.F[9] = 3.0f;  // a value no computation could give it, to see it untouched
  reflex::UpdateReflexOpenLoop(t.con, t.m);
  reflex::UpdateReflexClosedLoop(t.con, t.m, 1.0f);
  EXPECT_EQ(t.m.F[9], 3.0f);
}

// The closed loop reads each row's history at slot N - 1 as stored: before the step derives
// the pressures of that slot from its volumes and limits its right atrial pressure.
TEST(ReflexFactors, ClosedLoopReadsSlotNMinusOneAsStored) {
  ReflexOnPc t;
  core::ModelState& s = t.m.s;
  s.SAP[4] = 100.0f;  // rows 0..3 and 9
  s.RAP[4] = -10.0f;  // row 4, below the limit that the step applies
  s.PVP[4] = 8.0f;  // rows 5 and 7
  s.PAP[4] = 40.0f;  // rows 6 and 8
  const reflex::ReceptorPressures expected = {100, 100, 100, 100, -10, 8, 40, 8, 40, 100};
  EXPECT_EQ(reflex::ClosedLoopPressures(s, 4), expected);

  t.m.reflex.K(0, 0) = 1.0f;
  t.m.reflex.K(4, 1) = 1.0f;
  t.m.reflex.K(6, 2) = 1.0f;
  t.m.reflex.K(7, 3) = 1.0f;
  t.m.N = 7.0f;
  reflex::UpdateReflexClosedLoop(t.con, t.m, 5.0f);
  EXPECT_EQ(t.m.F[0], 1.0f - 25.0f / 125.0f);
  EXPECT_EQ(t.m.F[1], 1.0f - 14.0f / 4.0f);
  EXPECT_EQ(t.m.F[2], 1.0f - -20.0f / 20.0f);
  EXPECT_EQ(t.m.F[3], 1.0f - 12.0f / 20.0f);
  EXPECT_EQ(t.m.N, 7.0f);  // the computation leaves the counter alone
}

// Run control hooks that only close the loop, keeping what the reflex saw at each step.
class ClosedLoopHooks : public core::RunHooks {
 public:
  explicit ClosedLoopHooks(ReflexOnPc& t) : t_(t) {}
  void UpdateReflexClosedLoop(Real n) override {
    const Real before = t_.m.N;
    const Real rap = t_.m.s.RAP[t_.m.currentSlot() - 1];
    reflex::UpdateReflexClosedLoop(t_.con, t_.m, n);
    EXPECT_EQ(t_.m.N, before);
    seen.push_back({n, rap, t_.m.F[0]});
  }
  struct Seen {
    Real n, rapBefore, f0;
  };
  std::vector<Seen> seen;

 private:
  ReflexOnPc& t_;
};

TEST(ReflexFactors, ClosedLoopRunFollowsSlotNMinusOne) {
  ReflexOnPc t;
  t.menu.loop = core::LoopMode::Closed;
  t.menu.continuous = core::ContinuousMode::Off;
  t.m.reflex.K(4, 0) = 1.0f;
  ClosedLoopHooks hooks(t);
  EXPECT_EQ(core::StartRun(t.m, t.menu, hooks, core::RunStart::FreshScreen), core::RunEnding::SteadyState);
  ASSERT_EQ(hooks.seen.size(), static_cast<std::size_t>(t.m.N));
  ASSERT_GE(hooks.seen.size(), 10u);
  for (std::size_t k = 0; k < hooks.seen.size(); ++k) {
    const auto& v = hooks.seen[k];
    EXPECT_EQ(v.n, static_cast<Real>(k + 1));
    EXPECT_EQ(v.f0, 1.0f - (4.0f - v.rapBefore) / 4.0f) << "N = " << v.n;
  }
  // The loop acts: the right atrial pressure moves, and the factor with it.
  EXPECT_NE(hooks.seen.front().f0, hooks.seen.back().f0);
  // The last factor line stands just above the cursor: F(0), then eight times 1.
  const int lastLine = t.pc.adapter.cursorRow() - 1;
  EXPECT_EQ(t.Row(lastLine).substr(0, console::FreeNumberText(t.m.F[0]).size() + 24),
            console::FreeNumberText(t.m.F[0]) + Repeat(" 1 ", 8));
}

}  // namespace
