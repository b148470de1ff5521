#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "core/integration_step.h"
#include "core/menu_state.h"
#include "core/model_state.h"
#include "core/run_control.h"
#include "core/stressed_volume.h"

namespace {

using core::Model;
using core::Real;

// The model and the menu beside it at their start values.
struct Session {
  Model m;
  core::MenuState menu;
  Session() { core::InitialiseModel(m, menu); }
};

Model StartState() { return Session().m; }

TEST(InitialiseModel, StartState) {
  const Session start;
  const Model& m = start.m;
  const core::MenuState& menu = start.menu;
  EXPECT_EQ(m.s.PAP[0], 0.0f);
  EXPECT_EQ(m.s.VPA[0], 0.0f);
  for (Real v : {m.s.SAP[0], m.s.SVP[0], m.s.PVP[0], m.s.RAP[0]}) EXPECT_EQ(v, 4.0f);
  EXPECT_EQ(m.s.RF[0], 0.0f);
  EXPECT_EQ(m.s.LF[0], 0.0f);
  EXPECT_EQ(m.p.VU + m.s.VS[0], 78.0f);
  EXPECT_NEAR(m.s.VS[0], 10.3, 0.05);
  EXPECT_NEAR(m.MCFP, 3.98, 0.01);
  EXPECT_EQ(menu.reference[3], 2.5f);
  EXPECT_EQ(m.p.InterceptR, 2.0f);
  EXPECT_EQ(menu.reference[1], m.s.VS[0]);
  EXPECT_EQ(menu.reference[15], m.p.VU);
  for (Real f : m.F) EXPECT_EQ(f, 1.0f);
  EXPECT_EQ(menu.display, core::DisplayMode::Picture);
  EXPECT_EQ(menu.continuous, core::ContinuousMode::On);
  EXPECT_EQ(menu.loop, core::LoopMode::Off);
  EXPECT_EQ(m.reflex.SP(3), 2.0f);
  EXPECT_EQ(m.reflex.K(4, 0), 0.0f);
  EXPECT_EQ(m.receptorInputs[7], 4.0f);
}

TEST(IntegrationStep, FirstStepFromStartState) {
  Model m = StartState();
  m.N = 1;
  core::IntegrationStep(m);
  const auto& s = m.s;
  EXPECT_EQ(s.RF[1], 242.0f);
  EXPECT_EQ(s.LF[1], 140.0f);
  EXPECT_NEAR(s.PAP[1], 25.5, 0.05);
  EXPECT_NEAR(s.VPA[1], 0.27, 0.005);
  EXPECT_NEAR(s.PVP[1], 3.52, 0.005);
  EXPECT_NEAR(s.SAP[1], 6.18, 0.005);
  EXPECT_NEAR(s.SVP[1], 3.89, 0.005);
  EXPECT_EQ(s.RAP[1], s.SVP[1]);  // RV is 0
  EXPECT_NEAR(s.VS[1], s.VS[0], 1e-5);
  // Blood flows back from the pulmonary vein: PAP(0) is 0.
  EXPECT_LT(s.VPV[1] - s.VPV[0], 0.0f);
}

std::uint32_t Bits(float x) { return std::bit_cast<std::uint32_t>(x); }

// Slot 1 of every history, bit for bit: each operation of the step rounded to single precision
// in the grouping of the equations, with no fused or wider arithmetic. The second case puts a
// different factor on each place a factor enters, and a venous resistance.
TEST(IntegrationStep, FirstStepBitForBit) {
  using History = core::ModelState::History core::ModelState::*;
  using core::ModelState;
  const History histories[] = {&ModelState::SAP, &ModelState::SVP,  &ModelState::PAP,  &ModelState::PVP,
                               &ModelState::RAP, &ModelState::VPA,  &ModelState::VPV,  &ModelState::VSA,
                               &ModelState::VSV, &ModelState::VPUL, &ModelState::VSYS, &ModelState::VS,
                               &ModelState::RF,  &ModelState::LF};
  const char* names[] = {"SAP", "SVP", "PAP",  "PVP",  "RAP", "VPA", "VPV",
                         "VSA", "VSV", "VPUL", "VSYS", "VS",  "RF",  "LF"};
  struct Case {
    std::array<Real, 10> F;
    Real RV;
    std::array<std::uint32_t, 14> slot1;  // in the order of `histories`
  };
  const Case cases[] = {
      {{1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
       0.0f,
       {0x40C5AC64, 0x4078C5BD, 0x41CBF08A, 0x406164FD, 0x4078C5BD, 0x3E8BA869, 0x3FA0FA0C, 0x3ECB5DCC, 0x4105460B,
        0x3FC3E426, 0x410BA0F9, 0x41241D7E, 0x43720000, 0x430C0000}},
      {{1.1f, 0.9f, 1.2f, 0.8f, 1.3f, 0.7f, 1.05f, 0.95f, 1, 1},
       0.02f,
       {0x40D2BCB7, 0x407AB74C, 0x420D16A2, 0x40637691, 0xBFCD20C4, 0x3E8743A8, 0x3FA16F65, 0x3EC7C84C, 0x41057732,
        0x3FC3404F, 0x410BB574, 0x41241D7E, 0x43660000, 0x43050000}},
  };
  for (const Case& c : cases) {
    Model m = StartState();
    m.N = 1;
    m.F = c.F;
    m.p.RV = c.RV;
    core::IntegrationStep(m);
    for (std::size_t i = 0; i < std::size(histories); ++i) {
      EXPECT_EQ(Bits((m.s.*histories[i])[1]), c.slot1[i])
          << names[i] << "(1) = " << (m.s.*histories[i])[1] << " with RV " << c.RV;
    }
  }
}

TEST(IntegrationStep, RightAtrialFloorAndOutputLimits) {
  struct Case {
    Real rap, maxRCO, expectedRF;
  };
  // RF = 60 * RAP + 2, clamped to 0..MaxRCO, from RAP raised to -6 at least.
  const Case cases[] = {{-10, 600, 0}, {-6, 600, 0}, {4, 100, 100}, {4, -5, 0}, {1, 600, 62}};
  for (const Case& c : cases) {
    Model m = StartState();
    m.s.RAP[0] = c.rap;
    m.p.MaxRCO = c.maxRCO;
    m.N = 1;
    core::IntegrationStep(m);
    EXPECT_EQ(m.s.RF[1], c.expectedRF) << "RAP " << c.rap << " MaxRCO " << c.maxRCO;
    EXPECT_GE(m.s.RAP[0], -6.0f);
  }
  Model m = StartState();
  m.s.RAP[0] = -10;
  m.N = 1;
  core::IntegrationStep(m);
  EXPECT_EQ(m.s.RAP[0], -6.0f);
}

TEST(IntegrationStep, ZeroDivisorsFlowOnAsInfinityOrNaN) {
  Model m = StartState();
  m.p.CPA = 0;
  m.p.RSA = 0;
  for (int n = 1; n <= 5; ++n) {
    m.N = static_cast<Real>(n);
    core::IntegrationStep(m);
  }
  EXPECT_FALSE(std::isfinite(m.s.PAP[5]));
}

// Hooks that record what the run control asked for and press keys on chosen polls.
struct RecordingHooks : core::RunHooks {
  std::vector<std::string> calls;
  std::vector<std::pair<int, machine::Key>> keys;  // poll number, key
  int polls = 0;
  void ShowNumericHeader() override { calls.push_back("numeric header"); }
  void SetUpPictureDisplay() override { calls.push_back("picture setup"); }
  void UpdateReflexClosedLoop(Real) override { calls.push_back("closed"); }
  void UpdateReflexOpenLoop() override { calls.push_back("open"); }
  void ApplyAdjustment(machine::Key k) override { calls.push_back(std::string("apply ") + static_cast<char>(k.code)); }
  void SelectAdjustment(machine::Key k) override {
    calls.push_back(std::string("select ") + static_cast<char>(k.code));
  }
  std::optional<machine::Key> PollKey() override {
    ++polls;
    for (auto& [when, key] : keys) {
      if (when == polls) return key;
    }
    return std::nullopt;
  }
};

constexpr machine::Key Char(char c) { return {static_cast<std::uint8_t>(c), 0}; }

TEST(RunControl, SteadyStateFromStartStateAndAgainAfterCalculate) {
  Session t;
  Model& m = t.m;
  t.menu.continuous = core::ContinuousMode::Off;
  RecordingHooks hooks;
  EXPECT_EQ(core::StartRun(m, t.menu, hooks, core::RunStart::FreshScreen), core::RunEnding::SteadyState);
  EXPECT_EQ(m.N, 103.0f);
  EXPECT_NEAR(m.s.SAP[103], 92.4, 0.05);
  EXPECT_NEAR(m.s.RF[103], 92.0, 0.05);
  EXPECT_NEAR(m.s.LF[103], 92.9, 0.05);
  EXPECT_NEAR(m.s.PAP[103], 14.6, 0.05);
  EXPECT_EQ(hooks.calls, std::vector<std::string>{"picture setup"});
  EXPECT_EQ(hooks.polls, 103);

  t.menu.MenuChoice = 0;
  EXPECT_EQ(core::Calculate(m, t.menu, hooks), core::RunStart::FreshScreen);
  EXPECT_EQ(m.old.SAP, m.s.SAP[103]);
  EXPECT_EQ(m.s.VPA[0], m.s.VPA[103]);
  EXPECT_EQ(core::StartRun(m, t.menu, hooks, core::RunStart::FreshScreen), core::RunEnding::SteadyState);
  EXPECT_EQ(m.N, 10.0f);
}

TEST(RunControl, ContinuousRunWrapsAt299AndCalculateKeepsTheScreen) {
  Session t;
  Model& m = t.m;
  t.menu.display = core::DisplayMode::Numbers;
  t.menu.loop = core::LoopMode::Open;
  RecordingHooks hooks;
  EXPECT_EQ(core::StartRun(m, t.menu, hooks, core::RunStart::FreshScreen), core::RunEnding::Wrapped);
  EXPECT_EQ(m.N, 299.0f);
  EXPECT_EQ(hooks.polls, 298);  // no key is read in the iteration of slot 299
  EXPECT_EQ(t.menu.MenuChoice, -1.0f);
  const Real sap299 = m.s.SAP[299];
  const Real mcfp = m.MCFP;
  EXPECT_EQ(core::Calculate(m, t.menu, hooks), core::RunStart::SameScreen);
  EXPECT_EQ(m.s.SAP[0], sap299);
  EXPECT_EQ(m.old.SAP, sap299);
  EXPECT_EQ(m.old.MCFP, mcfp);
  EXPECT_EQ(hooks.calls, (std::vector<std::string>{"numeric header", "open"}));
}

TEST(RunControl, KeysDuringARun) {
  Session t;
  t.menu.loop = core::LoopMode::Closed;
  RecordingHooks hooks;
  // A cursor key whose scan code is the letter S's code stops nothing.
  hooks.keys = {{1, Char('+')}, {2, Char('r')}, {3, Char('x')}, {4, machine::Key{0, 'S'}},
                {5, Char('_')}, {6, Char('V')}, {7, Char('s')}};
  EXPECT_EQ(core::StartRun(t.m, t.menu, hooks, core::RunStart::SameScreen), core::RunEnding::StopKey);
  EXPECT_EQ(t.m.N, 7.0f);
  EXPECT_EQ(hooks.calls, (std::vector<std::string>{"closed", "apply +", "closed", "select r", "closed", "closed",
                                                   "closed", "apply _", "closed", "select V", "closed"}));
}

// How each run ends, as the results screen and the results table are told it.
TEST(RunControl, TellsHowTheRunEnded) {
  struct Case {
    const char* name;
    core::ContinuousMode continuous;
    Real CSA;  // 1e6: a systemic pressure that never settles within 299 steps
    std::vector<std::pair<int, machine::Key>> keys;
    core::RunEnding ending;
    Real lastSlot;
    int polls;
  };
  using core::ContinuousMode;
  using core::RunEnding;
  const Case cases[] = {
      {"stop key in continuous mode", ContinuousMode::On, 0.0643f, {{291, Char('S')}}, RunEnding::StopKey, 291, 291},
      {"small s after the first step", ContinuousMode::Off, 0.0643f, {{1, Char('s')}}, RunEnding::StopKey, 1, 1},
      {"steady state", ContinuousMode::Off, 0.0643f, {}, RunEnding::SteadyState, 103, 103},
      {"steady state in a key's step",
       ContinuousMode::Off,
       0.0643f,
       {{10, Char('+')}},
       RunEnding::SteadyState,
       103,
       103},
      // Outside continuous mode slot 299 ends the run without reading a key.
      {"slot 299", ContinuousMode::Off, 1e6f, {}, RunEnding::SlotsUsedUp, 299, 298},
      {"a key at the poll before 299", ContinuousMode::Off, 1e6f, {{298, Char('x')}}, RunEnding::SlotsUsedUp, 299, 298},
      {"continuous wrap", ContinuousMode::On, 0.0643f, {}, RunEnding::Wrapped, 299, 298},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Session t;
    t.menu.continuous = c.continuous;
    t.m.p.CSA = c.CSA;
    RecordingHooks hooks;
    hooks.keys = c.keys;
    EXPECT_EQ(core::StartRun(t.m, t.menu, hooks, core::RunStart::SameScreen), c.ending);
    EXPECT_EQ(t.m.N, c.lastSlot);
    EXPECT_EQ(hooks.polls, c.polls);
  }
}

// The main loop shows the results after every run that ended, told how, and never after a wrap.
TEST(RunControl, MainLoopShowsResultsOnlyAfterARunThatEnded) {
  struct EndingHooks : RecordingHooks {
    std::vector<core::RunEnding> shown;
    core::MenuState* menu = nullptr;
    void ShowResults(core::RunEnding ending) override {
      shown.push_back(ending);
      if (shown.size() == 2) throw ending;  // the program's end, out of the loop
      menu->MenuChoice = 0;
    }
  };
  Session t;
  EndingHooks hooks;
  hooks.menu = &t.menu;
  hooks.keys = {{400, Char('S')}, {410, Char('S')}};  // the first run wraps once, then stops
  EXPECT_THROW(core::MainLoop(t.m, t.menu, hooks), core::RunEnding);
  EXPECT_EQ(hooks.shown, (std::vector<core::RunEnding>{core::RunEnding::StopKey, core::RunEnding::StopKey}));
  // 298 polls before the wrap, 102 in the run after it, and 10 more in the next one.
  EXPECT_EQ(hooks.polls, 410);
  EXPECT_EQ(hooks.calls, (std::vector<std::string>{"picture setup", "picture setup"}));
}

TEST(Calculate, StressedVolumeTypedAtTheMenuGoesIntoTheVeins) {
  Session t;
  Model& m = t.m;
  t.menu.continuous = core::ContinuousMode::Off;
  RecordingHooks hooks;
  core::StartRun(m, t.menu, hooks, core::RunStart::SameScreen);
  const std::size_t n = m.currentSlot();
  const Real vsv = m.s.VSV[n];
  const Real before = m.s.VS[n - 1];
  m.s.VS[n] = 20.0f;
  t.menu.MenuChoice = 0;
  core::Calculate(m, t.menu, hooks);
  EXPECT_EQ(m.s.VSV[0], (vsv - before) + 20.0f);
  EXPECT_EQ(m.old.VSV, vsv);
  EXPECT_EQ(m.old.VS, before);
  EXPECT_EQ(m.s.SVP[0], m.s.VSV[0] / m.p.CSV);
}

// The sums of a slot agree with its four compartments.
void ExpectSumsOfSlot(const core::ModelState& s, std::size_t k) {
  EXPECT_EQ(s.VPUL[k], s.VPA[k] + s.VPV[k]) << "slot " << k;
  EXPECT_EQ(s.VSYS[k], s.VSA[k] + s.VSV[k]) << "slot " << k;
  EXPECT_EQ(s.VS[k], s.VPUL[k] + s.VSYS[k]) << "slot " << k;
}

// A run stopped right after its first step reads slot 0 as the state before it: the stressed
// volume typed before that run is what the next one has, and the OLD row shows it too.
TEST(Calculate, RunStoppedAfterItsFirstStepAddsNoVolume) {
  Session t;
  Model& m = t.m;
  RecordingHooks hooks;
  hooks.keys = {{50, Char('S')}};
  core::StartRun(m, t.menu, hooks, core::RunStart::FreshScreen);
  m.s.VS[m.currentSlot()] = 20.0f;  // typed at the menu
  t.menu.MenuChoice = 0;
  core::Calculate(m, t.menu, hooks);
  ExpectSumsOfSlot(m.s, 0);
  EXPECT_NEAR(m.s.VS[0], 20.0, 1e-5);
  for (int run = 0; run < 3; ++run) {
    SCOPED_TRACE(run);
    hooks.polls = 0;
    hooks.keys = {{1, Char('S')}};
    core::StartRun(m, t.menu, hooks, core::RunStart::FreshScreen);
    ASSERT_EQ(m.N, 1.0f);
    EXPECT_NEAR(m.s.VS[1], 20.0, 1e-5);
    t.menu.MenuChoice = 0;
    core::Calculate(m, t.menu, hooks);
    EXPECT_NEAR(m.old.VS, 20.0, 1e-5);
    EXPECT_NEAR(m.s.VSV[0], m.s.VSV[1], 1e-5);
    ExpectSumsOfSlot(m.s, 0);
  }
}

// The live volume key scales VSV(N) during a run: the slot's sums follow it, and Calculate
// carries the new volume into the next run once, however soon after the key the run ends.
TEST(Calculate, VolumeAddedDuringARunIsCarriedOnce) {
  struct VolumeKeyHooks : RecordingHooks {
    Model* m = nullptr;
    Real veinsBefore = 0;
    void ApplyAdjustment(machine::Key) override {
      veinsBefore = m->s.VSV[m->currentSlot()];
      core::ScaleVenousVolume(*m, 1.05f);
    }
  };
  struct Case {
    const char* name;
    core::ContinuousMode continuous;
    int keyPoll;
    int stopPoll;  // 0: none
    Real lastSlot;
  };
  const Case cases[] = {
      {"stopped one step after the key", core::ContinuousMode::On, 20, 21, 21},
      {"stopped later", core::ContinuousMode::On, 20, 40, 40},
      {"continuous wrap one step after the key", core::ContinuousMode::On, 298, 0, 299},
      // The steady state is reached in the very iteration of the key.
      {"steady state in the key's iteration", core::ContinuousMode::Off, 103, 0, 103},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Session t;
    Model& m = t.m;
    t.menu.continuous = c.continuous;
    VolumeKeyHooks hooks;
    hooks.m = &m;
    hooks.keys = {{c.keyPoll, Char('+')}};
    if (c.stopPoll != 0) hooks.keys.push_back({c.stopPoll, Char('S')});
    core::StartRun(m, t.menu, hooks, core::RunStart::FreshScreen);
    ASSERT_EQ(m.N, c.lastSlot);
    const std::size_t n = m.currentSlot();
    const auto key = static_cast<std::size_t>(c.keyPoll);
    ExpectSumsOfSlot(m.s, key);
    const Real start = m.s.VS[0];
    const Real added = hooks.veinsBefore * 0.05f;
    EXPECT_NEAR(m.s.VS[n], start + added, 1e-4);

    t.menu.MenuChoice = c.stopPoll != 0 || c.continuous == core::ContinuousMode::Off ? 0.0f : -1.0f;
    core::Calculate(m, t.menu, hooks);
    EXPECT_NEAR(m.s.VSV[0], m.s.VSV[n], 1e-5);
    EXPECT_NEAR(m.s.VS[0], start + added, 1e-4);
    EXPECT_NEAR(m.old.VS, m.s.VS[n], 1e-5);
  }
}

#ifndef NDEBUG
// The slot counter names a slot of a run: a whole number from 0 to 299, and at least 1 for a
// step, which reads the slot before. Anything else is a fault of the caller, stopped at once.
TEST(SlotCounterDeathTest, ASlotOutsideTheRunStops) {
  for (const Real n : {300.0f, -1.0f, 2.5f}) {
    SCOPED_TRACE(n);
    Model m = StartState();
    m.N = n;
    EXPECT_DEATH(m.currentSlot(), "Assertion");
  }
  Model m = StartState();
  m.N = 0;
  EXPECT_DEATH(core::IntegrationStep(m), "Assertion");
}
#endif

}  // namespace
