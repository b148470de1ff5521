#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/program.h"
#include "frontends/headless/headless_driver.h"
#include "frontends/shared/key_script.h"
#include "machine/adapter.h"
#include "machine/program_end.h"

namespace {

using machine::Adapter;

// Everything a front-end could show of the adapter.
bool SameScreen(const Adapter& a, const Adapter& b) {
  return a.mode() == b.mode() && a.columns() == b.columns() && a.colourBurst() == b.colourBurst() &&
         a.background() == b.background() && a.palette() == b.palette() && a.chars() == b.chars() &&
         a.video() == b.video() && a.cursorRow() == b.cursorRow() && a.cursorColumn() == b.cursorColumn() &&
         a.cursorVisible() == b.cursorVisible() && a.cursorStartLine() == b.cursorStartLine() &&
         a.cursorEndLine() == b.cursorEndLine();
}

// A headless front-end that, wherever a real one would present the screen, checks that the
// screen has not changed unless the change count has moved: a write that bypassed the count
// would leave a window showing a stale screen.
class WatchingFrontEnd : public frontends::headless::HeadlessDriver {
 public:
  using HeadlessDriver::HeadlessDriver;
  void poll(machine::Pc& pc) override {
    look(pc);
    HeadlessDriver::poll(pc);
  }
  void waitForKey(machine::Pc& pc) override {
    look(pc);
    HeadlessDriver::waitForKey(pc);
  }
  void waitUntil(machine::Pc& pc, double time) override {
    look(pc);
    HeadlessDriver::waitUntil(pc, time);
  }
  int looks = 0;
  int stale = 0;

 private:
  void look(const machine::Pc& pc) {
    ++looks;
    if (shown_ && shownCount_ == pc.adapter.changeCount() && !SameScreen(*shown_, pc.adapter)) ++stale;
    shown_ = pc.adapter;
    shownCount_ = pc.adapter.changeCount();
  }
  std::optional<Adapter> shown_;
  std::uint64_t shownCount_ = 0;
};

TEST(ChangeTracking, NoScreenOfTheProgramChangesUnnoticed) {
  // Picture and numeric runs with adjustments, the results screen, the receptor table and the
  // start-up display check of a monochrome equipment byte.
  struct Case {
    std::string keys;
    std::uint8_t equipment;
  };
  for (const Case& c : {Case{"{idle 20}csa++{idle 30}S11{enter}3{enter}29{enter}28{enter}0{enter}", 0x20},
                        Case{"S29{enter}0{enter}{idle 5}rpv{idle 3}+{idle 20}S", 0x30},
                        Case{"s30{enter}4{enter}0{enter}1{enter}10{enter}26{enter}26{enter}", 0x20},
                        Case{"Sx{enter}27{enter}", 0x20}}) {
    std::string error;
    auto script = frontends::KeyScript::Parse(c.keys, error);
    ASSERT_TRUE(script) << error;
    WatchingFrontEnd frontEnd(std::move(*script));
    app::Program program(machine::ClockKind::Virtual);
    program.pc.equipment = c.equipment;
    program.pc.frontEnd = &frontEnd;
    program.maxSteps = 200;
    try {
      app::RunProgram(program);
    } catch (const machine::ProgramEnd&) {
    }
    EXPECT_GE(frontEnd.looks, 10) << c.keys;  // the session ran
    EXPECT_EQ(frontEnd.stale, 0) << c.keys;
  }
}

}  // namespace
