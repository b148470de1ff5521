#include <gtest/gtest.h>

#include "machine/speaker.h"

namespace {

// A front-end that never takes the tones (headless) must not let them pile up without end; the
// newest are the ones kept, each still timed after the one before.
TEST(Speaker, TonesNobodyTakesStayBoundedNewestKept) {
  machine::Speaker s;
  const int played = static_cast<int>(machine::Speaker::MaxPending) * 3 + 7;
  double end = 0;
  for (int i = 0; i < played; ++i) end = s.play(100 + i, 10, 0);
  ASSERT_EQ(s.pending.size(), machine::Speaker::MaxPending);
  EXPECT_EQ(s.pending.back().frequency, 100 + played - 1);
  EXPECT_EQ(s.pending.back().start, 10.0 * (played - 1));
  EXPECT_EQ(s.pending.front().frequency, 100 + played - static_cast<int>(machine::Speaker::MaxPending));
  EXPECT_EQ(end, 10.0 * played);
}

}  // namespace
