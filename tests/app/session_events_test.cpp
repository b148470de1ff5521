#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "app/program.h"
#include "chart/session_event.h"
#include "frontends/headless/headless_driver.h"
#include "frontends/shared/key_script.h"
#include "machine/program_end.h"

namespace {

// The events of a session played headless from `keys`.
std::vector<chart::SessionEvent> EventsOf(const std::string& keys) {
  std::string error;
  auto script = frontends::KeyScript::Parse(keys, error);
  EXPECT_TRUE(script) << error;
  frontends::headless::HeadlessDriver frontEnd(std::move(*script));
  app::Program program(machine::ClockKind::Virtual);
  program.pc.frontEnd = &frontEnd;
  program.maxSteps = 1000;
  std::vector<chart::SessionEvent> events;
  program.events.listen([&events](const chart::SessionEvent& e) { events.push_back(e); });
  try {
    app::RunProgram(program);
  } catch (const machine::ProgramEnd&) {
  }
  return events;
}

template <class Event>
std::vector<Event> Only(const std::vector<chart::SessionEvent>& events) {
  std::vector<Event> out;
  for (const chart::SessionEvent& e : events) {
    if (const auto* x = std::get_if<Event>(&e)) out.push_back(*x);
  }
  return out;
}

// Two live keys on the arteriolar resistance in run 1, then at the menu a haemorrhage and the
// loop closed: each event at the step where it happened, with what it changed.
TEST(SessionEvents, TellWhatHappenedWhereItHappened) {
  const auto events = EventsOf(
      "{idle 10}rsa+{idle 5}-{idle 10}S{wait}1{enter}8{enter}26{enter}26{enter}0{enter}"
      "{idle 20}S");
  const auto starts = Only<chart::RunStarted>(events);
  const auto keys = Only<chart::LiveAdjustment>(events);
  const auto ends = Only<chart::RunEnded>(events);
  const auto steps = Only<chart::StepShown>(events);
  ASSERT_EQ(starts.size(), 2u);
  EXPECT_EQ(starts[0].step, 0u);
  EXPECT_EQ(starts[0].loop, "OFF");
  EXPECT_TRUE(starts[0].changes.empty());
  EXPECT_EQ(starts[1].step, 29u);
  EXPECT_EQ(starts[1].run, 2);
  EXPECT_EQ(starts[1].loop, "CLOSED");
  const std::vector<chart::SettingChange> changed = {{"loop", "OFF", "CLOSED"}, {"stressed volume", "10.26", "8"}};
  EXPECT_EQ(starts[1].changes, changed);

  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys[0].step, 12u);
  EXPECT_EQ(keys[0].quantity, "RSA");
  EXPECT_EQ(keys[0].name, "R sys art");
  EXPECT_TRUE(keys[0].increase);
  EXPECT_EQ(keys[0].from, 1.0f);
  EXPECT_EQ(keys[0].to, 1.05f);
  EXPECT_EQ(keys[1].step, 18u);
  EXPECT_FALSE(keys[1].increase);
  EXPECT_EQ(keys[1].from, 1.05f);
  EXPECT_EQ(keys[1].to, 1.05f * 0.95f);

  ASSERT_EQ(ends.size(), 2u);
  EXPECT_EQ(ends[0].step, 29u);
  EXPECT_EQ(ends[0].stop, chart::RunStop::StopKey);
  EXPECT_EQ(ends[1].step, 50u);

  // Every step once, in order, run by run, with the slot it was shown at.
  ASSERT_EQ(steps.size(), 50u);
  for (std::size_t i = 0; i < steps.size(); ++i) {
    EXPECT_EQ(steps[i].step, i);
    EXPECT_EQ(steps[i].run, i < 29 ? 1 : 2);
    EXPECT_EQ(steps[i].slot, i < 29 ? i + 1 : i - 28);
  }
}

// A run made unstable at the menu drifts far in one step, yet no key was pressed in it: it tells
// no live key (and the figure draws no tick for one).
TEST(SessionEvents, ADriftingRunToldNoKey) {
  const auto events = EventsOf("{idle 100}S{wait}10{enter}1e-6{enter}0{enter}{idle 100}S{wait}");
  const auto starts = Only<chart::RunStarted>(events);
  ASSERT_EQ(starts.size(), 2u);
  const std::vector<chart::SettingChange> changed = {{"C sys art", "0.0643", "1e-06"}};
  EXPECT_EQ(starts[1].changes, changed);
  EXPECT_TRUE(Only<chart::LiveAdjustment>(events).empty());
}

// A key with nothing chosen yet changes nothing and tells nothing; a volume key tells the total
// stressed volume, as the readout shows it; a run in continuous mode wraps without a new start.
TEST(SessionEvents, KeysThatChangeNothingAndTheWrap) {
  const auto events = EventsOf("{idle 3}+{idle 3}v+{idle 400}S");
  const auto keys = Only<chart::LiveAdjustment>(events);
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(keys[0].quantity, "VT");
  EXPECT_EQ(keys[0].name, "stressed volume");
  EXPECT_GT(keys[0].to, keys[0].from);
  EXPECT_EQ(Only<chart::RunStarted>(events).size(), 1u);
  EXPECT_GT(Only<chart::StepShown>(events).size(), 299u);
}

}  // namespace
