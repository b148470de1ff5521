/*
 * Raises real signals in its own process and checks that the first is kept, wakes a poll and ends
 * the program by exception, until it is forgotten.
 */
#include <gtest/gtest.h>
#include <poll.h>

#include <csignal>

#include "frontends/shared/interrupt.h"
#include "machine/program_end.h"

namespace {

TEST(Interrupt, TheFirstSignalIsNotedAndWakesAWaiter) {
  frontends::NoteInterrupts();
  frontends::ForgetInterrupt();
  EXPECT_EQ(frontends::InterruptSignal(), 0);
  EXPECT_NO_THROW(frontends::EndIfInterrupted());

  ASSERT_EQ(std::raise(SIGTERM), 0);  // noted, not obeyed: the test goes on
  // A second signal must not replace the first.
  ASSERT_EQ(std::raise(SIGHUP), 0);
  EXPECT_EQ(frontends::InterruptSignal(), SIGTERM);
  pollfd wake{frontends::InterruptWakeFd(), POLLIN, 0};
  EXPECT_EQ(::poll(&wake, 1, 0), 1);
  try {
    frontends::EndIfInterrupted();
    ADD_FAILURE() << "no end";
  } catch (const machine::ProgramEnd& end) {
    // With SIGTERM as 15 this is 143, the shell's convention.
    EXPECT_EQ(end.status, 128 + SIGTERM);
    EXPECT_EQ(end.message, "interrupted by SIGTERM");
  }

  frontends::ForgetInterrupt();
  // Forgetting also clears the wake descriptor, or the next wait would return at once.
  EXPECT_EQ(::poll(&wake, 1, 0), 0);
  ASSERT_EQ(std::raise(SIGINT), 0);
  EXPECT_EQ(frontends::InterruptSignal(), SIGINT);
  frontends::ForgetInterrupt();
}

}  // namespace
