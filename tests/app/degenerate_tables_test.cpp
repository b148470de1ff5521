#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "app/program.h"
#include "frontends/headless/headless_driver.h"
#include "machine/program_end.h"

namespace {

using core::Real;

// The whole program under the headless front-end, from start-up until the key script is used
// up at a question.
struct Session {
  explicit Session(std::string_view keys) : program(std::make_unique<app::Program>(machine::ClockKind::Virtual)) {
    std::string error;
    auto script = frontends::KeyScript::Parse(keys, error);
    EXPECT_TRUE(script) << error;
    frontEnd =
        std::make_unique<frontends::headless::HeadlessDriver>(script ? std::move(*script) : frontends::KeyScript{});
    program->pc.frontEnd = frontEnd.get();
    program->maxSteps = 5000;
    try {
      app::RunProgram(*program);
    } catch (const machine::ProgramEnd& e) {
      end = e;
    }
    program->pc.frontEnd = nullptr;
  }
  std::string Row(int row) const {
    std::string s;
    const machine::Adapter& a = program->pc.adapter;
    for (int c = 1; c <= a.columns(); ++c) s += static_cast<char>(a.cell(row, c));
    return s;
  }

  std::unique_ptr<app::Program> program;
  std::unique_ptr<frontends::headless::HeadlessDriver> frontEnd;
  machine::ProgramEnd end{-1, "still running"};
};

struct DegenerateCase {
  const char* name;
  const char* edit;  // the answers given to the table editor
  const char* loop;  // menu answers that set the loop mode
  std::function<bool(Real)> f0;  // what F(0) becomes
};

// Tables that give the factors no finite or no sound value: the infinities and NaN flow through
// the step, both displays and the menu, and the program goes on to the next question.
TEST(DegenerateTables, RunsGoOnThroughBothDisplays) {
  const DegenerateCase cases[] = {
      {"set point 0, closed loop", "4{enter}9{enter}0{enter}", "26{enter}26{enter}",
       [](Real f) { return std::isnan(f); }},
      {"huge gain, open loop", "3{enter}0{enter}3e38{enter}", "26{enter}",
       [](Real f) { return std::isinf(f) && f > 0; }},
      {"factor 0, open loop", "4{enter}0{enter}2{enter}", "26{enter}", [](Real f) { return f == 0.0f; }},
      {"negative factor, closed loop", "4{enter}0{enter}1e6{enter}", "26{enter}26{enter}",
       [](Real f) { return f < 0.0f; }},
  };
  for (const DegenerateCase& c : cases) {
    // Stop the first run, edit the table, close or open the loop, then a picture run and a
    // numeric run, each to its end outside continuous mode (the polls of a run find no key).
    const Session s(std::string("s30{enter}") + c.edit + "10{enter}" + c.loop +
                    "28{enter}0{enter}{idle 300}29{enter}0{enter}{idle 300}");
    EXPECT_EQ(s.end.status, 0) << c.name << ": " << s.end.message;
    EXPECT_EQ(s.end.message, "") << c.name;
    const core::Model& m = s.program->model();
    EXPECT_TRUE(c.f0(m.F[0])) << c.name << ": F(0) = " << m.F[0];
    EXPECT_EQ(s.program->menu().display, core::DisplayMode::Numbers) << c.name;
    // Back at the menu question after the numeric run.
    EXPECT_EQ(s.Row(23).substr(0, 36), "Input number of parameter to change ") << c.name;
  }
}

}  // namespace
