#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/test_support.h"

namespace {

// No byte that a terminal obeys (ESC, a C1 control as one byte or in UTF-8, a line end inside a
// message) comes from outside text into a message, and a huge field is not repeated whole.
bool Obeyable(const std::string& errors) {
  for (std::size_t i = 0; i < errors.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(errors[i]);
    if (c == 0x1b || c == 0x07 || (c >= 0x80 && c <= 0x9f) || c == 0xc2) return true;
  }
  return false;
}

TEST(OutsideText, MessagesRepeatItSafely) {
  const auto dir = test_support::ScratchDirectory("outside");
  const std::string hostile = "\x1b]52;c;SGVsbG8=\x07 \x1b[2J \x9b?5h \xc2\x9b";
  test_support::WriteFile(dir / "keys.keys", "# title " + hostile + "\n{" + hostile + "}\n");
  test_support::WriteFile(dir / "record.csv", "run,n,SAP,SVP,PAP,PVP,RAP,VPA,VPV,VSA,VSV,VPUL,VSYS,VS,RF,LF\n1," +
                                                  std::string(60000, 'x') + hostile + ",1,1,1,1,1,1,1,1,1,1,1,1,1,1\n");
  const std::string d = "'" + dir.string() + "/";
  struct Case {
    std::string args;
    std::string says;
  } cases[] = {
      {"--headless --keys-file " + d + "keys.keys'", "keys.keys:2:1: unknown key {\\x1b]52;c;SGVsbG8=\\x07"},
      {"--plot-record " + d + "record.csv' --plot " + d + "f.png'", "record.csv:2: bad slot 'xxxx"},
      {"--headless --lesson \"$(printf 'a\\nb\\x1b')\"", "no lesson named \"a\\x0ab\\x1b\""},
  };
  for (const Case& c : cases) {
    for (const char* locale : {"C", "C.UTF-8"}) {
      ::setenv("LC_ALL", locale, 1);
      const auto outcome = test_support::RunCirculus(c.args);
      ::unsetenv("LC_ALL");
      EXPECT_NE(outcome.errors.find(c.says), std::string::npos) << outcome.errors;
      EXPECT_FALSE(Obeyable(outcome.errors)) << outcome.errors;
      EXPECT_EQ(outcome.errors.find('\n'), outcome.errors.size() - 1) << outcome.errors;
      EXPECT_LT(outcome.errors.size(), 1200u);
    }
  }
}

}  // namespace
