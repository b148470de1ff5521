#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/options.h"
#include "app/page_options.h"

namespace {

using app::ParseOptions;
using app::ParsePageOptions;

// The page's command lines read as the command line reads them.
TEST(PageOptions, GiveWhatTheCommandLineGives) {
  const std::vector<std::vector<std::string>> lines = {
      {},
      {"--record", "/dev/r", "--save-keys", "/dev/null", "--keys-file", "/lessons/a.keys", "--speed", "0"},
      {"--keys", "--speed", "--record", "r.csv"},
      {"--keys", "", "--speed", "120"},
  };
  for (const auto& args : lines) {
    std::string pageError;
    std::string lineError;
    const auto page = ParsePageOptions(args, pageError);
    const auto line = ParseOptions(args, lineError);
    ASSERT_TRUE(page) << pageError;
    ASSERT_TRUE(line) << lineError;
    EXPECT_EQ(*page, *line);
  }
}

TEST(PageOptions, RefuseWhatTheCommandLineRefuses) {
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  const Case cases[] = {
      {{"--speed", "fast"}, ""},
      {{"--speed", "1", "--speed", "2"}, "--speed is given more than once; it takes one value"},
      {{"--keys", "S", "--keys", "R"}, "--keys is given more than once; it takes one value"},
      {{"--record"}, "--record needs a value"},
      {{"--headless", "x"}, "unknown option '--headless'"},
  };
  for (const Case& c : cases) {
    std::string pageError;
    std::string lineError;
    EXPECT_FALSE(ParsePageOptions(c.args, pageError));
    EXPECT_FALSE(ParseOptions(c.args, lineError));
    if (c.error.empty()) {
      EXPECT_EQ(pageError, lineError);
    } else {
      EXPECT_EQ(pageError, c.error);
    }
  }
}

}  // namespace
