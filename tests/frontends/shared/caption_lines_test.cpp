#include "frontends/shared/caption_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using frontends::CaptionLines;
using frontends::LessonCaption;
using Lines = std::vector<std::string>;

TEST(CaptionLines, WrapAtWordsWithinTheBandAndTheNoteOfAPauseLast) {
  EXPECT_EQ(CaptionLines({"Watch the arterial pressure fall", false}, 12, 4),
            (Lines{"Watch the", "arterial", "pressure", "fall"}));
  EXPECT_EQ(CaptionLines({"Watch the arterial pressure fall", true}, 12, 3),
            (Lines{"Watch the", "arterial...", "press a key "}));
  // A word longer than a line is broken; blanks and line ends are one blank.
  EXPECT_EQ(CaptionLines({"  sap\t\n 92.9 -> 72.6mmHg  ", false}, 6, 5), (Lines{"sap", "92.9", "->", "72.6mm", "Hg"}));
  EXPECT_TRUE(CaptionLines({"", false}, 10, 3).empty());
}

TEST(CaptionLines, OnlyPrintableAsciiReachesAScreen) {
  // An escape that a terminal would obey is dropped; an arrow is written out; other characters
  // outside ASCII are one '?' each, however many bytes they take.
  EXPECT_EQ(CaptionLines({"a\x1b[2Jb \xe2\x86\x92 c\xc3\xa9 \xf0\x9f\x98\x80\x7f", false}, 40, 2),
            (Lines{"a[2Jb -> c? ?"}));
}

}  // namespace
