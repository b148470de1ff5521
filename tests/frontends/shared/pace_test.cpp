#include <gtest/gtest.h>

#include "frontends/shared/key_script.h"
#include "frontends/shared/pace.h"

namespace {

using frontends::KeyScript;
using frontends::Pace;

TEST(Pace, StepsKeepTheirIntervalAndStartAfreshAfterAPause) {
  Pace pace(20);  // 50 ms a step
  ASSERT_TRUE(pace.paced());
  EXPECT_EQ(pace.nextStep(1000), 1000);  // the first step goes on at once
  EXPECT_EQ(pace.nextStep(1010), 1050);  // the next one waits out its interval
  EXPECT_EQ(pace.nextStep(1050), 1100);
  // A menu held the program for seconds: no rush of steps to catch up.
  EXPECT_EQ(pace.nextStep(5000), 5000);
  EXPECT_EQ(pace.nextStep(5001), 5050);
}

TEST(Pace, AScriptTypesAKeyAtATimeAndHoldsItsAnswerBeforeEnter) {
  std::string error;
  auto script = KeyScript::Parse("7{enter}", error);
  ASSERT_TRUE(script) << error;
  Pace pace(20);
  pace.typed(1000);
  EXPECT_EQ(pace.nextTyped(*script, 1000), 1000 + KeyScript::TypingMs);
  script->nextForWait();
  EXPECT_EQ(pace.nextTyped(*script, 1000), 1000 + KeyScript::EnterMs);

  const Pace unpaced(0);
  EXPECT_FALSE(unpaced.paced());
  EXPECT_EQ(unpaced.nextTyped(*script, 1234), 1234);
}

}  // namespace
