#include "machine/shown_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Outside text on one line with nothing a terminal could take for a command: every control (C0,
// DEL, C1 as a byte and in UTF-8), every line end and every byte of broken UTF-8 written as
// \xHH; printable UTF-8 kept where the terminal reads UTF-8, and written as \xHH where it
// does not (its bytes 0x80 to 0x9F would be C1 controls there).
TEST(ShownText, NothingATerminalObeysGetsThrough) {
  struct Case {
    std::string text;
    bool utf8;
    std::string shown;
  };
  const Case cases[] = {
      {"Starling's law", true, "Starling's law"},
      {"a\x1b]52;c;SGVsbG8=\a b", true, "a\\x1b]52;c;SGVsbG8=\\x07 b"},
      {"two\nlines\r", true, "two\\x0alines\\x0d"},
      {"del\x7f", true, "del\\x7f"},
      {"\x9b?5h", true, "\\x9b?5h"},
      {"\xc2\x9b?5h \xc2\x85", true, "\\xc2\\x9b?5h \\xc2\\x85"},
      {"\xe2\x80\xa8", true, "\\xe2\\x80\\xa8"},
      {"caf\xc3\xa9 \xe2\x86\x92 \xf0\x9f\x92\x93", true, "caf\xc3\xa9 \xe2\x86\x92 \xf0\x9f\x92\x93"},
      {"caf\xc3\xa9 \xe2\x86\x92", false, "caf\\xc3\\xa9 \\xe2\\x86\\x92"},
      {"\xc0\xaf \xed\xa0\x80 \xf4\x90\x80\x80 \xe2\x86", true,
       "\\xc0\\xaf \\xed\\xa0\\x80 \\xf4\\x90\\x80\\x80 \\xe2\\x86"},
  };
  for (const Case& c : cases) EXPECT_EQ(machine::ShownText(c.text, 100, c.utf8), c.shown) << c.text;
}

TEST(ShownText, LongTextIsCutAtItsLength) {
  EXPECT_EQ(machine::ShownText(std::string(50'000'000, 'x'), 5, true), "xxxxx...");
  EXPECT_EQ(machine::ShownText("\x1b\x1b\x1b", 2, true), "\\x1b\\x1b...");
  EXPECT_EQ(machine::ShownText("\xc3\xa9\xc3\xa9\xc3\xa9", 2, true), "\xc3\xa9\xc3\xa9...");
  EXPECT_EQ(machine::ShownText("xxxxx", 5, true), "xxxxx");
}

}  // namespace
