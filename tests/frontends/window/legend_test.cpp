#include <gtest/gtest.h>

#include <string>

#include "app/program.h"
#include "frontends/headless/headless_driver.h"
#include "frontends/shared/waiting_for.h"
#include "frontends/window/lesson_picker.h"

namespace {

using frontends::Waiting;

// No device, as headless, but noting what each frame it is given shows the program waiting for.
class NotingDevice : public frontends::headless::HeadlessDevice {
 public:
  void present(const machine::Adapter& adapter) override { waiting = frontends::WaitingFor(adapter); }
  Waiting waiting = Waiting::Run;
};

// The program's own screens, each reached by a session's keys, and what the legend takes them
// for: the key script ends where the program waits for a key it does not have, and the last
// frame is what it showed then.
TEST(Legend, FollowsWhatTheProgramWaitsFor) {
  struct Case {
    const char* keys;
    Waiting waiting;
    const char* legendStart;
  } cases[] = {
      {"{idle 5}", Waiting::Run, "S stops; R C I V"},
      {"{idle 2}r", Waiting::SysOrPul, "S systemic or P pulmonary"},
      {"{idle 2}rs", Waiting::ArtOrVen, "A arteries or V veins"},
      {"{idle 2}c", Waiting::SysOrPul, "S systemic"},
      {"{idle 2}I", Waiting::RightOrLeft, "R right or L left heart"},
      {"{idle 2}ir+", Waiting::Run, "S stops"},
      {"S", Waiting::Menu, "a number and Enter: 0 runs"},
      {"S11{enter}", Waiting::Value, "the new value and Enter"},
      {"S30{enter}", Waiting::ReflexTable, "row, column, then the new gain"},
      {"S30{enter}3{enter}", Waiting::ReflexTable, "row, column"},
      {"S30{enter}10{enter}", Waiting::Menu, "a number and Enter"},
  };
  for (const Case& c : cases) {
    std::string error;
    auto script = frontends::KeyScript::Parse(c.keys, error);
    ASSERT_TRUE(script) << error;
    app::Program program(machine::ClockKind::Virtual);
    auto device = std::make_unique<NotingDevice>();
    const NotingDevice& noted = *device;
    frontends::Driver driver(std::move(device), std::move(*script), 0);
    program.pc.frontEnd = &driver;
    program.maxSteps = 5;
    try {
      app::RunProgram(program);
    } catch (const machine::ProgramEnd&) {
    }
    program.pc.frontEnd = nullptr;
    EXPECT_EQ(noted.waiting, c.waiting) << c.keys;
    EXPECT_TRUE(frontends::KeyLegend(c.waiting).starts_with(c.legendStart)) << c.keys;
    EXPECT_FALSE(frontends::KeyHelp(c.waiting).empty()) << c.keys;
  }
}

TEST(LessonPicker, MovesChoosesByNumberAndGoesBack) {
  using frontends::window::LessonPicker;
  using Outcome = LessonPicker::Outcome;
  std::vector<frontends::window::LessonEntry> lessons;
  for (int i = 0; i < 11; ++i) lessons.push_back({"l" + std::to_string(i), "Lesson " + std::to_string(i), "p"});
  lessons[9].path = "tenth";
  const machine::Key up{0, machine::scan::Up}, down{0, machine::scan::Down};
  struct Case {
    std::vector<machine::Key> keys;
    Outcome last;
    std::string chosen;  // the name picked at the end
  } cases[] = {
      {{machine::EnterKey}, Outcome::Chosen, "l0"},
      {{up, down, down, machine::EnterKey}, Outcome::Chosen, "l2"},
      {{{'3', 0}}, Outcome::Chosen, "l2"},
      {{{'0', 0}}, Outcome::Chosen, "l9"},
      {{{0, machine::scan::End}, down}, Outcome::Stays, "l10"},
      {{{'x', 0}, down}, Outcome::Stays, "l1"},
      {{down, machine::EscKey}, Outcome::Back, "l1"},
  };
  for (const Case& c : cases) {
    LessonPicker picker(lessons);
    Outcome outcome = Outcome::Stays;
    for (const machine::Key& k : c.keys) outcome = picker.take(k);
    EXPECT_EQ(outcome, c.last) << c.chosen;
    EXPECT_EQ(picker.chosen().name, c.chosen);
  }
  // The list names every lesson by its title, and the tenth by the number 0.
  const auto lines = LessonPicker(lessons).lines();
  EXPECT_EQ(lines[2].text, "1  Lesson 0");
  EXPECT_EQ(lines[2].kind, frontends::window::PanelLine::Kind::Picked);
  EXPECT_EQ(lines[11].text, "0  Lesson 9");
  // With none, Esc still goes back.
  LessonPicker none({});
  EXPECT_EQ(none.take(machine::EnterKey), Outcome::Stays);
  EXPECT_EQ(none.take(machine::EscKey), Outcome::Back);
}

}  // namespace
