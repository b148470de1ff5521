#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/program.h"
#include "core/menu_state.h"
#include "core/model_state.h"
#include "frontends/headless/headless_driver.h"
#include "machine/gcc_false_positives.h"
#include "machine/program_end.h"
#include "screens/results_screen.h"

namespace {

using core::Model;
using core::Real;
using frontends::KeyScript;
using frontends::headless::HeadlessDriver;

std::unique_ptr<HeadlessDriver> FrontEndFor(std::string_view keys) {
  std::string error;
  auto script = KeyScript::Parse(keys, error);
  EXPECT_TRUE(script) << error;
  return std::make_unique<HeadlessDriver>(script ? std::move(*script) : KeyScript{});
}

std::string RowOf(const machine::Adapter& a, int row) {
  std::string text;
  for (int c = 1; c <= a.columns(); ++c) text += static_cast<char>(a.cell(row, c));
  return text;
}

// Columns first..last of a screen row.
std::string FieldOf(const machine::Adapter& a, int row, int first, int last) {
  return RowOf(a, row).substr(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(last - first + 1));
}

// The whole program under the headless front-end, from start-up until the key script is used
// up at a question (or the step limit is reached).
struct Session {
  explicit Session(std::string_view keys, std::uint64_t maxSteps = 5000)
      : program(std::make_unique<app::Program>(machine::ClockKind::Virtual)), frontEnd(FrontEndFor(keys)) {
    program->pc.frontEnd = frontEnd.get();
    program->maxSteps = maxSteps;
    try {
      app::RunProgram(*program);
    } catch (const machine::ProgramEnd&) {
    }
    program->pc.frontEnd = nullptr;
  }
  const Model& m() const { return program->model(); }
  const core::MenuState& menu() const { return program->menu(); }
  const machine::Adapter& screen() const { return program->pc.adapter; }
  std::string Row(int row) const { return RowOf(screen(), row); }
  std::string Field(int row, int first, int last) const { return FieldOf(screen(), row, first, last); }

  std::unique_ptr<app::Program> program;
  std::unique_ptr<HeadlessDriver> frontEnd;
};

// What each of the items 1 to 25 changes.
using Target = std::function<Real(const Model&)>;
const std::vector<Target>& Targets() {
  static const std::vector<Target> targets = {
      [](const Model& m) { return m.s.VS[m.currentSlot()]; },
      [](const Model& m) { return m.p.SlopeR; },
      [](const Model& m) { return m.p.InterceptR; },
      [](const Model& m) { return m.p.MaxRCO; },
      [](const Model& m) { return m.p.SlopeL; },
      [](const Model& m) { return m.p.InterceptL; },
      [](const Model& m) { return m.p.MaxLCO; },
      [](const Model& m) { return m.p.CPA; },
      [](const Model& m) { return m.p.CPV; },
      [](const Model& m) { return m.p.CSA; },
      [](const Model& m) { return m.p.CSV; },
      [](const Model& m) { return m.p.RSA; },
      [](const Model& m) { return m.p.RP; },
      [](const Model& m) { return m.p.RV; },
      [](const Model& m) { return m.p.VU; },
      [](const Model& m) { return m.p.HR; },
      [](const Model& m) { return m.receptorInputs[0]; },
      [](const Model& m) { return m.receptorInputs[1]; },
      [](const Model& m) { return m.receptorInputs[2]; },
      [](const Model& m) { return m.receptorInputs[3]; },
      [](const Model& m) { return m.receptorInputs[4]; },
      [](const Model& m) { return m.receptorInputs[5]; },
      [](const Model& m) { return m.receptorInputs[6]; },
      [](const Model& m) { return m.receptorInputs[8]; },
      [](const Model& m) { return m.receptorInputs[9]; },
  };
  return targets;
}

TEST(ResultsScreen, EachItemAsksItsQuestionAndStoresIntoItsOwnTarget) {
  const std::vector<std::string> prompts = {
      "Stressed Volume (ml/kg) = ",
      "Slope Right Starling Curve (ml/kg*min*mmHg) = ",
      "Intercept Right Starling Curve (ml/kg*min) = ",
      "Maximum Right Cardiac Output (ml/kg*min) = ",
      "Slope Left Starling Curve (ml/kg*min*mmHg) = ",
      "Intercept Left Starling Curve (ml/kg*min) = ",
      "Maximum Left Cardiac Output (ml/kg*min) = ",
      "Compliance Pulmonary Artery (ml/mmHg) = ",
      "Compliance Pulmonary Vein (ml/mmHg) = ",
      "Compliance Systemic Arteries (ml/mmHg)= ",
      "Compliance Systemic Veins (ml/mmHg) = ",
      "Resistance Systemic Arterioles (mmHg/(ml/kg*min))= ",
      "Resistance Pulmonary Arterioles (mmHg/(ml/kg*min)) = ",
      "Veneous Resistance (mmHg/(ml/kg*min))= ",
      "Unstressed Vascular Volume (ml/kg) = ",
      "Heart Rate (beats/min) = ",
      "Right Carotid Sinus Pressure (mmHg) = ",
      "Left Carotid Sinus Pressure (mmHg) = ",
      "Bilateral Carotid Sinus Pressure (mmHg) = ",
      "Aortic Arch Pressure (mmHg) = ",
      "Right Atrial Pressure (mmHg) = ",
      "Left Atrial Pressure (mmHg) = ",
      "Pulmonary Artery Pressure (mmHg) = ",
      "Right Ventricular Pressure (mmHg) = ",
      "Left Ventricular Pressure (mmHg) = ",
  };
  const Session before("S");
  for (int item = 1; item <= 25; ++item) {
    SCOPED_TRACE("item " + std::to_string(item));
    const std::string& prompt = prompts[static_cast<std::size_t>(item - 1)];
    // The question stands at row 23, column 1, with the cursor behind it.
    CIRCULUS_GCC12_RESTRICT_BEGIN
    const Session asking("S" + std::to_string(item) + "{enter}");
    CIRCULUS_GCC12_RESTRICT_END
    EXPECT_EQ(asking.Field(23, 1, static_cast<int>(prompt.size())), prompt);
    EXPECT_EQ(asking.screen().cursorRow(), 23);
    EXPECT_EQ(asking.screen().cursorColumn(), static_cast<int>(prompt.size()) + 1);

    CIRCULUS_GCC12_RESTRICT_BEGIN
    const Session answered("S" + std::to_string(item) + "{enter}7.5{enter}");
    CIRCULUS_GCC12_RESTRICT_END
    for (int other = 1; other <= 25; ++other) {
      const Target& target = Targets()[static_cast<std::size_t>(other - 1)];
      const Real expected = other == item ? 7.5f : target(before.m());
      EXPECT_EQ(target(answered.m()), expected) << "target of item " << other;
    }
  }
}

TEST(ResultsScreen, EnterAloneAtAQuestionStoresZero) {
  const Session s("S12{enter}{enter}");
  EXPECT_EQ(s.m().p.RSA, 0.0f);
}

TEST(ResultsScreen, FlagItemsCycleAndShowTheirText) {
  using core::ContinuousMode;
  using core::DisplayMode;
  using core::LoopMode;
  constexpr LoopMode Off = LoopMode::Off, Open = LoopMode::Open, Closed = LoopMode::Closed;
  constexpr ContinuousMode Y = ContinuousMode::On, N = ContinuousMode::Off;
  constexpr DisplayMode P = DisplayMode::Picture, Numbers = DisplayMode::Numbers;
  struct Case {
    std::string keys;
    LoopMode loopMode;
    ContinuousMode continuousMode;
    DisplayMode displayMode;
    std::string loop, continuous, display;  // as the menu shows them
  };
  const Case cases[] = {
      {"", Off, Y, P, "OFF   ", "Y", "P"},
      {"26{enter}", Open, Y, P, "OPEN  ", "Y", "P"},
      {"26{enter}26{enter}", Closed, Y, P, "CLOSED", "Y", "P"},
      {"26{enter}26{enter}26{enter}", Off, Y, P, "OFF   ", "Y", "P"},
      {"28{enter}", Off, N, P, "OFF   ", "N", "P"},
      {"28{enter}28{enter}", Off, Y, P, "OFF   ", "Y", "P"},
      {"29{enter}", Off, Y, Numbers, "OFF   ", "Y", "N"},
      {"29{enter}29{enter}", Off, Y, P, "OFF   ", "Y", "P"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    const Session s("S" + c.keys);
    EXPECT_EQ(s.menu().loop, c.loopMode);
    EXPECT_EQ(s.menu().continuous, c.continuousMode);
    EXPECT_EQ(s.menu().display, c.displayMode);
    EXPECT_EQ(s.Field(17, 59, 75), "  26. LOOP " + c.loop);
    EXPECT_EQ(s.Field(20, 59, 76), "  28. Continuous " + c.continuous);
    EXPECT_EQ(s.Field(21, 59, 73), "  29. Dipslay " + c.display);
  }
}

TEST(ResultsScreen, NumbersThatNameNoItemChangeNothing) {
  const Session before("S");
  for (const char* answer : {"27", "31", "-1", "2.5", "0.5", "1E3"}) {
    SCOPED_TRACE(answer);
    const Session s(std::string("S") + answer + "{enter}");
    // The parameter rows are drawn again and the question is asked again, on the same screen.
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(s.Row(row), before.Row(row)) << "row " << row;
    for (const Target& target : Targets()) EXPECT_EQ(target(s.m()), target(before.m()));
    EXPECT_EQ(s.menu().loop, before.menu().loop);
    EXPECT_EQ(s.menu().continuous, before.menu().continuous);
    EXPECT_EQ(s.menu().display, before.menu().display);
  }
}

TEST(ResultsScreen, ComesBackToEightyColumnTextWithTheTune) {
  // A picture run leaves the 40-column graphics screen.
  machine::Pc pc(machine::ClockKind::Virtual);
  auto frontEnd = FrontEndFor("");
  pc.frontEnd = frontEnd.get();
  console::TextConsole con(pc);
  Model m;
  core::MenuState menu;
  core::InitialiseModel(m, menu);
  con.SetScreenMode(machine::ScreenMode::Graphics320);
  EXPECT_THROW(screens::ShowResults(con, m, menu), machine::ProgramEnd);
  EXPECT_EQ(pc.adapter.mode(), machine::ScreenMode::Text);
  EXPECT_EQ(pc.adapter.columns(), 80);
  EXPECT_FALSE(pc.adapter.colourBurst());
  std::vector<int> notes;
  for (const machine::Tone& t : pc.speaker.pending) {
    if (t.frequency != 0) notes.push_back(t.frequency);
  }
  EXPECT_EQ(notes, (std::vector<int>{1047, 1760, 1047}));
  EXPECT_EQ(FieldOf(pc.adapter, 23, 1, 36), "Input number of parameter to change ");
}

TEST(ResultsScreen, OldUnstressedVolumeIsTheOneOfThePreviousDrawing) {
  const Real startVU = 78.0f - Session("").m().s.VS[0];
  {
    // The summary is not drawn again after an item: OLD still 0, NEW the value of the run.
    const Session s("S15{enter}50{enter}");
    EXPECT_EQ(s.Field(5, 49, 57), "     0.00");
    EXPECT_EQ(s.Field(6, 49, 57), "    67.74");
    EXPECT_EQ(s.m().old.VU, startVU);
  }
  {
    // After the reflex table editor (left at once by row 10) the summary is drawn again,
    // without a new filling pressure: it keeps the compliance of the end of the run.
    const Session s("S15{enter}50{enter}11{enter}3{enter}30{enter}10{enter}");
    EXPECT_EQ(s.Field(5, 49, 57), "    67.74");
    EXPECT_EQ(s.Field(6, 49, 57), "    50.00");
    EXPECT_EQ(s.m().old.VU, 50.0f);
    EXPECT_EQ(s.m().MCFP, s.m().s.VS[1] / (((0.0107f + 0.3571f) + 0.0643f) + 2.1429f));
    EXPECT_EQ(s.Field(6, 58, 66), "     3.98");
  }
  {
    // The next summary shows as OLD the value drawn last, not the one before the change.
    const Session s("S15{enter}50{enter}0{enter}S");
    EXPECT_EQ(s.Field(5, 49, 57), "    67.74");
    EXPECT_EQ(s.Field(6, 49, 57), "    50.00");
  }
}

TEST(ResultsScreen, FillingPressureIsTakenFromTheLastSlotOnEntry) {
  const Session first("S11{enter}3{enter}");
  const Session s("S11{enter}3{enter}0{enter}{idle 4}S");
  const Model& m = s.m();
  ASSERT_EQ(m.N, 5.0f);
  EXPECT_EQ(m.MCFP, core::MeanFillingPressure(m, 5));
  // The OLD row took the filling pressure of the first summary, made before CSV changed.
  EXPECT_EQ(m.old.MCFP, first.m().MCFP);
  EXPECT_NE(m.old.MCFP, m.MCFP);
}

TEST(ResultsScreen, TypedStressedVolumeGoesIntoTheNextRun) {
  {
    const Session s("S1{enter}20{enter}");
    EXPECT_EQ(s.m().s.VS[1], 20.0f);
    EXPECT_EQ(s.Field(7, 23, 31), "  20.0000");
    // Row 6 keeps the value of the run until the summary is drawn again.
    EXPECT_EQ(s.Field(6, 4, 12), "    10.26");
  }
  const Session s("S1{enter}20{enter}0{enter}S");
  EXPECT_NEAR(s.m().s.VS[1], 20.0f, 1e-4f);
  EXPECT_EQ(s.Field(6, 4, 12), "    20.00");
}

// The parameter rows drawn alone, on an 80-column text screen, from a chosen model.
struct ParameterRows {
  explicit ParameterRows(const std::function<void(Model&)>& change) : con(pc) {
    core::InitialiseModel(m, menu);
    change(m);
    con.SetScreenMode(machine::ScreenMode::Graphics640);
    con.SetScreenMode(machine::ScreenMode::Text);
    screens::ShowParameterRows(con, m, menu);
  }
  std::string Field(int row, int first, int last) const { return FieldOf(pc.adapter, row, first, last); }

  machine::Pc pc{machine::ClockKind::Virtual};
  console::TextConsole con;
  Model m;
  core::MenuState menu;
};

TEST(ParameterRows, StartValues) {
  const ParameterRows r([](Model&) {});
  // The right intercept's reference differs from its start value.
  EXPECT_EQ(r.Field(9, 1, 72), "3.  Intercept   RSC =    2.0000   2.5000   1.0000   2.0000  18. LCSP 125");
  EXPECT_EQ(r.Field(12, 1, 72), "6.  Intercept   LSC =    0.0000   0.0000   1.0000   0.0000  21. RAP    2");
}

TEST(ParameterRows, EachRowShowsItsOwnFactorAndProduct) {
  const ParameterRows r([](Model& m) {
    for (int j = 0; j <= 8; ++j) m.F[static_cast<std::size_t>(j)] = static_cast<Real>(j + 2);
    m.p.RV = 0.5f;
  });
  struct Row {
    int row;
    std::string factorAndProduct;  // columns 41 to 58
  };
  const Row rows[] = {
      {7, "   1.0000  10.2572"},  // stressed volume, F(9)
      {8, "   9.0000 540.0000"},  // right slope, CONT
      {9, "   1.0000   2.0000"},  // right intercept, F(9)
      {10, "   1.0000 600.0000"},  // right maximum, F(9)
      {11, "   9.0000 315.0000"},  // left slope, CONT
      {12, "   1.0000   0.0000"},  // left intercept, F(9)
      {13, "   1.0000 600.0000"},  // left maximum, F(9)
      {14, "   7.0000   0.0749"},  // CPA
      {15, "   8.0000   2.8568"},  // CPV
      {16, "   5.0000   0.3215"},  // CSA
      {17, "   6.0000  12.8574"},  // CSV
      {18, "   2.0000   2.0000"},  // RSA
      {19, "   3.0000   0.3900"},  // RP
      {20, "   4.0000   2.0000"},  // RV x F(2)
      {21, "   1.0000  67.7428"},  // unstressed volume, F(9)
      {22, "  10.0000 600.0000"},  // heart rate, HR
  };
  for (const Row& row : rows) EXPECT_EQ(r.Field(row.row, 41, 58), row.factorAndProduct) << row.row;
}

TEST(ResultsScreen, RefusedAnswerIsAskedAgainAndTheMenuGoesOn) {
  const Session s("Sx{enter}28{enter}");
  EXPECT_EQ(s.menu().continuous, core::ContinuousMode::Off);
  // Two scrolled rows: the former row 3 (NEW) now stands on row 1.
  EXPECT_EQ(s.Field(1, 1, 3), "NEW");
  EXPECT_EQ(s.Field(20, 59, 76), "  28. Continuous N");
}

// A zero compliance or resistance or a negative maximum output typed at the menu: the next run
// computes infinities or NaN, the program goes on, and the menu still works afterwards.
TEST(ResultsScreen, UnsoundParametersLeaveTheMenuWorking) {
  struct Case {
    std::string item;
    std::string value;
    bool finite;
  };
  const Case cases[] = {
      {"8", "0", false},  // CPA
      {"11", "0", false},  // CSV
      {"12", "0", false},  // RSA
      {"13", "0", false},  // RP
      {"4", "-5", true},  // a negative maximum output stops the right heart
  };
  for (const Case& c : cases) {
    for (const char* display : {"", "29{enter}"}) {
      SCOPED_TRACE(c.item + " = " + c.value + " " + display);
      const Session s("S" + c.item + "{enter}" + c.value + "{enter}" + display +
                      "28{enter}0{enter}{idle 300}28{enter}26{enter}");
      const Model& m = s.m();
      EXPECT_GT(m.N, 1.0f);
      const std::size_t n = m.currentSlot();
      const bool finite = std::isfinite(m.s.SAP[n]) && std::isfinite(m.s.PVP[n]) && std::isfinite(m.s.SVP[n]) &&
                          std::isfinite(m.s.PAP[n]);
      EXPECT_EQ(finite, c.finite);
      if (c.finite) {
        EXPECT_EQ(m.s.RF[n], 0.0f);
      }
      EXPECT_EQ(s.menu().continuous, core::ContinuousMode::On);
      EXPECT_EQ(s.menu().loop, core::LoopMode::Open);
      EXPECT_EQ(s.Field(23, 1, 36), "Input number of parameter to change ");
    }
  }
}

}  // namespace
