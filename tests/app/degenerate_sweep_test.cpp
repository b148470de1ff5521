#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>

#include "app/program.h"
#include "frontends/headless/headless_driver.h"
#include "frontends/shared/key_log.h"
#include "frontends/shared/key_script.h"
#include "machine/program_end.h"
#include "machine/screen_text.h"

namespace {

// Degenerate parameter sets through the real menu: zeros, negatives, tiny and huge values,
// maxima below zero, reflex gains up to 1e30 and set points of 0, both loop modes, both
// displays, live keys during the runs. Every session must come back to the results screen
// with nothing on it but the program's own characters. Each session is a key script made from
// a seed, so a failure is reproduced by its script alone.
class SessionMaker {
 public:
  explicit SessionMaker(std::uint64_t seed) : random_(seed) {}

  std::string script() {
    std::string s = idle() + "S";  // the first, continuous, picture run
    bool continuous = true;
    const int runs = 1 + below(3);
    for (int r = 0; r < runs; ++r) {
      // The keys of a run that ended by itself before taking them are typed into the menu's
      // answer; Esc erases them, and {wait} keeps the menu's keys from the run's key polls.
      s += "{wait}{esc}";
      for (int e = below(7); e > 0; --e) s += menuChange(continuous);
      s += "0{enter}";
      for (int k = below(6); k > 0; --k) s += idle() + liveKey();
      if (continuous) s += idle() + "S";
    }
    return s;
  }

 private:
  int below(int n) { return static_cast<int>(random_() % static_cast<std::uint64_t>(n)); }
  std::string idle() { return "{idle " + std::to_string(below(40)) + "}"; }

  std::string value() {
    static const char* const degenerate[] = {
        "0",      "-0",      "",     "-1", "-100", "1E-30",       "1e-45",         "-1e-45",     "1e30",
        "3.4E38", "-3.4e38", "1e-7", ".5", "1D5",  "abc{enter}2", "1e39{enter}-7", "1,2{enter}0"};
    if (below(3) > 0) return degenerate[below(static_cast<int>(std::size(degenerate)))];
    // A random magnitude from 1e-40 to 1e38, either sign.
    char text[32];
    const double mantissa = 1 + below(9000) / 1000.0;
    std::snprintf(text, sizeof text, "%s%.3fE%d", below(2) ? "-" : "", mantissa, below(79) - 40);
    return text;
  }

  std::string menuChange(bool& continuous) {
    const int item = below(34);
    if (item < 25) return std::to_string(item + 1) + "{enter}" + value() + "{enter}";
    if (item < 27) return "26{enter}";  // the reflex loop: off, open, closed
    if (item < 29) {
      continuous = !continuous;
      return "28{enter}";
    }
    if (item < 31) return "29{enter}";  // picture or numbers
    // The reflex table: gains of any size, set points (column 9) of 0 among them.
    std::string s = "30{enter}";
    for (int e = 1 + below(4); e > 0; --e) {
      const int column = below(10);
      s += std::to_string(below(10)) + "{enter}" + std::to_string(column) + "{enter}";
      s += (column == 9 && below(2) ? std::string("0") : below(3) ? std::string(below(2) ? "1e30" : "-1e30") : value());
      s += "{enter}";
    }
    return s + "10{enter}";
  }

  std::string liveKey() {
    static const char keys[] = "+-_=RrCcIiVv";
    std::string s(1, keys[below(12)]);
    const char k = static_cast<char>(s[0] & ~0x20);
    auto answer = [&](const char* valid) {
      std::string a;
      if (below(4) == 0) a += "x";  // a key the question ignores
      a += valid[below(4)];
      return a;
    };
    if (k == 'R' || k == 'C') s += answer("SsPp") + answer("AaVv");
    if (k == 'I') s += answer("RrLl");
    return s;
  }

  std::mt19937_64 random_;
};

// The characters a screen of the program may hold.
bool OnlyDefinedCharacters(const std::string& screen) {
  for (unsigned char c : screen) {
    if (c != '\n' && (c < 32 || c > 126)) return false;
  }
  return screen.find("nan") == std::string::npos && screen.find("inf") == std::string::npos;
}

TEST(DegenerateSweep, EverySessionReturnsToTheResultsScreen) {
  constexpr int Sessions = 1000;
  for (std::uint64_t seed = 1; seed <= Sessions; ++seed) {
    const std::string keys = SessionMaker(seed).script();
    std::string error;
    auto script = frontends::KeyScript::Parse(keys, error);
    ASSERT_TRUE(script) << error << "\n" << keys;

    auto program = std::make_unique<app::Program>(machine::ClockKind::Virtual);
    program->maxSteps = 20000;  // far more than the runs of a session take: a run that never ends
    frontends::headless::HeadlessDriver frontEnd(std::move(*script));
    program->pc.frontEnd = &frontEnd;
    machine::ProgramEnd end{-1, "no end"};
    try {
      app::RunProgram(*program);
    } catch (const machine::ProgramEnd& e) {
      end = e;
    }
    const std::string screen = machine::ScreenText(program->pc.adapter);
    const bool ok = end.status == 0 && end.message.empty() && program->stepsShown() < program->maxSteps &&
                    screen.find("Input number of parameter to change") != std::string::npos &&
                    OnlyDefinedCharacters(screen);
    ASSERT_TRUE(ok) << "session " << seed << " (status " << end.status << " " << end.message << ", "
                    << program->stepsShown() << " steps) ends on\n"
                    << screen << "\nreproduce with: circulus --headless --screen s.txt --keys '" << keys << "'";
  }
}

// What a session of KEYS (a key file's text) leaves: its last screen and its record.
struct Played {
  std::string screen;
  std::string record;
};

Played Play(const std::string& keys, frontends::KeyLog* log) {
  std::string error;
  auto script = frontends::KeyScript::ParseFile(keys, "session.keys", error);
  EXPECT_TRUE(script) << error;
  if (!script) return {};
  auto program = std::make_unique<app::Program>(machine::ClockKind::Virtual);
  program->maxSteps = 20000;
  const std::string record = ::testing::TempDir() + "round_trip_record.csv";
  EXPECT_TRUE(program->recorder.open(record, error)) << error;
  if (log) log->listen(program->pc);
  frontends::headless::HeadlessDriver frontEnd(std::move(*script));
  program->pc.frontEnd = &frontEnd;
  try {
    app::RunProgram(*program);
  } catch (const machine::ProgramEnd&) {
  }
  program->pc.frontEnd = nullptr;
  EXPECT_TRUE(program->recorder.close(error)) << error;
  std::ifstream in(record);
  std::stringstream text;
  text << in.rdbuf();
  return {machine::ScreenText(program->pc.adapter), text.str()};
}

// The keys a session read, saved as a key file, play it again read for read: the same screens
// and the same record, whatever the session did (answers refused and asked again, live keys
// with their questions, runs that ended by themselves while keys were held for the menu).
TEST(DegenerateSweep, ASavedSessionPlaysAgainTheSame) {
  for (std::uint64_t seed = 1; seed <= 150; ++seed) {
    const std::string keys = SessionMaker(seed).script();
    frontends::KeyLog log;
    const Played first = Play(keys, &log);
    const Played again = Play(log.text(), nullptr);
    ASSERT_EQ(again.screen, first.screen) << "session " << seed << ": " << keys << "\nsaved:\n" << log.text();
    ASSERT_EQ(again.record, first.record) << "session " << seed << ": " << keys << "\nsaved:\n" << log.text();
  }
}

}  // namespace
