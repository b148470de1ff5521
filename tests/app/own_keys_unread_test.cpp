#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "frontends/shared/key_script.h"
#include "frontends/shared/own_keys.h"
#include "tests/support/test_support.h"

namespace {

// Every key of the front-ends' own as a key script spells it, or as many cursor keys.
std::string OwnKeysTyped(bool asCursorKeys) {
  std::string keys;
  for (const frontends::OwnKeyEntry& e : frontends::OwnKeys()) {
    keys += asCursorKeys ? "{up}" : frontends::KeyScript::Spelling(machine::Key{0, e.scan});
  }
  return keys;
}

// The session with `|` replaced by `between`: its screen, record and results table.
std::string SessionWith(const std::string& keys, const std::string& between, const std::string& name) {
  std::string typed;
  for (const char c : keys) typed += c == '|' ? between : std::string(1, c);
  const std::filesystem::path dir = test_support::ScratchDirectory(name);
  const std::string screen = (dir / "screen.txt").string(), record = (dir / "record.csv").string(),
                    results = (dir / "results.csv").string();
  const test_support::Outcome run =
      test_support::RunCirculus("--headless --max-steps 900 --keys '" + typed + "' --screen " + screen + " --record " +
                                record + " --results " + results);
  EXPECT_EQ(run.status, 0) << run.errors;
  // The results table without its first column, the time of the session.
  std::string table;
  std::istringstream lines(test_support::ReadFile(results));
  for (std::string line; std::getline(lines, line);) table += line.substr(line.find(',')) + "\n";
  return test_support::ReadFile(screen) + "\n--\n" + test_support::ReadFile(record) + "\n--\n" + table;
}

// The program reads none of the front-ends' own keys, in whatever it waits for: a run, each of
// the adjustment's questions, the menu, a new value half typed, the reflex table's row, column
// and gain. Given to it (as the headless front-end does), each is a key passed over, as a cursor
// key is: the run's poll takes a step for it, and nothing else changes.
TEST(OwnKeys, TheProgramReadsNoneOfThem) {
  const std::string keys =
      "{idle 20}|c|s|a|+|{idle 20}|s|3|0{enter}|4{enter}|0{enter}|1{enter}|1|0{enter}|2|6{enter}|"
      "1|6{enter}7|0{enter}|0{enter}|{idle 20}|r|p|a|-|{idle 20}s|";
  const std::string passedOver = SessionWith(keys, OwnKeysTyped(true), "own_keys_cursor");
  EXPECT_NE(passedOver.find("\n2,1,"), std::string::npos) << "the session recorded its two runs";
  EXPECT_EQ(SessionWith(keys, OwnKeysTyped(false), "own_keys_own"), passedOver);
}

}  // namespace
